/*
 * Loads and holds the lists behind the ideas screens, and keeps the position in the FAQ. A load
 * takes a guard on its store's lifetime, awaits the repository and writes the reply only if the
 * guard is still alive. For all votings and notices a reset ends the lifetime; for stories and top
 * votes only dispose or destruction does. The all-votings store hands the votings of its loaded
 * pages to the top votes, so that store can hold more than it loaded itself.
 */
#include "zanth_ideas/stores/your_ideas_lists_states.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/repository_call.h"

#include <QPointer>

#include <algorithm>

namespace zanth::ideas {

namespace {

// A load after a dispose starts the store's lifetime again; the guard drops what comes back after
// the next reset.
Lifetime::Guard listRunGuard(Lifetime& lifetime) {
    // Only an ended lifetime is restarted; loads that overlap in a running one share it.
    if (lifetime.isEnded())
        lifetime.restart();
    return lifetime.guard();
}

// The failure goes to the store's network state (a lost connection to the event bus, with the
// same load as its retry); the request id is not kept.
template <typename Store, typename T>
void finishListLoad(Store* store, const LoadResult<T>& result, QCoro::Task<void> (Store::*load)(), const char* name) {
    // The retry may run after the store is gone, so it holds a QPointer, which turns null on
    // destruction.
    QPointer<Store> self(store);
    store->finish(result, [self, load, name] {
        if (self)
            spawn(self, (self.data()->*load)(), name);
    }, false);
}

// Entries keep their position, null entries are skipped, and a list without the id stays as it is.
// The vote must not be null; both updateVoteBy methods check that first.
void replaceVoteById(QList<VotePtr>& list, const VotePtr& vote) {
    for (VotePtr& held : list)
        if (held && held->id == vote->id)
            held = vote;
}

} // namespace

YourIdeaSuccessIdeasState::YourIdeaSuccessIdeasState(RepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {}

YourIdeaSuccessIdeasState::~YourIdeaSuccessIdeasState() { m_lifetime.end(); }

QCoro::Task<void> YourIdeaSuccessIdeasState::initialize() {
    // An empty list is the only sign that a load is due, so after a reply with no stories the next
    // call asks again.
    if (!m_ideas.value().isEmpty())
        co_return;
    auto fetching = fetchSuccessStories();
    co_await std::move(fetching);
}

QCoro::Task<void> YourIdeaSuccessIdeasState::refresh() {
    reset();
    auto fetching = fetchSuccessStories();
    co_await std::move(fetching);
}

QCoro::Task<void> YourIdeaSuccessIdeasState::fetchSuccessStories() {
    const auto guard = listRunGuard(m_lifetime);
    setLoading(true);
    IdeasRepository* repository = m_repository ? m_repository() : nullptr;
    LoadResult<QList<SuccessIdea>> result;
    if (repository) {
        auto fetching = repository->fetchSuccessIdeas();
        result = co_await std::move(fetching);
    } else {
        result = LoadResult<QList<SuccessIdea>>::failure(QStringLiteral("Не удалось загрузить истории успеха"));
    }
    // The destructor ends the lifetime too, so this test comes before any member is touched.
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        m_ideas = result.data.value_or(QList<SuccessIdea>());
        setLoading(false);
        co_return;
    }
    finishListLoad(this, result, &YourIdeaSuccessIdeasState::fetchSuccessStories, "YourIdeaSuccessIdeasState::retry");
}

void YourIdeaSuccessIdeasState::reset() {
    PropertyBatch batch;
    setLoading(false);
    m_ideas = QList<SuccessIdea>();
}

void YourIdeaSuccessIdeasState::dispose() {
    m_lifetime.end();
    clearState();
    m_ideas = QList<SuccessIdea>();
}

YourIdeasTopVotesState::YourIdeasTopVotesState(RepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {}

YourIdeasTopVotesState::~YourIdeasTopVotesState() { m_lifetime.end(); }

// Cuts to kLimit on reading, because putVote can make the list longer: with 3 active votings held
// and 7 more appended, activeVotes still returns the first 3, in list order.
QList<VotePtr> YourIdeasTopVotesState::firstOf(VoteStatus status) const {
    QList<VotePtr> found;
    for (const VotePtr& vote : m_votes.value())
        if (vote && vote->status == status && found.size() < kLimit)
            found.append(vote);
    return found;
}

QCoro::Task<void> YourIdeasTopVotesState::initialize() {
    const auto guard = listRunGuard(m_lifetime);
    if (m_isFirstLoaded.value())
        co_return;
    auto refreshing = refresh();
    co_await std::move(refreshing);
    // A dispose during the load clears this flag; setting it without the guard would keep the next
    // initialize from loading.
    if (guard.alive())
        m_isFirstLoaded = true;
}

QCoro::Task<void> YourIdeasTopVotesState::refresh() {
    // fetchVotes takes a plain guard and restarts nothing, so an ended lifetime has to be
    // restarted here, before the two calls.
    const auto guard = listRunGuard(m_lifetime);
    reset();
    clearError();
    setLoading(true);
    // A QCoro task starts running when it is called, so both requests are under way before the
    // first await. Replies are appended as they arrive; the order between statuses does not
    // matter, as firstOf filters by status.
    auto active = fetchVotes(VoteStatus::active);
    auto completed = fetchVotes(VoteStatus::completed);
    co_await std::move(active);
    co_await std::move(completed);
    if (guard.alive())
        setLoading(false);
}

QCoro::Task<void> YourIdeasTopVotesState::fetchVotes(VoteStatus status) {
    const auto guard = m_lifetime.guard();
    IdeasRepository* repository = m_repository ? m_repository() : nullptr;
    LoadResult<VotesListResponse> result;
    if (repository) {
        auto fetching = repository->fetchVotes(kLimit, 0, status);
        result = co_await std::move(fetching);
    } else {
        result = LoadResult<VotesListResponse>::failure(QStringLiteral("Не удалось загрузить голосования"));
    }
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        // The list is read after the await, so the second reply adds to the first: 3 active and 2
        // completed votings make 5 entries.
        if (result.data && !result.data->data.isEmpty())
            m_votes = m_votes.value() + result.data->data;
        co_return;
    }
    // A lost connection goes out as an event whose retry repeats this status alone; other failures
    // set the error text. Votings of the other status stay, and the loading flag is left to
    // refresh, which waits for both.
    if (result.noConnection) {
        QPointer<YourIdeasTopVotesState> self(this);
        EventBus::instance().post(NoInternetConnectionException::make(self, [self, status] {
            if (self)
                spawn(self, self->fetchVotes(status), "YourIdeasTopVotesState::retry");
        }));
        co_return;
    }
    setError(result.errorMessage());
}

void YourIdeasTopVotesState::updateVoteBy(const VotePtr& vote) {
    if (!vote)
        return;
    QList<VotePtr> list = m_votes.value();
    replaceVoteById(list, vote);
    m_votes = list;
}

void YourIdeasTopVotesState::putVote(const VotePtr& vote) {
    if (!vote)
        return;
    QList<VotePtr> list = m_votes.value();
    // The id is looked up first, so a known voting is replaced in its position instead of being
    // added a second time.
    const bool held = std::any_of(list.cbegin(), list.cend(), [&vote](const VotePtr& v) { return v && v->id == vote->id; });
    if (!held) {
        list.append(vote);
        m_votes = list;
        return;
    }
    updateVoteBy(vote);
}

void YourIdeasTopVotesState::reset() {
    PropertyBatch batch;
    clearState();
    m_votes = QList<VotePtr>();
}

void YourIdeasTopVotesState::dispose() {
    m_lifetime.end();
    reset();
    m_isFirstLoaded = false;
}

YourIdeasAllVotingsState::YourIdeasAllVotingsState(RepositoryLookup repository, YourIdeasTopVotesState* topVotes,
                                                   QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)), m_topVotes(topVotes) {}

YourIdeasAllVotingsState::~YourIdeasAllVotingsState() { m_lifetime.end(); }

// An unknown total counts as more to come, which also lets the first page load. With a total of
// 25, 20 held votings give true and 25 give false.
bool YourIdeasAllVotingsState::canLoadMore() const {
    if (m_pagesEnded)
        return false;
    const auto total = m_totalCount.value();
    return !total || m_votes.value().size() < *total;
}

// Gives 5 rows while an empty list loads, 1 for an error or an empty result, otherwise the votings
// plus one row while more can be loaded: 21 with 20 of 25 held, 25 with all. The loading test
// comes first because isEmptyState is true then as well.
int YourIdeasAllVotingsState::renderItemCount() const {
    if (isFirstLoading())
        return 5;
    if (isFirstLoadingError() || isEmptyState())
        return 1;
    return int(m_votes.value().size()) + (canLoadMore() ? 1 : 0);
}

void YourIdeasAllVotingsState::initialize(VoteStatus status) {
    // Must be set before refresh, because loadMore does nothing without a status.
    m_status = status;
    if (m_isFirstLoaded)
        return;
    // Set before the load starts, so a second call during it does not refresh again. After a
    // failure initialize stays idle until dispose clears the flag.
    m_isFirstLoaded = true;
    spawn(this, refresh(), "YourIdeasAllVotingsState::initialize");
}

QCoro::Task<void> YourIdeasAllVotingsState::refresh() {
    // Emptying the list first brings the page number back to 0, and ending the lifetime drops a
    // page still on its way.
    reset();
    auto loading = loadMore();
    co_await std::move(loading);
}

QCoro::Task<void> YourIdeasAllVotingsState::loadMore() {
    if (isLoading() || !canLoadMore() || !m_status)
        co_return;
    const auto guard = listRunGuard(m_lifetime);
    const VoteStatus status = *m_status;
    begin();
    // Pages count from zero and follow from what is held: with 20 votings, 20 / 10 asks for page
    // 2, the third one.
    const std::int64_t page = m_votes.value().size() / kPageSize;
    auto fetching = callRepository<VotesListResponse>(m_repository, QStringLiteral("Не удалось загрузить голосования"),
                                                      [page, status](IdeasRepository& r) {
                                                          return r.fetchVotes(kPageSize, page, status);
                                                      });
    const LoadResult<VotesListResponse> result = co_await std::move(fetching);
    // A reset while the page was on its way (the page closed, a refresh) drops it.
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.data) {
        PropertyBatch batch;
        const VotesListResponse& reply = *result.data;
        m_votes = m_votes.value() + reply.data;
        // With a total, canLoadMore compares counts. Without one the page size decides: 10 votings
        // leave the list open, while 4, or none after a full last page, close it.
        if (reply.hasTotal) {
            m_totalCount = reply.total;
        } else {
            m_totalCount = std::nullopt;
            if (reply.data.size() < kPageSize)
                m_pagesEnded = true;
        }
        if (m_topVotes)
            for (const VotePtr& vote : reply.data)
                m_topVotes->putVote(vote);
    }
    finishListLoad(this, result, &YourIdeasAllVotingsState::loadMore, "YourIdeasAllVotingsState::retry");
}

void YourIdeasAllVotingsState::updateVoteBy(const VotePtr& vote) {
    if (!vote)
        return;
    QList<VotePtr> list = m_votes.value();
    replaceVoteById(list, vote);
    m_votes = list;
}

// Keeps m_status, which refresh needs to load again, and m_isFirstLoaded, which only dispose
// clears.
void YourIdeasAllVotingsState::reset() {
    m_lifetime.end();
    PropertyBatch batch;
    clearState();
    m_pagesEnded = false;
    m_votes = QList<VotePtr>();
    m_totalCount = std::nullopt;
}

void YourIdeasAllVotingsState::dispose() {
    reset();
    m_isFirstLoaded = false;
}

void YourIdeaFaqState::reset() {
    // Index 0 is what isMainPage tests for, so the confirm button gets its first text back.
    m_pageIndex = 0;
    m_isReadMoreExpanded = false;
}

YourIdeasNotificationsState::YourIdeasNotificationsState(RepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {}

YourIdeasNotificationsState::~YourIdeasNotificationsState() { m_lifetime.end(); }

void YourIdeasNotificationsState::setViewed(const IdeaNotification& notification) {
    QStringList viewed = m_viewedIds;
    // A number tapped twice is stored twice; isViewed only asks whether it is present.
    viewed.append(notification.number);
    m_viewedIds = viewed;
}

QCoro::Task<void> YourIdeasNotificationsState::initialize() {
    auto loading = loadNotifications();
    co_await std::move(loading);
}

QCoro::Task<void> YourIdeasNotificationsState::refresh() {
    // This empties the viewed marks too, so refreshed notices start out unviewed.
    reset();
    auto loading = loadNotifications();
    co_await std::move(loading);
}

QCoro::Task<void> YourIdeasNotificationsState::loadNotifications() {
    if (isLoading())
        co_return;
    const auto guard = listRunGuard(m_lifetime);
    clearState();
    setLoading(true);
    auto fetching = callRepository<QList<IdeaNotification>>(
        m_repository, QStringLiteral("Не удалось загрузить уведомления об идеях"),
        [](IdeasRepository& r) { return r.fetchNotifications(); });
    const LoadResult<QList<IdeaNotification>> result = co_await std::move(fetching);
    // A reset while the notices were on their way (the page closed, a refresh) drops them.
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        m_notifications = result.data.value_or(QList<IdeaNotification>());
        setLoading(false);
        co_return;
    }
    finishListLoad(this, result, &YourIdeasNotificationsState::loadNotifications, "YourIdeasNotificationsState::retry");
}

void YourIdeasNotificationsState::reset() {
    m_lifetime.end();
    PropertyBatch batch;
    clearState();
    m_notifications = QList<IdeaNotification>();
    m_viewedIds = QStringList();
}

} // namespace zanth::ideas
