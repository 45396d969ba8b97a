/*
 * Collects favourites page by page into one list and applies single marks and removals to that
 * list without reloading it. Paging, marking and unmarking write the same list and total, so after
 * an await they check the lifetime guard, for a dispose, and m_generation, for a refresh.
 * initialize() and refresh() both go through loadMoreFavorites(). The loading flag covers pages,
 * while m_isChanging covers marks.
 */
#include "favorite_contacts_state.h"

#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/stores/base/binding_storage.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/stores/people_store_support.h"

namespace zanth {

FavoriteContactsState::FavoriteContactsState(UsersRepository& repository, QObject* parent)
    : NetworkState(parent), m_repository(repository) {
    reserveBindingStorage(this, m_users, m_usersTotalCount, m_isChanging, m_canLoadMore);
    m_canLoadMore.setBinding([this] {
        const auto total = m_usersTotalCount.value();
        // An unknown total counts as more to load, which lets the first page through. With a total
        // of 45, 30 listed users give true and 45 give false.
        return !m_exhausted.value() && (!total || m_users.value().size() < *total);
    });
}

QCoro::Task<void> FavoriteContactsState::initialize() {
    // Only a dispose drops loads: a second initialize keeps those already running.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    auto loading = loadMoreFavorites();
    co_await std::move(loading);
}

QCoro::Task<void> FavoriteContactsState::loadMoreFavorites() {
    // Between a dispose and the next initialize the guard is dead from the start, so nothing is
    // requested.
    const auto guard = m_lifetime.guard();
    if (!guard.alive())
        co_return;
    begin();
    if (!canLoadMore()) {
        // No request follows, so the loading state is put down again at once.
        setLoading(false);
        co_return;
    }
    const quint64 generation = m_generation;
    // Pages follow those already answered, so no page is skipped or asked twice.
    const auto page = m_pagesLoaded;
    auto loading = m_repository.loadUsers(page, std::nullopt, true);
    const ListLoadResult<ZanthUser> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    if (generation != m_generation)
        co_return; // the list started over; its own load owns the loading flag
    if (result.isSuccess() && result.items) {
        PropertyBatch batch;
        m_usersTotalCount = result.total;
        const QList<ZanthUser> listed = m_users.value();
        const QList<ZanthUser> grown = people::withNewUsers(listed, *result.items);
        // Loads may overlap: if two both asked for page 2, both answers set the count to 3, where
        // an increment would reach 4 and skip a page.
        m_pagesLoaded = std::max(m_pagesLoaded, qint64(page) + 1);
        // The same size means the page held nobody new. Without this stop, a reported total of 45
        // with 44 distinct users would keep canLoadMore true for good.
        if (grown.size() == listed.size())
            m_exhausted = true;
        m_users = grown;
        setLoading(false);
        co_return;
    }
    // A failed page is not counted in m_pagesLoaded, so the retry asks for the same page.
    finish(result, people::retryWhileAlive(
                       guard, this, [this] { return loadMoreFavorites(); },
                       "FavoriteContactsState::loadMoreFavorites"));
}

QCoro::Task<void> FavoriteContactsState::refresh() {
    {
        PropertyBatch batch;
        // Replies to requests sent before this point no longer match the generation and are
        // dropped.
        ++m_generation;
        m_users = QList<ZanthUser>();
        m_usersTotalCount = std::nullopt;
        m_pagesLoaded = 0;
        m_exhausted = false;
    }
    auto loading = loadMoreFavorites();
    co_await std::move(loading);
}

// Takes upn by value so that it lives in the coroutine across both awaits; the retry below keeps
// its own copy.
QCoro::Task<void> FavoriteContactsState::makeUserFavorite(QString upn) {
    const auto guard = m_lifetime.guard();
    if (!guard.alive())
        co_return;
    // A reply that comes after refresh() belongs to a list that is gone.
    const quint64 generation = m_generation;
    {
        PropertyBatch batch;
        clearError();
        m_isChanging = true;
    }
    auto marking = m_repository.setFavorite(upn);
    const LoadResult<bool> marked = co_await std::move(marking);
    if (!guard.alive())
        co_return;
    if (generation != m_generation) {
        // refresh() leaves this flag alone, so the dropped reply must still lower it. After a
        // dispose that is already done.
        m_isChanging = false;
        co_return;
    }
    if (marked.isSuccess() && marked.data) {
        // Counted as soon as the mark is accepted, before the user is loaded: 45 becomes 46. An
        // unknown total stays unknown.
        if (const auto total = m_usersTotalCount.value())
            m_usersTotalCount = *total + 1;
        auto loading = m_repository.loadUserByUpn(upn);
        const LoadResult<ZanthUser> loaded = co_await std::move(loading);
        if (!guard.alive())
            co_return;
        // Checked again, as a refresh may also have come during the second request.
        if (generation != m_generation) {
            m_isChanging = false;
            co_return;
        }
        if (loaded.isSuccess() && loaded.data)
            m_users = people::withNewUsers(m_users.value(), {*loaded.data});
    } else {
        people::reportFailure(*this, marked,
                              people::retryWhileAlive(
                                  guard, this, [this, upn] { return makeUserFavorite(upn); },
                                  "FavoriteContactsState::makeUserFavorite"));
    }
    m_isChanging = false;
}

QCoro::Task<void> FavoriteContactsState::removeUser(QString upn) {
    const auto guard = m_lifetime.guard();
    if (!guard.alive())
        co_return;
    // A reply that comes after refresh() belongs to a list that is gone.
    const quint64 generation = m_generation;
    {
        PropertyBatch batch;
        clearError();
        m_isChanging = true;
    }
    auto unmarking = m_repository.unsetFavorite(upn);
    const LoadResult<bool> unmarked = co_await std::move(unmarking);
    if (!guard.alive())
        co_return;
    if (generation != m_generation) {
        m_isChanging = false;
        co_return;
    }
    PropertyBatch batch;
    if (unmarked.isSuccess()) {
        if (const auto total = m_usersTotalCount.value())
            m_usersTotalCount = *total - 1;
        auto users = m_users.value();
        const auto listed =
            std::find_if(users.begin(), users.end(), [&](const ZanthUser& user) { return user.upn == upn; });
        // The user may be on a page not loaded yet; then the total drops and the list stays as it
        // is.
        if (listed != users.end()) {
            users.erase(listed);
            m_users = users;
        }
    } else {
        people::reportFailure(
            *this, unmarked,
            people::retryWhileAlive(
                guard, this, [this, upn] { return removeUser(upn); }, "FavoriteContactsState::removeUser"));
    }
    m_isChanging = false;
}

QCoro::Task<void> FavoriteContactsState::dispose() {
    // Ended first, so suspended coroutines return without writing. They do not lower their flags
    // either, which is why both are reset below.
    m_lifetime.end();
    PropertyBatch batch;
    m_usersTotalCount = std::nullopt;
    m_users = QList<ZanthUser>();
    m_pagesLoaded = 0;
    m_exhausted = false;
    m_isChanging = false;
    setLoading(false);
    co_return;
}

} // namespace zanth
