/*
 * Connects the named task routes of the route table to the widgets that show them.
 * installTasksRoutes() stores one builder for a route name; a builder runs later with the
 * RouterState and turns its path id, query or extra into constructor arguments. The pages get
 * their stores through a TasksUiContext collected from the service registry at that moment, so
 * they work on the same shared stores. The builders hold the registry by reference, so it has to
 * outlive the route table.
 */
#include "zanth_common/router/page_content.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/router/redirects.h"
#include "zanth_tasks/pages/smart_filter_page.h"
#include "zanth_tasks/pages/task_creation_detail.h"
#include "zanth_tasks/pages/task_detail_page.h"
#include "zanth_tasks/pages/tasks_filter_page.h"
#include "zanth_tasks/pages/tasks_filter_result.h"
#include "zanth_tasks/pages/tasks_page.h"
#include "zanth_tasks/pages/tasks_smart_filters.h"
#include "zanth_tasks/repository/task_repository.h"
#include "zanth_tasks/router/tasks_navigation.h"
#include "zanth_tasks/stores/filtered_tasks_state.h"
#include "zanth_tasks/stores/setting_filters_state.h"
#include "zanth_tasks/stores/task_projects_state.h"
#include "zanth_tasks/stores/task_smart_filters_state.h"
#include "zanth_tasks/stores/tasks_filter_state.h"
#include "zanth_tasks/stores/tasks_state.h"

#include <QUrl>

namespace zanth::tasks {

// get() gives a reference, so what it fetches has to be registered before a page is built. find()
// gives a pointer that can be null, which is why the lambdas below test settings and why pages
// have to test router, modals and contacts before using them.
TasksUiContext tasksUiContext(ServiceRegistry& registry) {
    TasksUiContext c;
    c.kit = &registry.get<KitContext>();
    c.modals = registry.find<ZanthModals>();
    c.router = registry.find<ZanthRouter>();
    c.tasks = &registry.get<TasksState>();
    c.filtered = &registry.get<FilteredTasksState>();
    c.settingFilters = &registry.get<SettingFiltersState>();
    c.smartFilters = &registry.get<TaskSmartFiltersState>();
    c.projects = &registry.get<TaskProjectsState>();
    c.filterState = &registry.get<TasksFilterState>();
    c.contacts = registry.find<ContactsState>();
    Settings* settings = registry.find<Settings>();
    c.repository = registry.find<TaskRepository>();
    // The user is asked for at each call instead of being stored in the context, so a page that
    // stays open does not keep an old answer. The lambda holds a plain pointer, so Settings has to
    // outlive the context and its copies.
    c.currentUser = [settings]() -> std::optional<ZanthUser> {
        return settings ? settings->zanthUser() : std::nullopt;
    };
    c.currentUpn = [settings]() -> std::optional<QString> {
        if (!settings)
            return std::nullopt;
        const std::optional<ZanthUser> me = settings->zanthUser();
        // Two cases end in nullopt here: nobody is signed in, or the user has no upn.
        return me ? me->upn : std::nullopt;
    };
    return c;
}

namespace {

// Keeps a missing key apart from an empty one: "?name=" gives an empty string, while a query
// without name gives nullopt.
std::optional<QString> queryValue(const RouterState& state, const QString& key) {
    if (!state.queryParameters.contains(key))
        return std::nullopt;
    return state.queryParameters.value(key);
}

// The whole text has to be a number: "42" gives 42, while "abc", an empty value or a number too
// large for 64 bits gives 0. The edit route passes that 0 on as a task id, so the page still opens
// in edit mode.
std::int64_t idParameter(const RouterState& state) {
    bool ok = false;
    const qlonglong id = state.pathParameter(QStringLiteral("id")).toLongLong(&ok);
    return ok ? id : 0;
}

} // namespace

// The builders return widgets without a parent, so whoever calls a builder has to take ownership
// of the result.
void installTasksRoutes(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(QStringLiteral("tasks_page"), [&registry](const RouterState&) -> QWidget* {
        return new TasksPage(tasksUiContext(registry));
    });
    routes.setBuilder(QStringLiteral("task_detail"), [&registry](const RouterState& state) -> QWidget* {
        return new TaskDetailPage(tasksUiContext(registry), idParameter(state));
    });
    // The page gets three possible sources for its list: a name, an id and a filter from the
    // extra. The redirect at the end of this function tests the same three, so keep both places in
    // step.
    routes.setBuilder(QStringLiteral("tasks_filter_result"), [&registry](const RouterState& state) -> QWidget* {
        return new TasksFilterResult(tasksUiContext(registry), queryValue(state, QStringLiteral("name")),
                                     queryValue(state, QStringLiteral("id")), taskFilterOfExtra(state.extra));
    });
    routes.setBuilder(QStringLiteral("task_create_detail"), [&registry](const RouterState& state) -> QWidget* {
        nav::TaskCreationDetailExtra extra;
        // The extra is read only when it holds exactly this type. Otherwise the
        // default-constructed one is used, so the route also opens with no extra or a foreign one.
        if (state.extra.metaType() == QMetaType::fromType<nav::TaskCreationDetailExtra>())
            extra = state.extra.value<nav::TaskCreationDetailExtra>();
        return new TaskCreationDetail(tasksUiContext(registry), extra.assignee, extra.description);
    });
    // The same widget as for creation: the task id in the last argument is what switches it to
    // edit mode, and the two presets stay empty.
    routes.setBuilder(QStringLiteral("task_edit_detail_edit"), [&registry](const RouterState& state) -> QWidget* {
        return new TaskCreationDetail(tasksUiContext(registry), std::nullopt, std::nullopt, idParameter(state));
    });
    routes.setBuilder(QStringLiteral("smart_filter_create_page"), [&registry](const RouterState&) -> QWidget* {
        return new SmartFilterPage(tasksUiContext(registry));
    });
    routes.setBuilder(QStringLiteral("smart_filter_edit_page"), [&registry](const RouterState& state) -> QWidget* {
        // Unlike task ids, a smart filter id is passed on as text and is not parsed.
        return new SmartFilterPage(tasksUiContext(registry), state.pathParameter(QStringLiteral("id")));
    });
    routes.setBuilder(QStringLiteral("tasks_smart_filters"), [&registry](const RouterState&) -> QWidget* {
        auto* panel = new TasksSmartFilters(tasksUiContext(registry));
        return new ZanthPopupPageContent(ZanthRouteSettings{QStringLiteral("tasks_smart_filters")}, panel, true);
    });
    routes.setBuilder(QStringLiteral("tasks_filter_page"), [&registry](const RouterState&) -> QWidget* {
        auto* page = new TasksFilterPage(tasksUiContext(registry));
        auto* content = new ZanthPopupPageContent(ZanthRouteSettings{QStringLiteral("tasks_filter_page")}, page, false, 0.9);
        content->setBarrierDismissible(false);
        return content;
    });
    // A result location with nothing to show goes up to the tasks page.
    if (const int index = routes.indexOf(QStringLiteral("tasks_filter_result")); index >= 0) {
        // nullopt lets the route open as asked; a string sends the router to that location
        // instead.
        routes.at(index).redirect = [](const RouterState& state) -> std::optional<QString> {
            if (taskFilterOfExtra(state.extra) || state.queryParameters.contains(QStringLiteral("name")) ||
                state.queryParameters.contains(QStringLiteral("id")))
                return std::nullopt;
            // Only the last segment is dropped: "/a/b" and "/a/b/" both give "/a", because empty
            // parts are skipped. A path with one segment or none gives "/". The query is not
            // carried over.
            QStringList segments = state.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            if (!segments.isEmpty())
                segments.removeLast();
            return QLatin1Char('/') + segments.join(QLatin1Char('/'));
        };
    }
}

} // namespace zanth::tasks
