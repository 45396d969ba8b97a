#pragma once

#include "zanth_common/ui/bind/bind.h"
#include "zanth_messenger/models/room.h"

#include <QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace zanth {
class KitContext;
class MessengerRepository;
class ZanthActionButton;
class ZanthDatePicker;
class ZanthModals;
class ZanthSwitcher;
} // namespace zanth

namespace zanth::messenger {

class MessengerState;
class RoomInviteLinksState;

struct RoomInviteLinksPageContext {
    KitContext* kit = nullptr;
    MessengerState* root = nullptr;
    std::function<MessengerRepository*()> repository;
    ZanthModals* modals = nullptr;
    // Opens the sheet with the new link; the page stays under it.
    std::function<void(const QString& link, const RoomPtr& room)> showLink;
};

// A group's invite link, open-ended or valid to the end of a chosen day, generated on the server
// and then shown in the link sheet; the page keeps its choice for the next link.
class RoomInviteLinksPage : public QWidget {
    Q_OBJECT
public:
    RoomInviteLinksPage(RoomInviteLinksPageContext context, QString roomId, QWidget* parent = nullptr);
    ~RoomInviteLinksPage() override;

    RoomInviteLinksState& store() const { return *m_store; }
    ZanthActionButton* generateButton() const { return m_generate; }
    bool isGenerateEnabled() const;
    ZanthSwitcher* expiryToggle() const { return m_toggle; }
    // Null unless the expiry is being chosen.
    ZanthDatePicker* datePicker() const { return m_datePicker; }
    // Today at 00:00: no earlier day can be picked.
    static QDateTime earliestDay();
    // "Сгенерировать": ends when the link was shown or the error dialog closed.
    QCoro::Task<void> generate();

private:
    void rebuild();

    RoomInviteLinksPageContext m_context;
    std::unique_ptr<RoomInviteLinksState> m_store;
    QWidget* m_frame = nullptr;
    ZanthActionButton* m_generate = nullptr;
    ZanthSwitcher* m_toggle = nullptr;
    ZanthDatePicker* m_datePicker = nullptr;
    bool m_busy = false;
    // Ended before the store goes, so that nothing it does while disposing reaches the page.
    std::vector<Binding> m_bindings;
};

} // namespace zanth::messenger
