/*
 * Backs the page of one opened idea. The predicates combine the current idea, the optional vote
 * and the viewer, and bottomAction() ranks them into a single offer. loadIdeaById(), supportIdea()
 * and deleteIdea() go through callRepository(), hold a QPointer across the wait and leave if the
 * store was destroyed meanwhile. Each hands its result to finish() with a retry that starts the
 * same operation again. A changed idea, a cast vote or a deletion is also passed to the lists that
 * ideasState supplies, if it supplies them.
 */
#include "zanth_ideas/stores/idea_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/repository_call.h"
#include "zanth_ideas/stores/your_ideas_state.h"

#include <QPointer>

namespace zanth::ideas {

IdeaState::IdeaState(Collaborators c, IdeaPtr idea, std::int64_t ideaId, VotePtr vote, QObject* parent)
    : NetworkState(parent), m_c(std::move(c)), m_ideaId(ideaId), m_vote(std::move(vote)), m_idea(std::move(idea)) {}

IdeaState::~IdeaState() { dispose(); }

// Looks up the shown idea by id among the vote's ideas and returns a copy of the entry. The copy
// still points to the same shared summary, which is how supportIdea() changes the vote's own data
// through it.
std::optional<VoteIdea> IdeaState::votingEntry() const {
    const IdeaPtr idea = m_idea;
    if (!m_vote || !idea)
        return std::nullopt;
    for (const VoteIdea& entry : m_vote->ideas())
        if (entry.id == idea->id)
            return entry;
    return std::nullopt;
}

bool IdeaState::canVote() const {
    if (!m_vote || m_vote->status != VoteStatus::active)
        return false;
    const auto entry = votingEntry();
    // An entry without a summary cannot be voted for. Once supportIdea() marks the summary as
    // liked this turns false, and bottomAction() falls back to none.
    return entry && entry->summary && !entry->summary->isLiked();
}

bool IdeaState::canEstimate() const {
    const IdeaPtr idea = m_idea;
    return !m_vote && idea && idea->canEstimate(viewer());
}

bool IdeaState::showEstimate() const {
    const IdeaPtr idea = m_idea;
    return idea && idea->showEstimate(viewer());
}

bool IdeaState::isEstimated() const {
    const IdeaPtr idea = m_idea;
    return idea && idea->estimateRating.has_value();
}

bool IdeaState::isMine() const {
    const IdeaPtr idea = m_idea;
    return idea && idea->isMine(viewer());
}

bool IdeaState::isDraft() const {
    const IdeaPtr idea = m_idea;
    return idea && idea->rawStatus == IdeaStatus::draft;
}

bool IdeaState::canEdit() const {
    const IdeaPtr idea = m_idea;
    // Inside a voting nobody edits, not even the author, so this can never compete with canVote().
    if (m_vote || !idea || !isMine())
        return false;
    return idea->rawStatus == IdeaStatus::draft || idea->isVerificationFailed();
}

bool IdeaState::showAnswersSection() const {
    const IdeaPtr idea = m_idea;
    if (!idea)
        return false;
    // A final decision that exists but is empty does not count by itself; the section then depends
    // on the preliminary answers.
    return (idea->finalDecision && !idea->finalDecision->isEmpty()) || !idea->preliminaryAnswers.isEmpty();
}

// Estimating and editing both need m_vote to be null while voting needs it set, so the order
// matters just between the first two: an author's idea that is open for both offers the estimate.
IdeaBottomAction IdeaState::bottomAction() const {
    if (canEstimate())
        return IdeaBottomAction::estimate;
    if (canEdit())
        return IdeaBottomAction::edit;
    if (canVote())
        return IdeaBottomAction::vote;
    return IdeaBottomAction::none;
}

QString IdeaState::bottomActionText() const {
    switch (bottomAction()) {
    case IdeaBottomAction::estimate:
        return QStringLiteral("Оценить реализацию");
    case IdeaBottomAction::edit:
        return isDraft() ? QStringLiteral("Редактировать черновик") : QStringLiteral("Редактировать");
    case IdeaBottomAction::vote:
        return QStringLiteral("Проголосовать за идею");
    case IdeaBottomAction::none:
        break;
    }
    return {};
}

QString IdeaState::pageTitle() const {
    if (isSkeletonLoading())
        return QStringLiteral("Загрузка...");
    if (isDraft())
        return QStringLiteral("Черновик");
    // The number comes from the id given at construction, so a title exists even when no idea
    // could be loaded: id 42 gives "Идея №42", since isMine() is false without an idea.
    return (isMine() ? QStringLiteral("Моя идея №") : QStringLiteral("Идея №")) + QString::number(m_ideaId);
}

void IdeaState::initialize() {
    spawn(this, loadIdeaById(), "IdeaState::initialize");
    // A QCoro task runs at once up to its first suspension, so the load has already begun here.
    // The flag is read when the reply is handled, and a load run without initialize() leaves the
    // lists alone.
    m_watching = true;
}

QCoro::Task<void> IdeaState::loadIdeaById() {
    QPointer<IdeaState> self(this);
    setLoading(true);
    auto fetching = callRepository<IdeaPtr>(m_c.repository, QStringLiteral("Не удалось найти идею ") + QString::number(m_ideaId),
                                            [id = m_ideaId](IdeasRepository& r) { return r.fetchIdeaById(id); });
    const LoadResult<IdeaPtr> result = co_await std::move(fetching);
    if (!self)
        co_return;
    // Success may still carry no data or a null idea; the copy shown so far then stays.
    if (result.isSuccess() && result.data && *result.data) {
        const IdeaPtr loaded = *result.data;
        const IdeaPtr shown = m_idea;
        // Compares contents, not pointers: a reload that brings an equal idea does not disturb the
        // lists, while the first idea on an empty page counts as changed.
        const bool changed = !shown || !(*shown == *loaded);
        m_idea = loaded;
        // The lists take a copy that differs from what was shown, never the one handed in.
        if (changed && m_watching)
            if (YourIdeasState* lists = m_c.ideasState ? m_c.ideasState() : nullptr)
                lists->updateIdeasBy(loaded);
    }
    finish(result, [self] {
        if (self)
            spawn(self, self->loadIdeaById(), "IdeaState::retry");
    });
}

QCoro::Task<void> IdeaState::refresh() {
    setLoading(true);
    auto loading = loadIdeaById();
    co_await std::move(loading);
    setLoading(false);
}

QCoro::Task<void> IdeaState::supportIdea() {
    const auto entry = votingEntry();
    // The loading check keeps a second tap from sending another vote while the first is still
    // under way.
    if (!entry || !entry->summary || isLoading())
        co_return;
    QPointer<IdeaState> self(this);
    // The vote and the summary are held by shared pointers, so both outlive the wait whatever
    // happens to the entry copy.
    const VotePtr vote = m_vote;
    const std::shared_ptr<VoteIdeaSummary> summary = entry->summary;
    setLoading(true);
    auto voting = callRepository<bool>(m_c.repository, QStringLiteral("Не удалось оставить ваш голос за выбранную идею"),
                                       [summary](IdeasRepository& r) { return r.voteForIdea(summary->objId, summary->objType); });
    const LoadResult<bool> result = co_await std::move(voting);
    if (!self)
        co_return;
    if (result.isSuccess()) {
        // The counters are adjusted in place instead of being fetched again: 7 likes of 40 in
        // total become 8 of 41. The lists are told afterwards, so they receive the vote with its
        // new numbers.
        summary->setIsLiked(true);
        summary->setLikesCount(summary->likesCount() + 1);
        vote->setTotalLikes(vote->totalLikes() + 1);
        if (YourIdeasState* lists = m_c.ideasState ? m_c.ideasState() : nullptr) {
            lists->topVotesState().updateVoteBy(vote);
            lists->allVotingsState().updateVoteBy(vote);
        }
        m_justCompleted = true;
    }
    finish(result, [self] {
        if (self)
            spawn(self, self->supportIdea(), "IdeaState::retryVote");
    });
}

QCoro::Task<bool> IdeaState::deleteIdea() {
    // Keeps the idea from before the wait, because m_idea may be replaced meanwhile and the lists
    // must drop the one that was deleted.
    const IdeaPtr idea = m_idea;
    if (!idea)
        co_return false;
    QPointer<IdeaState> self(this);
    begin();
    auto deleting = callRepository<bool>(m_c.repository, QStringLiteral("Не удалось удалить идею №") + QString::number(idea->id),
                                         [id = idea->id](IdeasRepository& r) { return r.deleteIdeaById(id); });
    const LoadResult<bool> result = co_await std::move(deleting);
    if (!self)
        co_return false;
    const bool ok = finish(result, [self] {
        // deleteIdea() yields a bool, so the retry wraps it in a coroutine without a result. The
        // pointer is checked again inside because the wrapper may start after the store is gone.
        if (self)
            spawn(self, [self]() -> QCoro::Task<void> {
                if (!self)
                    co_return;
                auto deleting = self->deleteIdea();
                co_await std::move(deleting);
            }, "IdeaState::retryDelete");
    });
    if (ok)
        if (YourIdeasState* lists = m_c.ideasState ? m_c.ideasState() : nullptr)
            lists->removeToIdeas(idea);
    co_return ok;
}

// Leaves m_idea in place and cancels no request. A load that ends later still updates the idea,
// but with m_watching cleared it no longer reaches the lists.
void IdeaState::dispose() {
    PropertyBatch batch;
    setLoading(false);
    m_justCompleted = false;
    m_watching = false;
}

} // namespace zanth::ideas
