/*
 * Loads a poll's votes and turns them into rows for display, one per chosen answer.
 * fetchPollVotes() passes the loaded events to handleEvents(), which merges them by event id and
 * marks the rows stale; voters() rebuilds them at the next read, and votedCount() reads through
 * it. m_indexById holds each event's position in m_events, so the two have to change together.
 */
#include "poll_result_state_local.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/services/messenger_repository.h"

#include <QSet>

namespace zanth::messenger {

namespace {

// A missing or misshapen "poll.response" or "answers" gives an empty list, which voters() takes as
// a vote without answers. Entries that are not strings are skipped one by one.
QStringList answersOf(const Event& vote) {
    QStringList ids;
    const auto* response = vote.content().if_contains("poll.response");
    if (!response || !response->is_object())
        return ids;
    const auto* answers = response->get_object().if_contains("answers");
    if (!answers || !answers->is_array())
        return ids;
    for (const auto& id : answers->get_array()) {
        if (id.is_string())
            ids << QString::fromUtf8(id.get_string().data(), qsizetype(id.get_string().size()));
    }
    return ids;
}

} // namespace

PollResultStateLocal::PollResultStateLocal(MessagePoll poll, std::shared_ptr<Room> room,
                                           std::function<MessengerRepository*()> repository, QObject* parent)
    : NetworkState(parent), m_poll(std::move(poll)), m_room(std::move(room)),
      m_repository(std::move(repository)) {}

PollResultStateLocal::~PollResultStateLocal() = default;

// The load is spawned, not awaited, so initialize() does not wait for the server's reply.
QCoro::Task<void> PollResultStateLocal::initialize() {
    spawn(this, fetchPollVotes(), "PollResultStateLocal.fetchPollVotes");
    co_return;
}

QCoro::Task<void> PollResultStateLocal::dispose() {
    m_events = QList<Event>();
    // Has to go with the list: a leftover position would make handleEvents() write past the end of
    // the emptied one.
    m_indexById.clear();
    m_votersDirty = true;
    co_return;
}

// A call while a load is under way returns without a second request.
QCoro::Task<void> PollResultStateLocal::fetchPollVotes() {
    if (isLoading())
        co_return;
    const auto guard = m_lifetime.guard();
    clearError();
    setLoading(true);
    MessengerRepository* repo = m_repository ? m_repository() : nullptr;
    // Starts as a failure, so a missing repository or room ends in the same error branch as a
    // failed request.
    LoadResult<RelationsEventsResponse> result =
        LoadResult<RelationsEventsResponse>::failure(QStringLiteral("Не удалось загрузить данные"));
    if (repo && m_room) {
        auto fetching = repo->fetchPollResult(m_poll.eventId, m_room->id());
        result = co_await std::move(fetching);
        if (!guard.alive())
            co_return;
    }
    if (!result.isSuccess() || !result.data)
        setError(result.errorMessage());
    else
        handleEvents(result.data->chunk);
    setLoading(false);
}

// A known event id is overwritten in its slot, a new one goes to the end. With A at 0 and B at 1,
// incoming B and C replace slot 1 and add C at 2. A repeat within one batch is caught too, as the
// index grows along the way.
void PollResultStateLocal::handleEvents(const QList<Event>& events) {
    QList<Event> merged = m_events.value();
    for (const Event& event : events) {
        const auto at = m_indexById.constFind(event.eventId());
        if (at != m_indexById.constEnd()) {
            merged[*at] = event;
        } else {
            // Inserted before the append, while size() is still the position the event is about to
            // take.
            m_indexById.insert(event.eventId(), merged.size());
            merged.append(event);
        }
    }
    // Set before m_events is assigned: the assignment notifies observers, and one that calls
    // voters() at once must not get the old rows.
    m_votersDirty = true;
    m_events = merged;
}

// Returns a reference to the cached list, which a later call refills in place after the votes
// changed; a caller that needs the rows for longer should copy them.
const QList<PollVoter>& PollResultStateLocal::voters() const {
    if (!m_votersDirty)
        return m_voters;
    m_votersDirty = false;
    m_voters.clear();
    const QList<Event> events = m_events.value();
    // Each sender's latest vote that still holds answers: a vote again, or a retraction followed by
    // one, replaces what the user chose before.
    QHash<QString, qsizetype> latest;
    for (qsizetype i = 0; i < events.size(); ++i) {
        const Event& vote = events[i];
        if (answersOf(vote).isEmpty())
            continue;
        // `latest` maps a sender to an index in `events`. Votes of one sender at 100 and 200 leave
        // the index of the second, in whichever order they arrived; on equal times the one earlier
        // in the list stays.
        auto it = latest.find(vote.senderId());
        if (it == latest.end())
            latest.insert(vote.senderId(), i);
        else if (vote.originServerTsMs() > events[*it].originServerTsMs())
            *it = i;
    }
    QSet<QString> answerIds;
    for (const MessagePollAnswer& answer : m_poll.answers)
        answerIds.insert(answer.id);
    m_voters.reserve(latest.size());
    // Walks the events again instead of `latest`, because a QHash has no defined order and the
    // rows should follow the list.
    for (qsizetype i = 0; i < events.size(); ++i) {
        const Event& vote = events[i];
        const auto it = latest.constFind(vote.senderId());
        if (it == latest.constEnd() || *it != i)
            continue;
        for (const QString& answerId : answersOf(vote)) {
            // An answer the poll does not have (another client's vote) has no group to count in.
            if (answerIds.contains(answerId))
                m_voters.append(voteDetailFromEvent(vote, answerId));
        }
    }
    return m_voters;
}

// Counts rows, so a vote with two of the poll's answers adds 2. With no rows, as before the votes
// are loaded, the poll's own count is given.
std::int64_t PollResultStateLocal::votedCount() const {
    const QList<PollVoter>& list = voters();
    return list.isEmpty() ? m_poll.votedCount() : list.size();
}

// The row's id is the vote's event id, shared by the rows of one vote with several answers.
// Without a room, the member is built from the sender id alone. An answerId the poll lacks would
// leave `answer` at its default; voters() filters those out beforehand.
PollVoter PollResultStateLocal::voteDetailFromEvent(const Event& event, const QString& answerId) const {
    PollVoter voter;
    const User member = m_room ? m_room->getParticipantById(event.senderId()) : User(event.senderId());
    voter.name = userDisplayName(member);
    voter.role = member.role();
    voter.avatarUrl = member.avatarUrl();
    voter.id = event.eventId();
    voter.dateTime = event.originServerTs();
    for (const MessagePollAnswer& answer : m_poll.answers) {
        if (answer.id == answerId) {
            voter.answer = answer;
            break;
        }
    }
    return voter;
}

} // namespace zanth::messenger
