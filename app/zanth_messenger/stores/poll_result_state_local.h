#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/polls.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QProperty>

#include <functional>
#include <memory>

namespace zanth {
class MessengerRepository;
}

namespace zanth::messenger {

class Room;

// The poll results page's store: every vote of the poll loaded once, one entry per chosen answer.
// A user who voted again, or on another client, counts with the latest vote only.
class PollResultStateLocal : public NetworkState {
    Q_OBJECT
public:
    // The votes come through the repository `repository` gives at the load (null: the load fails).
    PollResultStateLocal(MessagePoll poll, std::shared_ptr<Room> room,
                         std::function<MessengerRepository*()> repository, QObject* parent = nullptr);
    ~PollResultStateLocal() override;

    const MessagePoll& poll() const { return m_poll; }
    QList<Event> events() const { return m_events; }
    QBindable<QList<Event>> bindableEvents() { return &m_events; }

    // Rebuilt only after the votes changed.
    const QList<PollVoter>& voters() const;
    std::int64_t votedCount() const;
    bool showLoadingAlone() const { return isLoading() && m_events.value().isEmpty(); }

    QCoro::Task<void> initialize();
    QCoro::Task<void> dispose();
    QCoro::Task<void> fetchPollVotes();
    void handleEvents(const QList<Event>& events);
    PollVoter voteDetailFromEvent(const Event& event, const QString& answerId) const;

private:
    MessagePoll m_poll;
    std::shared_ptr<Room> m_room;
    std::function<MessengerRepository*()> m_repository;
    QProperty<QList<Event>> m_events;
    QHash<QString, qsizetype> m_indexById;
    mutable QList<PollVoter> m_voters;
    mutable bool m_votersDirty = true;
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
