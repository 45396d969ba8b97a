#include "room_poll_actions.h"

#include "room_state.h"
#include "zanth_messenger/models/polls.h"
#include "zanth_messenger/models/room.h"

#include <QSet>

namespace zanth::messenger {

namespace {

// The poll's entry for a new attempt: a fresh state, so an earlier failure text goes. Null while
// the previous attempt still runs.
NetworkState* beginFor(NetworkStateMap& map, const QString& pollId, QObject* owner) {
    if (NetworkState* running = map.value(pollId); running && running->isLoading())
        return nullptr;
    auto* entry = new NetworkState(owner);
    map.insert(pollId, entry);
    return entry;
}

} // namespace

RoomPollActions::RoomPollActions(RoomState& room) : QObject(&room), m_room(room) {}

bool RoomPollActions::acts(const Event& event) const {
    return m_room.isRoomInitialized() && event.type() == QLatin1String("m.poll.start");
}

void RoomPollActions::show(const Event& event) {
    if (RoomHistoryState* history = m_room.historyState())
        history->updateEventAtLists(event);
}

QCoro::Task<void> RoomPollActions::handlePollAnswersSelect(QStringList answerIds, Event event) {
    if (!acts(event))
        co_return;
    const std::optional<MessagePoll> read = readPoll(event);
    if (!read || read->alreadyVoted() || read->completed)
        co_return;
    const MessagePoll& poll = *read;
    // A vote the poll cannot hold (more answers than it allows, an answer it does not have)
    // would only be counted wrongly by every client: it is not sent.
    QSet<QString> known;
    for (const MessagePollAnswer& answer : poll.answers)
        known.insert(answer.id);
    const QSet<QString> picked(answerIds.cbegin(), answerIds.cend());
    if (answerIds.isEmpty() || picked.size() != answerIds.size() || answerIds.size() > poll.maxSelections ||
        !known.contains(picked))
        co_return;
    MessengerRepository* repo = m_room.repository();
    if (!repo)
        co_return;
    NetworkState* entry = beginFor(m_room.m_pollVotingNetworkState, event.eventId(), this);
    if (!entry)
        co_return;
    const auto guard = m_lifetime.guard();
    entry->setLoading(true);
    show(updatePollByVoteAnswers(answerIds, event));
    auto voting = repo->votePoll(answerIds, event, m_room.roomId());
    const LoadResult<Event> result = co_await std::move(voting);
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.data) {
        show(*result.data);
    } else {
        show(event);
        entry->setError(result.errorMessage());
    }
    entry->setLoading(false);
}

QCoro::Task<void> RoomPollActions::stopPoll(Event event) {
    if (!acts(event))
        co_return;
    NetworkState* entry = beginFor(m_room.m_pollStopingNetworkState, event.eventId(), this);
    if (!entry)
        co_return;
    const std::shared_ptr<Room> room = m_room.room();
    const std::optional<MessagePoll> poll = readPoll(event);
    if (!room || !poll || !room->canStopPoll(*poll)) {
        entry->setError(kNoRightToStop);
        co_return;
    }
    MessengerRepository* repo = m_room.repository();
    if (!repo)
        co_return;
    const auto guard = m_lifetime.guard();
    entry->setLoading(true);
    auto stopping = repo->stopPoll(event, m_room.roomId());
    const LoadResult<Event> result = co_await std::move(stopping);
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.data)
        show(*result.data);
    else
        entry->setError(result.errorMessage());
    entry->setLoading(false);
}

QCoro::Task<void> RoomPollActions::retractPollVote(Event event) {
    if (!acts(event))
        co_return;
    const std::optional<MessagePoll> poll = readPoll(event);
    if (!poll || poll->completed || !poll->alreadyVoted())
        co_return;
    MessengerRepository* repo = m_room.repository();
    if (!repo)
        co_return;
    NetworkState* entry = beginFor(m_room.m_pollRetractingNetworkState, event.eventId(), this);
    if (!entry)
        co_return;
    const auto guard = m_lifetime.guard();
    entry->setLoading(true);
    show(updatePollAndRetractVotes(event));
    auto retracting = repo->retractPollVote(event.eventId(), m_room.roomId());
    const LoadResult<Event> result = co_await std::move(retracting);
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.data) {
        show(*result.data);
    } else {
        show(event);
        entry->setError(result.errorMessage());
    }
    entry->setLoading(false);
}

} // namespace zanth::messenger
