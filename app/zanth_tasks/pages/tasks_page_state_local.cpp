/*
 * Supplies the menu's rows and decides when the stores behind them load. initialize loads what has
 * not been loaded yet and then starts listening to the router; from then on each page change that
 * ends on the tasks page runs a background refresh. listItems and isEmpty keep no copy of their
 * own but read the stores at each call, so the page calls them again after a change.
 */
#include "zanth_tasks/pages/tasks_page_state_local.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_tasks/stores/setting_filters_state.h"
#include "zanth_tasks/stores/task_projects_state.h"
#include "zanth_tasks/stores/task_smart_filters_state.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QUrl>

namespace zanth::tasks {

TasksPageStateLocal::TasksPageStateLocal(TasksUiContext context, QObject* parent)
    : QObject(parent), m_c(std::move(context)) {
    reserveBindingStorage(this, m_isInitialized);
}

TasksPageStateLocal::~TasksPageStateLocal() {
    dispose();
}

// Smart filters that are still loading count as content, because listItems then returns
// placeholders for them.
bool TasksPageStateLocal::isEmpty() const {
    if (m_c.settingFilters->hasSections())
        return false;
    if (!m_c.smartFilters->allFilters().isEmpty())
        return false;
    return !m_c.smartFilters->isLoading();
}

QList<TaskFilterListItem> TasksPageStateLocal::listItems() const {
    QList<TaskFilterListItem> items;
    // One flag covers the counts of all standard entries, so they turn from skeletons into numbers
    // together.
    const bool countsLoading = m_c.settingFilters->isLoadingGeneralCounts();
    for (const TaskSettingDataPtr& entry : m_c.settingFilters->listSections()) {
        const TaskFilterCountPtr count = entry->taskFilterCount();
        items.append({entry->title, count, entry->icon, countsLoading, count ? count->taskCount() : 0, false});
    }
    if (m_c.smartFilters->isLoading()) {
        // Placeholders take the place of the smart filters during any load, even if older ones are
        // held: two standard entries give a list of 2 + 3 = 5 items.
        for (int i = 0; i < 3; ++i)
            items.append({QString(), std::make_shared<TaskFilterCount>(std::make_shared<TaskFilter>(), 0), std::nullopt,
                          true, 0, true});
        return items;
    }
    for (const TaskFilterCountPtr& entry : m_c.smartFilters->allFilters()) {
        // A null entry or one without a filter still gives a row, with an empty title; a null
        // entry counts as 0.
        const TaskFilterPtr filter = entry ? entry->filter() : nullptr;
        const QString title = filter ? filter->title().value_or(QString()) : QString();
        items.append({title, entry, std::nullopt, false, entry ? entry->taskCount() : 0, false});
    }
    return items;
}

QCoro::Task<void> TasksPageStateLocal::initialize() {
    // Started but not awaited, like the projects below: the page's bindings pick up the smart
    // filters when they arrive, and only the setting filters hold up the rest of this method.
    if (!m_c.smartFilters->isInitialized())
        spawn(m_c.smartFilters, m_c.smartFilters->initialize(), "TaskSmartFiltersState::initialize");
    if (!m_c.projects->isInitialized())
        spawn(m_c.projects, m_c.projects->initialize(), "TaskProjectsState::initialize");
    // The page may be closed before the counts come: nothing of it is touched after that.
    const Lifetime::Guard guard = m_lifetime.guard();
    if (m_c.settingFilters->isInitialized()) {
        auto refreshing = m_c.settingFilters->refresh();
        co_await std::move(refreshing);
    } else {
        auto initializing = m_c.settingFilters->initialize();
        co_await std::move(initializing);
    }
    if (!guard.alive())
        co_return;
    // Connected only after the first load, so page changes during it do not start a second refresh
    // on top.
    if (m_c.router)
        m_routerListener = connect(m_c.router, &ZanthRouter::pagesChanged, this, [this] { routerChanged(); });
    m_isInitialized = true;
}

void TasksPageStateLocal::routerChanged() {
    // Only the paths are compared, so a query or fragment in the location does not matter. The
    // router is not null here, as this slot is connected only when there is one.
    const QString here = QUrl(m_c.router->location()).path();
    const QString page = QUrl(m_c.router->namedLocation(QStringLiteral("tasks_page"))).path();
    if (here != page)
        return;
    ++m_backgroundRefreshes;
    spawn(this, refresh(true), "TasksPageStateLocal::refresh");
}

// Starts the three refreshes side by side and ends without awaiting them, so a slow store does not
// hold back the others. Awaiting this task tells a caller only that they have begun.
QCoro::Task<void> TasksPageStateLocal::refresh(bool background) {
    spawn(m_c.projects, m_c.projects->refresh(background), "TaskProjectsState::refresh");
    spawn(m_c.smartFilters, m_c.smartFilters->refresh(background), "TaskSmartFiltersState::refresh");
    spawn(m_c.settingFilters, m_c.settingFilters->refresh(background), "SettingFiltersState::refresh");
    co_return;
}

void TasksPageStateLocal::dispose() {
    // May run twice, from the page's destructor and from this object's own, or before initialize
    // has connected anything; disconnecting a dead or empty connection has no effect.
    disconnect(m_routerListener);
}

} // namespace zanth::tasks
