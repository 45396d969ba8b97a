/*
 * Walks the department tree as a path of steps, where the last step decides what is shown. Loaded
 * levels and search results share one map keyed by step id, and the visible lists are bindings
 * over the path and that map, so methods change those two and never the lists of departments
 * themselves. Employees are kept apart, for one department at a time, and start over whenever the
 * user opens another or goes back. Methods that open a step put it on the path before loading,
 * because loadMoreUsers() takes the department from the last step.
 */
#include "departments_state.h"

#include "people_store_support.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth {

namespace {

// Each serves both as a step id and as a map key, so the id of the current step finds its list
// without a special case.
const QString kTopLevel = QString::fromLatin1(DepartmentMode::kTopLevelId);
const QString kSearch = QString::fromLatin1(DepartmentMode::kSearchId);

} // namespace

DepartmentsState::DepartmentsState(UsersRepository& repository, QObject* parent)
    : NetworkState(parent), m_repository(repository) {
    reserveBindingStorage(this, m_hierarchy, m_localRoutHierarchy, m_users, m_usersTotalCount, m_currentMode,
                          m_departments, m_searchedDepartments, m_canLoadMoreUsers);
    m_currentMode.setBinding([this]() -> std::optional<DepartmentMode> {
        const auto path = m_localRoutHierarchy.value();
        if (path.isEmpty())
            return std::nullopt;
        return path.last();
    });
    // An empty path falls back to the top level, and an id with no cached level gives an empty
    // list.
    m_departments.setBinding([this] {
        const auto mode = m_currentMode.value();
        return m_hierarchy.value().value(mode ? mode->id : kTopLevel);
    });
    m_searchedDepartments.setBinding([this] { return m_hierarchy.value().value(kSearch); });
    // An absent total means nothing was answered yet and counts as more to load; without that the
    // first page would never be asked for. With a total of 30, 20 listed gives true and 30 listed
    // gives false.
    m_canLoadMoreUsers.setBinding([this] {
        const auto total = m_usersTotalCount.value();
        return !m_usersExhausted.value() && (!total || m_users.value().size() < *total);
    });
}

// Works on a copy and assigns it back, since observers and bindings react to the assignment of the
// property.
void DepartmentsState::appendStep(DepartmentMode step) {
    auto path = m_localRoutHierarchy.value();
    path.append(std::move(step));
    m_localRoutHierarchy = path;
}

void DepartmentsState::clearUsers() {
    PropertyBatch batch;
    ++m_usersGeneration;
    m_users = QList<ZanthUser>();
    // Absent rather than 0: a total of 0 would make canLoadMoreUsers false and block the next
    // department's first page.
    m_usersTotalCount = std::nullopt;
    m_usersPagesLoaded = 0;
    m_usersExhausted = false;
}

QCoro::Task<void> DepartmentsState::initialize() {
    // Only a dispose drops loads: a second initialize keeps those already running.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    // Added to the path as it stands, which is empty after construction or dispose(); refresh() is
    // the way to start a walked path over.
    appendStep({DepartmentMode::DepartmentShowMode, kTopLevel, QString()});
    auto loading = loadDepartments();
    co_await std::move(loading);
}

QCoro::Task<void> DepartmentsState::loadDepartments(std::optional<QString> id) {
    const auto guard = m_lifetime.guard();
    if (!guard.alive())
        co_return;
    begin();
    auto loading = m_repository.loadDepartments(id);
    const ListLoadResult<Department> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.items) {
        PropertyBatch batch;
        auto levels = m_hierarchy.value();
        // Stored under the id that was asked for, not under the current step, so a reply that
        // arrives after the user moved on still fills its own level.
        levels.insert(id.value_or(kTopLevel), *result.items);
        m_hierarchy = levels;
        setLoading(false);
        co_return;
    }
    // The retry loads the same level again, so the step it failed for does not stay empty.
    finish(result,
           people::retryWhileAlive(
               guard, this, [this, id] { return loadDepartments(id); }, "DepartmentsState::loadDepartments"));
}

QCoro::Task<void> DepartmentsState::goToDepartment(Department department) {
    if (department.hasChild) {
        // The step comes before the load, so the screen moves at once: it shows the cached level
        // if there is one, otherwise an empty list until the reply.
        appendStep({DepartmentMode::DepartmentShowMode, department.guid, department.name});
        auto loading = loadDepartments(department.guid);
        co_await std::move(loading);
        co_return;
    }
    auto showing = showAllUsersByDepartment(std::move(department));
    co_await std::move(showing);
}

QCoro::Task<void> DepartmentsState::showAllUsersByDepartment(Department department) {
    {
        PropertyBatch batch;
        // Must precede loadMoreUsers(), which would otherwise continue with the page count and
        // total of the department shown before.
        clearUsers();
        appendStep({DepartmentMode::DepartmentUserMode, department.guid, department.name});
    }
    auto loading = loadMoreUsers();
    co_await std::move(loading);
}

// On an empty path only the employees are cleared. Clearing also moves the generation, so a page
// still on its way is dropped.
void DepartmentsState::goBack() {
    PropertyBatch batch;
    auto path = m_localRoutHierarchy.value();
    if (!path.isEmpty()) {
        path.removeLast();
        m_localRoutHierarchy = path;
    }
    clearUsers();
}

QCoro::Task<void> DepartmentsState::loadMoreUsers() {
    const auto guard = m_lifetime.guard();
    if (!guard.alive())
        co_return;
    begin();
    // begin() has already raised the loading flag, so this early exit has to lower it.
    if (!canLoadMoreUsers()) {
        setLoading(false);
        co_return;
    }
    const quint64 generation = m_usersGeneration;
    // The generation tells whether a reply still fits the list, the serial whether a newer load
    // owns the loading flag. Open A (generation 1, serial 1), then B (2, 2): A's reply is dropped
    // and the flag left to B. Open A and go back (generation 2, serial still 1): the reply is
    // dropped too, but no newer load exists, so it clears the flag.
    const quint64 serial = ++m_usersLoadSerial;
    const auto page = m_usersPagesLoaded;
    const auto mode = currentMode();
    const QString parentId = mode ? mode->id : QString(QLatin1String(""));
    auto loading = m_repository.loadUsers(page, std::nullopt, std::nullopt, parentId);
    const ListLoadResult<ZanthUser> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    if (generation != m_usersGeneration) {
        // The reply belongs to a department the user has left.
        if (serial == m_usersLoadSerial)
            setLoading(false);
        co_return;
    }
    if (result.isSuccess() && result.items) {
        PropertyBatch batch;
        m_usersTotalCount = result.total;
        const QList<ZanthUser> listed = m_users.value();
        const QList<ZanthUser> grown = people::withNewUsers(listed, *result.items);
        // max keeps a late reply for an earlier page from moving the counter back.
        m_usersPagesLoaded = std::max(m_usersPagesLoaded, qint64(page) + 1);
        if (grown.size() == listed.size())
            m_usersExhausted = true;
        m_users = grown;
        setLoading(false);
        co_return;
    }
    finish(result, people::retryWhileAlive(
                       guard, this, [this] { return loadMoreUsers(); }, "DepartmentsState::loadMoreUsers"));
}

QCoro::Task<void> DepartmentsState::searchDepartments(QString text) {
    const auto guard = m_lifetime.guard();
    if (!guard.alive())
        co_return;
    {
        PropertyBatch batch;
        auto path = m_localRoutHierarchy.value();
        // True when the path holds a step other than a search. Then the old search step is
        // replaced, so typing on does not pile up steps: top, A, search "sa" becomes top, A,
        // search "sal". Otherwise the path stays as it is and only the results are stored.
        const bool walked = std::any_of(path.cbegin(), path.cend(), [](const DepartmentMode& step) {
            return step.kind != DepartmentMode::DepartmentSearchMode;
        });
        if (walked) {
            path.removeIf(
                [](const DepartmentMode& step) { return step.kind == DepartmentMode::DepartmentSearchMode; });
            path.append({DepartmentMode::DepartmentSearchMode, kSearch, text});
            m_localRoutHierarchy = path;
        }
        begin();
    }
    const quint64 serial = ++m_searchSerial;
    auto searching = m_repository.searchDepartments(text);
    const ListLoadResult<Department> result = co_await std::move(searching);
    if (!guard.alive())
        co_return;
    if (serial != m_searchSerial)
        co_return; // a later search owns the result and the loading flag
    if (result.isSuccess() && result.items) {
        PropertyBatch batch;
        auto levels = m_hierarchy.value();
        // Both searchedDepartments and, while the search step is last, departments read this key.
        levels.insert(kSearch, *result.items);
        m_hierarchy = levels;
        setLoading(false);
        co_return;
    }
    finish(result, people::retryWhileAlive(
                       guard, this, [this, text] { return searchDepartments(text); },
                       "DepartmentsState::searchDepartments"));
}

void DepartmentsState::clearSearch() {
    auto path = m_localRoutHierarchy.value();
    path.removeIf(
        [](const DepartmentMode& step) { return step.kind == DepartmentMode::DepartmentSearchMode; });
    if (!path.isEmpty()) {
        // A copy, since removeIf moves the elements of the list while the predicate still compares
        // against this id.
        const QString lastId = path.last().id;
        // Keeps an employees step only if it has the id of the last step: top, employees of X,
        // search, employees of Y ends as top, employees of Y.
        path.removeIf([&](const DepartmentMode& step) {
            return step.kind == DepartmentMode::DepartmentUserMode && step.id != lastId;
        });
    }
    m_localRoutHierarchy = path;
}

// Drops every cached level, the search results included, and returns to the top level. The
// lifetime goes on, unlike in dispose(), so the reload can start right away.
QCoro::Task<void> DepartmentsState::refresh() {
    {
        PropertyBatch batch;
        m_hierarchy = DepartmentHierarchy();
        clearUsers();
        m_localRoutHierarchy = QList<DepartmentMode>();
        appendStep({DepartmentMode::DepartmentShowMode, kTopLevel, QString()});
    }
    auto loading = loadDepartments();
    co_await std::move(loading);
}

QCoro::Task<void> DepartmentsState::dispose() {
    // Loads cut off here return without lowering the loading flag, so it is lowered below. New
    // loads return at once until initialize() restarts the lifetime.
    m_lifetime.end();
    PropertyBatch batch;
    m_localRoutHierarchy = QList<DepartmentMode>();
    m_hierarchy = DepartmentHierarchy();
    clearUsers();
    setLoading(false);
    co_return;
}

} // namespace zanth
