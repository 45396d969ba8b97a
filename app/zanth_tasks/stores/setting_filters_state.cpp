/*
 * Builds the four standard filters for the current user, keeps them as shared entries and fills in
 * their task counts. The accessors go through entries(), which builds the list on first use and
 * again when the user's UPN changes. loadCountsGeneralFilters sends the filters to the repository
 * and writes the returned counts into those entries. Visibility comes from the preferences when an
 * entry is built, and its switch writes back there.
 */
#include "zanth_tasks/stores/setting_filters_state.h"

#include "zanth_common/services/settings/settings.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_tasks/repository/task_repository.h"
#include "zanth_tasks/stores/task_failures.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth::tasks {

namespace {

enum class Entry { all, today, assignedByMe, completed };

// Joins the title, icon and preference switch of one entry with the filter it runs. The user is
// copied in at this point, so an entry does not follow a later change of user and has to be
// rebuilt.
TaskSettingDataPtr makeEntry(Entry entry, Settings& settings) {
    const std::optional<ZanthUser> stored = settings.zanthUser();
    // Null when no user is stored; the filter is then built without a person as assignee or
    // author.
    const UserPtr me = stored ? std::make_shared<const ZanthUser>(*stored) : nullptr;
    auto filter = std::make_shared<TaskFilter>();
    // The switch callbacks keep this pointer, so the settings must outlive the entries.
    Settings* prefs = &settings;
    QString icon;
    QString title;
    bool enabled = true;
    std::function<void(bool)> onChanged;
    switch (entry) {
    case Entry::all:
        icon = QStringLiteral("packages/zanth_common/assets/images/menu/all.png");
        title = QStringLiteral("Мои задачи");
        enabled = settings.showFilterAll();
        onChanged = [prefs](bool value) { prefs->setShowFilterAll(value); };
        filter->setUriParam(QStringLiteral("all"));
        filter->setTitle(QStringLiteral("all tasks"));
        filter->setOpen(true);
        filter->setAssignee(me);
        break;
    case Entry::today:
        icon = QStringLiteral("packages/zanth_common/assets/images/menu/deadline.png");
        title = QStringLiteral("Истекает срок");
        enabled = settings.showFilterToday();
        onChanged = [prefs](bool value) { prefs->setShowFilterToday(value); };
        filter->setUriParam(QStringLiteral("today"));
        filter->setTitle(QStringLiteral("deadline"));
        filter->setToday(true);
        filter->setDeadline(true);
        filter->setOpen(true);
        filter->setExecutionPlanEndRange(true);
        filter->setAssignee(me);
        break;
    case Entry::assignedByMe:
        icon = QStringLiteral("packages/zanth_common/assets/images/menu/man.png");
        title = QStringLiteral("Назначил я");
        enabled = settings.showFilterAssignedByMe();
        onChanged = [prefs](bool value) { prefs->setShowFilterAssignedByMe(value); };
        filter->setUriParam(QStringLiteral("assigned-by-me"));
        filter->setTitle(QStringLiteral("assignedByMe"));
        filter->setOpen(true);
        filter->setAuthor(me);
        break;
    case Entry::completed:
        icon = QStringLiteral("packages/zanth_common/assets/images/menu/star.png");
        title = QStringLiteral("Завершенные");
        enabled = settings.showFilterCompleted();
        onChanged = [prefs](bool value) { prefs->setShowFilterCompleted(value); };
        filter->setUriParam(QStringLiteral("completed"));
        filter->setTitle(QStringLiteral("completed"));
        filter->setCompleted(true);
        filter->setAssignee(me);
        filter->setAuthor(me);
        break;
    }
    // Matters for the completed entry, the one that sets both assignee and author: a task matches
    // when the user is either of them, not necessarily both.
    filter->searchUserCondition = Condition::OR;
    // The count is 0 until a load writes the real one.
    return std::make_shared<TaskSettingData>(std::move(icon), std::move(title), std::move(onChanged),
                                             std::make_shared<TaskFilterCount>(filter, 0), enabled);
}

} // namespace

SettingFiltersState::SettingFiltersState(TaskRepository& repository, Settings& settings, QObject* parent)
    : QObject(parent), m_repository(repository), m_settings(settings) {
    reserveBindingStorage(this, m_isInitialized, m_isLoadingGeneralCounts);
}

// Rebuilds when the list is empty or the UPN differs from the one it was built for; otherwise the
// same objects are returned, with their counts. With no user both UPNs are empty and compare
// equal, so the list is kept then too.
const QList<TaskSettingDataPtr>& SettingFiltersState::entries() {
    const std::optional<ZanthUser> me = m_settings.zanthUser();
    const std::optional<QString> upn = me ? me->upn : std::nullopt;
    if (m_entries.isEmpty() || upn != m_entriesUpn) {
        // The accessors below pick entries by position, 0 to 3, so this order and theirs must
        // change together.
        m_entries = {makeEntry(Entry::all, m_settings), makeEntry(Entry::today, m_settings),
                     makeEntry(Entry::assignedByMe, m_settings), makeEntry(Entry::completed, m_settings)};
        m_entriesUpn = upn;
    }
    return m_entries;
}

TaskSettingDataPtr SettingFiltersState::showFilterAll() {
    return entries().at(0);
}
TaskSettingDataPtr SettingFiltersState::showFilterToday() {
    return entries().at(1);
}
TaskSettingDataPtr SettingFiltersState::showFilterAssignedByMe() {
    return entries().at(2);
}
TaskSettingDataPtr SettingFiltersState::showFilterCompleted() {
    return entries().at(3);
}

// The list is a copy but its pointers are shared: a count loaded later shows up in the entries a
// caller already holds.
QList<TaskSettingDataPtr> SettingFiltersState::allList() {
    return entries();
}

// Entries switched off are left out here, yet they are still counted by loadCountsGeneralFilters.
QList<TaskSettingDataPtr> SettingFiltersState::listSections() {
    QList<TaskSettingDataPtr> shown;
    for (const TaskSettingDataPtr& entry : entries()) {
        if (entry->isEnabled())
            shown.append(entry);
    }
    return shown;
}

std::optional<QString> SettingFiltersState::titleByName(const std::optional<QString>& name) {
    if (!name)
        return std::nullopt;
    for (const TaskSettingDataPtr& entry : entries()) {
        // Compares the route name but returns the entry's own title, not the filter's: "today"
        // gives "Истекает срок", not "deadline".
        if (entry->taskFilterCount()->filter()->uriParam() == name)
            return entry->title;
    }
    return std::nullopt;
}

// A failed count is reported inside the load, which still completes normally, so the store becomes
// initialized in that case too.
QCoro::Task<void> SettingFiltersState::initialize() {
    const auto guard = beginAction(m_lifetime);
    auto loading = loadCountsGeneralFilters();
    co_await std::move(loading);
    if (guard.alive())
        m_isInitialized = true;
}

QCoro::Task<void> SettingFiltersState::dispose() {
    // Ended first, so that a count still under way cannot write after the reset. Clearing the
    // entries makes the next access read the preferences again.
    m_lifetime.end();
    m_isInitialized = false;
    m_isLoadingGeneralCounts = false;
    m_entries.clear();
    co_return;
}

// A background load leaves the loading flag as it is, both before and after the request.
QCoro::Task<void> SettingFiltersState::loadCountsGeneralFilters(bool background) {
    const auto guard = beginAction(m_lifetime);
    if (!background)
        m_isLoadingGeneralCounts = true;
    QList<TaskFilterPtr> filters;
    for (const TaskSettingDataPtr& entry : entries())
        filters.append(entry->taskFilterCount()->filter());
    auto counting = m_repository.fetchTaskFiltersCount(filters);
    const ListLoadResult<FilterCount> result = co_await std::move(counting);
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        for (const FilterCount& count : result.items.value_or(QList<FilterCount>())) {
            for (const TaskSettingDataPtr& entry : entries()) {
                // Matched by name, not position, so the reply may come in another order. Unknown
                // names are ignored, and an entry missing from the reply keeps its former count.
                if (entry->taskFilterCount()->filter()->countName() == count.name)
                    entry->taskFilterCount()->setTaskCount(count.taskCount());
            }
        }
    } else {
        // The retry uses the default argument, so it raises the loading flag even when the failed
        // load ran in the background.
        reportLoadFailure(this, result, [this] { return loadCountsGeneralFilters(); },
                          "SettingFiltersState::loadCountsGeneralFilters");
    }
    if (!background)
        m_isLoadingGeneralCounts = false;
}

QCoro::Task<void> SettingFiltersState::refresh(bool background) {
    return loadCountsGeneralFilters(background);
}

} // namespace zanth::tasks
