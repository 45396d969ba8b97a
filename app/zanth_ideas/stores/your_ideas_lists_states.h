#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_ideas/models/idea.h"
#include "zanth_ideas/models/idea_notification.h"
#include "zanth_ideas/models/vote.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QProperty>
#include <QStringList>

#include <functional>
#include <optional>

namespace zanth::ideas {

class IdeasRepository;
using RepositoryLookup = std::function<IdeasRepository*()>;

// The success stories of the main page.
class YourIdeaSuccessIdeasState : public NetworkState {
    Q_OBJECT
public:
    explicit YourIdeaSuccessIdeasState(RepositoryLookup repository, QObject* parent = nullptr);
    ~YourIdeaSuccessIdeasState() override;

    QList<SuccessIdea> ideas() const { return m_ideas; }
    QBindable<QList<SuccessIdea>> bindableIdeas() { return &m_ideas; }

    // Loads the stories when none are held.
    QCoro::Task<void> initialize();
    // Empties the list first, so the placeholders show while it loads.
    QCoro::Task<void> refresh();
    QCoro::Task<void> fetchSuccessStories();
    void reset();
    void dispose();

private:
    RepositoryLookup m_repository;
    Lifetime m_lifetime;
    QProperty<QList<SuccessIdea>> m_ideas;
};

// The first three active and three completed votings of the "Голосование" tab.
class YourIdeasTopVotesState : public NetworkState {
    Q_OBJECT
public:
    static constexpr int kLimit = 3;

    explicit YourIdeasTopVotesState(RepositoryLookup repository, QObject* parent = nullptr);
    ~YourIdeasTopVotesState() override;

    bool isFirstLoaded() const { return m_isFirstLoaded; }
    QBindable<bool> bindableIsFirstLoaded() { return &m_isFirstLoaded; }
    QList<VotePtr> votes() const { return m_votes; }
    QBindable<QList<VotePtr>> bindableVotes() { return &m_votes; }
    QList<VotePtr> activeVotes() const { return firstOf(VoteStatus::active); }
    QList<VotePtr> completedVotes() const { return firstOf(VoteStatus::completed); }
    bool isEmptyState() const { return m_votes.value().isEmpty(); }

    // Loads once until the next dispose, whatever the outcome.
    QCoro::Task<void> initialize();
    QCoro::Task<void> refresh();
    QCoro::Task<void> fetchVotes(VoteStatus status);
    void updateVoteBy(const VotePtr& vote);
    // As updateVoteBy, and a voting the list lacks joins it at its end.
    void putVote(const VotePtr& vote);
    void reset();
    void dispose();

private:
    QList<VotePtr> firstOf(VoteStatus status) const;

    RepositoryLookup m_repository;
    Lifetime m_lifetime;
    QProperty<bool> m_isFirstLoaded{false};
    QProperty<QList<VotePtr>> m_votes;
};

// The paged votings of one status for the all-votings page; each page it loads also refreshes
// the top votes.
class YourIdeasAllVotingsState : public NetworkState {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    YourIdeasAllVotingsState(RepositoryLookup repository, YourIdeasTopVotesState* topVotes, QObject* parent = nullptr);
    ~YourIdeasAllVotingsState() override;

    QList<VotePtr> votes() const { return m_votes; }
    QBindable<QList<VotePtr>> bindableVotes() { return &m_votes; }
    std::optional<std::int64_t> totalCount() const { return m_totalCount; }
    QBindable<std::optional<std::int64_t>> bindableTotalCount() { return &m_totalCount; }
    bool isFirstLoaded() const { return m_isFirstLoaded; }
    QBindable<bool> bindableIsFirstLoaded() { return &m_isFirstLoaded; }
    std::optional<VoteStatus> status() const { return m_status; }
    bool isEmptyState() const { return m_votes.value().isEmpty(); }
    bool isFirstLoading() const { return isEmptyState() && isLoading(); }
    bool isFirstLoadingError() const { return !isFirstLoading() && hasNetworkError() && isEmptyState(); }
    // A short page from a reply without a total is the last one.
    bool canLoadMore() const;
    int renderItemCount() const;
    QList<VotePtr> newestIdeasForVoting() const { return m_votes.value().mid(0, kPageSize); }

    void initialize(VoteStatus status);
    QCoro::Task<void> refresh();
    QCoro::Task<void> loadMore();
    // Puts the voting in place of the held one of its id.
    void updateVoteBy(const VotePtr& vote);
    void reset();
    void dispose();

private:
    RepositoryLookup m_repository;
    QPointer<YourIdeasTopVotesState> m_topVotes;
    Lifetime m_lifetime;
    std::optional<VoteStatus> m_status;
    bool m_pagesEnded = false;
    QProperty<std::optional<std::int64_t>> m_totalCount;
    QProperty<bool> m_isFirstLoaded{false};
    QProperty<QList<VotePtr>> m_votes;
};

// Where the rules and FAQ pages are.
class YourIdeaFaqState : public QObject {
    Q_OBJECT
public:
    explicit YourIdeaFaqState(QObject* parent = nullptr) : QObject(parent) {}

    int pageIndex() const { return m_pageIndex; }
    QBindable<int> bindablePageIndex() { return &m_pageIndex; }
    bool isReadMoreExpanded() const { return m_isReadMoreExpanded; }
    QBindable<bool> bindableIsReadMoreExpanded() { return &m_isReadMoreExpanded; }
    bool isMainPage() const { return m_pageIndex.value() == 0; }
    QString confirmButtonText() const { return isMainPage() ? QStringLiteral("Далее") : QStringLiteral("Понятно"); }
    int setIndex(int index) {
        m_pageIndex = index;
        return index;
    }
    // The page that shows the pages follows the index at once, without a slide.
    void goToFaqs() { setIndex(1); }
    void setReadMoreExpanded() { m_isReadMoreExpanded = true; }

    void initialize() { reset(); }
    void reset();
    void dispose() { reset(); }

private:
    QProperty<int> m_pageIndex{0};
    QProperty<bool> m_isReadMoreExpanded{false};
};

// The notices about ideas and which of them were tapped; the notifications page loads it when it
// opens and empties it when it closes, so the marks last as long as the page.
class YourIdeasNotificationsState : public NetworkState {
    Q_OBJECT
public:
    explicit YourIdeasNotificationsState(RepositoryLookup repository, QObject* parent = nullptr);
    ~YourIdeasNotificationsState() override;

    QList<IdeaNotification> notifications() const { return m_notifications; }
    QBindable<QList<IdeaNotification>> bindableNotifications() { return &m_notifications; }
    QStringList viewedIds() const { return m_viewedIds; }
    QBindable<QStringList> bindableViewedIds() { return &m_viewedIds; }
    bool isViewed(const IdeaNotification& n) const { return m_viewedIds.value().contains(n.number); }

    // Notices share their number's mark: tapping one marks every notice of that number.
    void setViewed(const IdeaNotification& notification);
    QCoro::Task<void> initialize();
    QCoro::Task<void> refresh();
    QCoro::Task<void> loadNotifications();
    void reset();
    void dispose() { reset(); }

private:
    RepositoryLookup m_repository;
    Lifetime m_lifetime;
    QProperty<QList<IdeaNotification>> m_notifications;
    QProperty<QStringList> m_viewedIds;
};

} // namespace zanth::ideas
