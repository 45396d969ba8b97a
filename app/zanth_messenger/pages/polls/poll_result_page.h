#pragma once

#include "zanth_messenger/models/polls.h"
#include "zanth_messenger/models/room.h"

#include "zanth_common/ui/bind/bind.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QStackedWidget;

namespace zanth {
class KitContext;
class MessengerRepository;
}

namespace zanth::messenger {

class PollResultStateLocal;

// "N% — answer" of a group header.
QString pollAnswerHeader(const MessagePoll& poll, const MessagePollAnswer& answer);

// Who voted for which answer of a poll, grouped by answer; ten placeholder rows while the votes load.
class PollResultPage : public QWidget {
    Q_OBJECT
public:
    // The votes load through the repository `repository` gives.
    PollResultPage(KitContext& kit, MessagePoll poll, RoomPtr room,
                   std::function<MessengerRepository*()> repository, std::function<void()> close,
                   QWidget* parent = nullptr);
    ~PollResultPage() override;

    PollResultStateLocal& store() const { return *m_store; }
    // "loading", "empty" or "list".
    QString mode() const;
    QStringList headers() const;
    int placeholderCount() const;

private:
    void rebuild();

    KitContext& m_kit;
    std::unique_ptr<PollResultStateLocal> m_store;
    QWidget* m_appBarHost = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_bodyHost = nullptr;
    std::function<void()> m_close;
    QString m_mode;
    // Ended before the store goes, so that nothing it does while disposing reaches the page.
    std::vector<Binding> m_bindings;
};

} // namespace zanth::messenger
