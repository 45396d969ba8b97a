#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {
class ContactsState;
class KitContext;
class ZanthUser;
class ZanthModals;
class ZanthRouter;
} // namespace zanth

namespace zanth::tasks {

class FilteredTasksState;
class SettingFiltersState;
class TaskProjectsState;
class TaskSmartFiltersState;
class TaskRepository;
class TasksFilterState;
class TasksState;

// What the task screens use: the kit, the app-wide stores and the router, filled by the module
// when a page is built.
struct TasksUiContext {
    KitContext* kit = nullptr;
    QPointer<ZanthModals> modals;
    ZanthRouter* router = nullptr;
    TasksState* tasks = nullptr;
    FilteredTasksState* filtered = nullptr;
    SettingFiltersState* settingFilters = nullptr;
    TaskSmartFiltersState* smartFilters = nullptr;
    TaskProjectsState* projects = nullptr;
    TasksFilterState* filterState = nullptr;
    // Null: the pickers search nobody.
    ContactsState* contacts = nullptr;
    TaskRepository* repository = nullptr;
    // The signed-in user's UPN, read when asked.
    std::function<std::optional<QString>()> currentUpn;
    // The signed-in user as stored, read when asked; a new task's first assignee.
    std::function<std::optional<ZanthUser>()> currentUser;

    std::optional<QString> upn() const { return currentUpn ? currentUpn() : std::nullopt; }
};

} // namespace zanth::tasks
