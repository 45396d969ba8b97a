/*
 * Keeps the searchable employee list and starts its two sub-stores before the first page is asked
 * for. A search goes through search(), which picks the work by tab; for the full list it calls
 * loadMore() to empty the list, ask the repository for a page and merge the reply. Replies are
 * checked after each await against the lifetime, the list generation or the search serial, so a
 * late one cannot overwrite newer state. After dispose(), initialize() has to run before anything
 * loads again.
 */
#include "contacts_state.h"

#include "people_store_support.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth {

ContactsState::ContactsState(UsersRepository& repository, QObject* parent)
    : NetworkState(parent), m_repository(repository),
      m_favorites(new FavoriteContactsState(repository, this)),
      m_departments(new DepartmentsState(repository, this)),
      m_userFilter(std::make_shared<UserFilter>(false)) {
    reserveBindingStorage(this, m_allUsers, m_currentRequestTotalCount, m_currentContactsTab, m_canLoadMore,
                          m_isSearchInProgress, m_listAnswered);
    // With 20 listed and a total of 45 this is true; it turns false at 45 listed, or earlier once
    // a page brings nobody new. Before the first reply it is false, as 0 < 0 fails, so the first
    // page must not wait for it.
    m_canLoadMore.setBinding(
        [this] { return !m_listExhausted.value() && m_allUsers.value().size() < m_currentRequestTotalCount.value(); });
    m_isSearchInProgress.setBinding([this] {
        const bool loading = bindableIsLoading().value();
        // Text of spaces only counts as no search.
        return loading || !searchController().bindableText().value().trimmed().isEmpty();
    });
}

ContactsState::~ContactsState() = default;

QCoro::Task<void> ContactsState::initialize() {
    // Only a dispose drops loads: a second initialize keeps those already running.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    auto favourites = m_favorites->initialize();
    co_await std::move(favourites);
    if (!guard.alive())
        co_return;
    auto departments = m_departments->initialize();
    co_await std::move(departments);
    if (!guard.alive())
        co_return;
    setLoading(true);
    // Not awaited; the first search clears the loading flag when its page has arrived.
    spawn(this, initializeSearch(false), "ContactsState::initializeSearch");
}

QCoro::Task<void> ContactsState::search() {
    const auto guard = m_lifetime.guard();
    if (!guard.alive())
        co_return;
    auto remembering = SearchActions::search();
    co_await std::move(remembering);
    if (!guard.alive())
        co_return;
    // Numbered after the await above, so the search that resumes last owns the loading flag: if
    // search 2 has started when search 1 finishes, 1 != 2 and the flag stays up.
    const quint64 serial = ++m_searchSerial;
    setLoading(true);
    switch (m_currentContactsTab.value()) {
    case ContactsTabType::all: {
        // The second argument leaves the loading flag to this method, which clears it by serial.
        auto loading = loadMore(true, false);
        co_await std::move(loading);
        if (!guard.alive())
            co_return;
        break;
    }
    case ContactsTabType::departments:
        if (!term().isEmpty()) {
            // Not awaited: the departments store has a loading flag of its own, so the one here
            // drops without waiting for the reply.
            spawn(m_departments, m_departments->searchDepartments(term()),
                  "DepartmentsState::searchDepartments");
        } else {
            m_departments->clearSearch();
        }
        break;
    case ContactsTabType::favorites:
        break;
    }
    // A later search keeps the flag until its own page arrives.
    if (serial == m_searchSerial)
        setLoading(false);
}

QCoro::Task<void> ContactsState::loadMore(bool clearOldUsers, bool setIsLoading) {
    const auto guard = m_lifetime.guard();
    if (!guard.alive())
        co_return;
    {
        // The batch closes with this block, so it is not held open while the request is awaited.
        PropertyBatch batch;
        if (clearOldUsers) {
            ++m_listGeneration;
            m_listTerm = term();
            m_allUsers = QList<ZanthUser>();
            m_currentRequestTotalCount = 0;
            m_pagesLoaded = 0;
            m_listExhausted = false;
            m_listAnswered = false;
            setRequestId(QString());
        }
        // A search loads without touching the flag, but an earlier failure must not outlive it.
        if (setIsLoading)
            begin();
        else
            clearError();
    }
    const quint64 generation = m_listGeneration;
    // Pages count from 0, so the number of pages answered is also the index of the next one.
    const auto page = m_pagesLoaded;
    auto loading = m_repository.loadUsers(page, m_listTerm);
    const ListLoadResult<ZanthUser> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    if (generation != m_listGeneration)
        co_return; // the load that started the new list owns the loading flag
    PropertyBatch batch;
    m_listAnswered = true;
    // A success without items matches neither branch: the list and its total stay as they were and
    // no failure is reported.
    if (result.isSuccess() && result.items) {
        m_currentRequestTotalCount = result.total;
        const QList<ZanthUser> listed = m_allUsers.value();
        const QList<ZanthUser> grown = people::withNewUsers(listed, *result.items);
        // Two loads may run for the same list. If page 0 is answered again after page 1, max(2, 0
        // + 1) keeps the counter at 2 instead of moving it back.
        m_pagesLoaded = std::max(m_pagesLoaded, qint64(page) + 1);
        if (grown.size() == listed.size())
            m_listExhausted = true;
        m_allUsers = grown;
    } else if (!result.isSuccess()) {
        // The failed page was not counted, so the retry asks for the same page and term, this time
        // with the loading flag.
        people::reportFailure(*this, result,
                              people::retryWhileAlive(
                                  guard, this, [this] { return loadMore(); }, "ContactsState::loadMore"));
    }
    if (setIsLoading)
        setLoading(false);
}

// Only stores the tab; its list is not reloaded until search() runs.
ContactsTabType ContactsState::changeContactsTabType(ContactsTabType tab) {
    m_currentContactsTab = tab;
    return tab;
}

// The caller and the store share one filter object. Observers are told when the pointer is
// replaced, not when the object behind it changes.
std::shared_ptr<UserFilter> ContactsState::setUserFilter(std::shared_ptr<UserFilter> filter) {
    m_userFilter = filter;
    return filter;
}

std::shared_ptr<UserFilter> ContactsState::clearUserFilter() {
    return setUserFilter(std::make_shared<UserFilter>(false));
}

QCoro::Task<void> ContactsState::dispose() {
    // Ended first, so loads still waiting stop at their guard check. They return without clearing
    // the loading flag, which is why it is cleared here.
    m_lifetime.end();
    PropertyBatch batch;
    setLoading(false);
    spawn(m_favorites, m_favorites->dispose(), "FavoriteContactsState::dispose");
    spawn(m_departments, m_departments->dispose(), "DepartmentsState::dispose");
    disposeSearch();
    m_listTerm.clear();
    m_allUsers = QList<ZanthUser>();
    m_currentRequestTotalCount = 0;
    m_pagesLoaded = 0;
    m_listExhausted = false;
    m_listAnswered = false;
    co_return;
}

} // namespace zanth
