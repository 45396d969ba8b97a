#pragma once

#include "zanth_messenger/stores/room_selection_page_state.h"

#include <QCoroTask>
#include "zanth_common/ui/bind/bind.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QStackedWidget;

namespace zanth {
class KitContext;
class ZanthActionButton;
class ZanthModals;
class DispatchingObserver;
class VirtualList;
template <typename T, typename Key> class ListModel;
} // namespace zanth

namespace zanth::messenger {

struct RoomSelectionPageContext {
    KitContext* kit = nullptr;
    MessengerState* root = nullptr;
    ZanthModals* modals = nullptr;
    const DispatchingObserver* workspace = nullptr;
    std::function<void()> close;
};

// The picker of the rooms that messages are forwarded to or an item is shared with: searchable,
// ticked by tapping, sent to all at once.
class RoomSelectionPage : public QWidget {
    Q_OBJECT
public:
    RoomSelectionPage(RoomSelectionPageContext context, QString title, RoomSelectionItems items,
                      QWidget* parent = nullptr);
    ~RoomSelectionPage() override;

    RoomSelectionPageState& store() const { return *m_store; }
    QString title() const;
    QStringList rowTitles() const;
    bool isActionEnabled() const;
    VirtualList* list() const { return m_list; }
    // The action button: forwards after the question, or shares.
    QCoro::Task<void> act();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildList();
    void rebuildAction();

    RoomSelectionPageContext m_context;
    QString m_title;
    std::unique_ptr<RoomSelectionPageState> m_store;
    QWidget* m_appBar = nullptr;
    // A row of the list: a room, or the padding above the first and below the last (no room).
    struct PickerRow {
        QString key;
        RoomPtr room;
        bool checked = false;
    };
    QStackedWidget* m_listStack = nullptr;
    ListModel<PickerRow, QString>* m_model = nullptr;
    VirtualList* m_list = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_actionHost = nullptr;
    ZanthActionButton* m_action = nullptr;
    QWidget* m_veil = nullptr;
    // Ended before the store goes, so that nothing it does while disposing reaches the page.
    std::vector<Binding> m_bindings;
};

} // namespace zanth::messenger
