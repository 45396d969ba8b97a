/*
 * Keeps one voting for its open page: loads it by id, ranks its ideas and sends the user's vote.
 * Loaded votings go into the top votes through putVote. A vote changes the marks and counts first,
 * passes them on to both voting lists, then calls the repository and takes the change back if the
 * call fails.
 */
#include "zanth_ideas/stores/your_ideas_vote_state.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/repository_call.h"
#include "zanth_ideas/stores/your_ideas_state.h"

#include <QPointer>

#include <algorithm>

namespace zanth::ideas {

namespace {

// An idea without a summary sorts as one with 0 votes.
std::int64_t votesOf(const VoteIdea& idea) { return idea.summary ? idea.summary->likesCount() : 0; }

} // namespace

YourIdeasVoteState::YourIdeasVoteState(RepositoryLookup repository, std::function<YourIdeasState*()> ideasState,
                                       QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)), m_ideasState(std::move(ideasState)) {}

// The state is looked up on each call and may be absent, so callers must test the result for null.
// The returned store belongs to YourIdeasState.
YourIdeasTopVotesState* YourIdeasVoteState::topVotesState() const {
    YourIdeasState* state = m_ideasState ? m_ideasState() : nullptr;
    return state ? &state->topVotesState() : nullptr;
}

YourIdeasAllVotingsState* YourIdeasVoteState::votingsState() const {
    YourIdeasState* state = m_ideasState ? m_ideasState() : nullptr;
    return state ? &state->allVotingsState() : nullptr;
}

YourIdeasVoteState::Places YourIdeasVoteState::listByPlaces(QList<VoteIdea>& list, std::int64_t prizePlaces,
                                                            bool isPrizePlaces) {
    // The sort is stable, so ideas with equal votes keep their earlier order.
    std::stable_sort(list.begin(), list.end(), [](const VoteIdea& a, const VoteIdea& b) { return votesOf(a) > votesOf(b); });
    Places places;
    int place = 1;
    std::optional<std::int64_t> previous;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const VoteIdea& idea = list[i];
        // With 5, 5, 3 and 1 votes the places are 1, 1, 2, 3. With one prize place they are 1, 1,
        // 2, 2: the step to 2 is allowed while place is still 1, and the next is refused because 2
        // is past the limit.
        if (i > 0 && idea.summary && previous && idea.summary->likesCount() < *previous &&
            (!isPrizePlaces || place <= prizePlaces))
            ++place;
        if (idea.summary)
            previous = idea.summary->likesCount();
        else if (i == 0)
            previous = 0;
        places.insert(idea.id, place);
    }
    return places;
}

YourIdeasVoteState::Places YourIdeasVoteState::ideasByPlaces() {
    const VotePtr vote = m_vote;
    if (!vote)
        return {};
    QList<VoteIdea> ideas = vote->ideas();
    const Places places = listByPlaces(ideas, vote->prizePlaces, false);
    // The sort works on a copy, which is written back only if it differs, so ranking an ordered
    // list again does not set the voting's ideas.
    if (ideas != vote->ideas())
        vote->setIdeas(ideas);
    return places;
}

YourIdeasVoteState::Places YourIdeasVoteState::winnersByPlaces() {
    const VotePtr vote = m_vote;
    if (!vote)
        return {};
    QList<VoteIdea> winners = vote->winners();
    const Places places = listByPlaces(winners, vote->prizePlaces, true);
    if (winners != vote->winners())
        vote->setWinners(winners);
    return places;
}

QCoro::Task<void> YourIdeasVoteState::initialize(std::int64_t id) {
    auto loading = loadVote(id);
    co_await std::move(loading);
}

QCoro::Task<void> YourIdeasVoteState::loadVote(std::int64_t id) {
    QPointer<YourIdeasVoteState> self(this);
    clearError();
    setLoading(true);
    auto fetching = callRepository<VotePtr>(m_repository, QStringLiteral("Не удалось найти голосование ") + QString::number(id),
                                            [id](IdeasRepository& r) { return r.fetchVoteById(id); });
    const LoadResult<VotePtr> result = co_await std::move(fetching);
    // The task can outlast the store, so self is tested before any member is used. Only
    // destruction drops the reply, as dispose does nothing here.
    if (!self)
        co_return;
    // After a failure the voting loaded earlier stays in m_vote.
    if (result.isSuccess() && result.data && *result.data) {
        const VotePtr loaded = *result.data;
        m_vote = loaded;
        if (YourIdeasTopVotesState* top = topVotesState())
            top->putVote(loaded);
    }
    finish(result, [self, id] {
        if (self)
            spawn(self, self->loadVote(id), "YourIdeasVoteState::retry");
    }, false);
}

// Does nothing until a voting has been loaded, since the id comes from the held one.
void YourIdeasVoteState::refresh() {
    if (const VotePtr vote = m_vote)
        spawn(this, loadVote(vote->id), "YourIdeasVoteState::refresh");
}

// The idea is taken by value because the coroutine and its retry use it after the caller has moved
// on.
QCoro::Task<void> YourIdeasVoteState::voteForIdea(VoteIdea idea) {
    // The heart is marked before the call: a second tap while it runs finds it marked.
    if (!idea.summary || idea.summary->isLiked())
        co_return;
    QPointer<YourIdeasVoteState> self(this);
    setLike(idea, true);
    auto voting = callRepository<bool>(m_repository, QStringLiteral("Не удалось оставить ваш голос за выбранную идею"),
                                       [summary = idea.summary](IdeasRepository& r) {
                                           return r.voteForIdea(summary->objId, summary->objType);
                                       });
    const LoadResult<bool> result = co_await std::move(voting);
    if (!self || result.isSuccess())
        co_return;
    // The mark has to come off before the retry can run, because voteForIdea returns at once for a
    // liked idea. A count of 7 went to 8 and is now 7 again.
    setLike(idea, false);
    const bool wasLoading = isLoading();
    finish(result, [self, idea] {
        if (self)
            spawn(self, self->voteForIdea(idea), "YourIdeasVoteState::retryVote");
    }, false);
    // Puts back the loading flag from before finish, so a failed vote does not alter what a
    // running loadVote shows.
    setLoading(wasLoading);
}

// Moves the idea's count and the voting's total by one on each call, so an undo must follow
// exactly one mark.
void YourIdeasVoteState::setLike(const VoteIdea& idea, bool liked) {
    const VotePtr vote = m_vote;
    if (!vote || !idea.summary)
        return;
    const int step = liked ? 1 : -1;
    idea.summary->setIsLiked(liked);
    idea.summary->setLikesCount(idea.summary->likesCount() + step);
    vote->setTotalLikes(vote->totalLikes() + step);
    handleLikesCount(idea);
}

void YourIdeasVoteState::handleLikesCount(const VoteIdea& idea) {
    const VotePtr vote = m_vote;
    if (!vote)
        return;
    // The held idea may have a different summary object from the one tapped, for instance after a
    // reload. That one gets the values copied, not stepped; a shared one is already up to date.
    // The passed idea needs a summary, which setLike checks.
    for (const VoteIdea& held : vote->ideas())
        if (held.id == idea.id && held.summary && held.summary != idea.summary) {
            held.summary->setIsLiked(idea.summary->isLiked());
            held.summary->setLikesCount(idea.summary->likesCount());
        }
    // updateVoteBy replaces by id and adds nothing, so a list without this voting stays as it is.
    if (YourIdeasTopVotesState* top = topVotesState())
        top->updateVoteBy(vote);
    if (YourIdeasAllVotingsState* all = votingsState())
        all->updateVoteBy(vote);
}

} // namespace zanth::ideas
