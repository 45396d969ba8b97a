/*
 * Connects the tasks feature to the application: its stores, routes, start-up and logout steps,
 * home page source and notification taps. The rows register factories that build the repository
 * and the stores on first use, and the other hooks fetch those objects from the registry when they
 * run. The callbacks hold the registry by reference, so it has to outlive them. Logout first asks
 * whether a store is ready, so that ending the session does not create one.
 */
#include "zanth_tasks/tasks_module.h"

#include "zanth_common/models/notifications/notification_payload.h"
#include "zanth_common/router/notification_taps.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_tasks/repository/task_repository.h"
#include "zanth_tasks/stores/filtered_tasks_state.h"
#include "zanth_tasks/stores/setting_filters_state.h"
#include "zanth_tasks/stores/task_projects_state.h"
#include "zanth_tasks/stores/task_smart_filters_state.h"
#include "zanth_tasks/stores/tasks_filter_state.h"
#include "zanth_tasks/stores/tasks_state.h"
#include "zanth_common/stores/contacts_state.h"

namespace zanth::tasks {

void installTasksRoutes(RouteTable& routes, ServiceRegistry& registry);

namespace {

// The lookup happens at each call, not when the function is made. A store can thus refer to
// another one without having it built first, and the caller has to expect a null pointer.
template <typename T> std::function<T*()> finder(ServiceRegistry& registry) {
    return [&registry]() -> T* { return registry.find<T>(); };
}

// A finished task for callers that must return one but have nothing to wait for.
QCoro::Task<void> doneAtOnce() {
    co_return;
}

void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<TaskRepository>([&registry] {
        // The configuration of the moment of each request: it loads after the repository is made.
        TaskRepository::ConfigSource configs = [&registry]() -> std::optional<DynamicConfig> {
            // find is used instead of get so that a request made without the state goes on with no
            // configuration.
            const auto* state = registry.find<DynamicConfigsState>();
            return state ? state->configs() : std::nullopt;
        };
        return std::make_shared<TaskRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                std::move(configs));
    });
}

void registerTasksState(ServiceRegistry& registry) {
    registry.registerLazySingleton<TasksState>([&registry] {
        // The repository and the settings are needed from the start and are resolved here, which
        // builds the repository if no other store has done so. The two other stores are passed as
        // finders and looked up when used.
        TasksState::Collaborators c;
        c.repository = &registry.get<TaskRepository>();
        c.settings = &registry.get<Settings>();
        c.filtered = finder<FilteredTasksState>(registry);
        c.settingFilters = finder<SettingFiltersState>(registry);
        return std::make_shared<TasksState>(std::move(c));
    });
}

void registerSettingFilters(ServiceRegistry& registry) {
    registry.registerLazySingleton<SettingFiltersState>([&registry] {
        return std::make_shared<SettingFiltersState>(registry.get<TaskRepository>(), registry.get<Settings>());
    });
}

void registerProjects(ServiceRegistry& registry) {
    registry.registerLazySingleton<TaskProjectsState>(
        [&registry] { return std::make_shared<TaskProjectsState>(registry.get<TaskRepository>()); });
}

void registerSmartFilters(ServiceRegistry& registry) {
    registry.registerLazySingleton<TaskSmartFiltersState>(
        [&registry] { return std::make_shared<TaskSmartFiltersState>(registry.get<TaskRepository>()); });
}

void registerTasksFilter(ServiceRegistry& registry) {
    registry.registerLazySingleton<TasksFilterState>(
        [&registry] { return std::make_shared<TasksFilterState>(finder<ContactsState>(registry)); });
}

void registerFilteredTasks(ServiceRegistry& registry) {
    registry.registerLazySingleton<FilteredTasksState>([&registry] {
        // TasksState refers to this store through a finder too, so building either one does not
        // pull in the other.
        FilteredTasksState::Collaborators c;
        c.repository = &registry.get<TaskRepository>();
        c.settingFilters = finder<SettingFiltersState>(registry);
        c.smartFilters = finder<TaskSmartFiltersState>(registry);
        return std::make_shared<FilteredTasksState>(std::move(c));
    });
}

// The home page's tasks in work, from the tasks store made at first use.
class HomeTasks final : public HomeTasksSource {
public:
    // Keeps the registry rather than the store, so making this source does not yet build
    // TasksState; the first call through state() does.
    explicit HomeTasks(ServiceRegistry& registry) : m_registry(registry) {}

    QCoro::Task<void> initialize(bool showPreload) override { return state().initialize(showPreload); }
    QCoro::Task<void> loadActualTasks() override { return state().loadActualTasks(); }
    QBindable<bool> bindableLoading() override { return state().bindableTasksListLoading(); }
    QString loadingError() const override { return state().taskLoadingError(); }

private:
    TasksState& state() const { return m_registry.get<TasksState>(); }
    ServiceRegistry& m_registry;
};

} // namespace

// The names label the rows, and the functions only register factories. Their order therefore does
// not decide the order of construction, which follows from who asks first.
std::vector<RegistryRow> TasksModule::rows(const ModuleContext&) const {
    return {
        {"TaskRepository", registerRepository},
        {"TasksState", registerTasksState},
        {"SettingFiltersState", registerSettingFilters},
        {"TasksFilterState", registerTasksFilter},
        {"TaskProjectsState", registerProjects},
        {"TaskSmartFiltersState", registerSmartFilters},
        {"FilteredTasksState", registerFilteredTasks},
    };
}

void TasksModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    installTasksRoutes(routes, registry);
}

void TasksModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    // The stores that load on demand end only when they were started.
    steps.disposeInitializedStates = [previous = steps.disposeInitializedStates, &registry] {
        // isReady comes before get, because get on a lazy singleton would build the store just to
        // dispose of it. isInitialized then skips a store that was built but not started.
        if (registry.isReady<TasksFilterState>()) {
            auto* state = &registry.get<TasksFilterState>();
            // The step is a plain function and cannot await, so dispose is handed to spawn
            // together with the store it belongs to and a name.
            if (state->isInitialized())
                spawn(state, state->dispose(), "TasksFilterState::dispose");
        }
        if (registry.isReady<SettingFiltersState>()) {
            auto* state = &registry.get<SettingFiltersState>();
            if (state->isInitialized())
                spawn(state, state->dispose(), "SettingFiltersState::dispose");
        }
        if (registry.isReady<TaskSmartFiltersState>()) {
            auto* state = &registry.get<TaskSmartFiltersState>();
            if (state->isInitialized())
                spawn(state, state->dispose(), "TaskSmartFiltersState::dispose");
        }
        if (registry.isReady<TaskProjectsState>()) {
            auto* state = &registry.get<TaskProjectsState>();
            if (state->isInitialized())
                spawn(state, state->dispose(), "TaskProjectsState::dispose");
        }
        // The step may have been empty before this module added its own, and calling an empty
        // std::function throws.
        if (previous)
            previous();
    };
    // Unlike the stores above, this one returns its task, so the caller can wait for the end of
    // dispose. The lambda is no coroutine itself; it passes on the task of dispose or an already
    // finished one, and no coroutine frame depends on its captures.
    steps.disposeStoreEnds.emplace_back(QStringLiteral("TasksState"), [&registry]() -> QCoro::Task<void> {
        if (!registry.isReady<TasksState>())
            return doneAtOnce();
        return registry.get<TasksState>().dispose();
    });
}

void TasksModule::addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const {
    // Stored under the store's name, so a second entry of that name would replace this one.
    // Running the step builds TasksState if it does not exist yet.
    steps.otherStates[QStringLiteral("TasksState")] = [&registry] {
        return registry.get<TasksState>().initialize();
    };
}

void TasksModule::addSources(FeatureSources& sources, ServiceRegistry& registry) const {
    // The home page gets the feature through the HomeTasksSource interface and needs no knowledge
    // of TasksState.
    sources.tasks = std::make_shared<HomeTasks>(registry);
}

void TasksModule::addNotificationTaps(NotificationTaps& taps, ServiceRegistry& registry) const {
    taps.add(AppEntryType::tasks, [&registry](const NotificationPayload& tap) {
        ZanthRouter& router = registry.get<ZanthRouter>();
        bool isNumber = false;
        // toLongLong sets isNumber to false for text that is no whole number, and without an entry
        // id it keeps its initial false. So "42" opens task 42, while "abc" or no id opens the
        // page of all tasks. The flag is tested instead of the id because 0 is also the result of
        // a failed conversion.
        const qlonglong id = tap.entryId ? tap.entryId->toLongLong(&isNumber) : 0;
        if (isNumber)
            nav::goToTaskDetail(router, id, true);
        else
            nav::goToAllTasksPage(router, true);
    });
}

} // namespace zanth::tasks
