/*
 * Opens the task pages by route name, turning typed arguments into path, query and extra values.
 * Task editing returns the push to the caller, who can await its result; the other two hand it to
 * startPush() and return at once.
 */
#include "zanth_tasks/router/tasks_navigation.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth::tasks {

namespace {

// The push task is moved into the spawned lambda, which awaits it and drops its result.
void startPush(ZanthRouter& router, const QString& name, const QMap<QString, QString>& path,
               const QMap<QString, QString>& query = {}, const QVariant& extra = {}) {
    auto pushing = router.pushNamed(name, path, query, extra);
    spawn(
        &router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
        "a tasks navigation push");
}

} // namespace

QVariant taskFilterExtra(TaskFilterPtr filter) {
    return filter ? QVariant::fromValue(filter) : QVariant();
}

// Reverses taskFilterExtra(). The type must match exactly, so an empty variant, made from a null
// filter, or one of another type gives null.
TaskFilterPtr taskFilterOfExtra(const QVariant& extra) {
    if (extra.metaType() != QMetaType::fromType<TaskFilterPtr>())
        return nullptr;
    return extra.value<TaskFilterPtr>();
}

QCoro::Task<QVariant> goToTaskEditing(ZanthRouter& router, std::int64_t id) {
    return router.pushNamed(QStringLiteral("task_edit_detail_edit"), {{QStringLiteral("id"), QString::number(id)}});
}

void goToTasksFilterResult(ZanthRouter& router, TaskFilterPtr filter, const std::optional<QString>& id,
                           const std::optional<QString>& name) {
    // An absent name or id is left out of the query instead of being sent as an empty value.
    QMap<QString, QString> query;
    if (name)
        query.insert(QStringLiteral("name"), *name);
    if (id)
        query.insert(QStringLiteral("id"), *id);
    startPush(router, QStringLiteral("tasks_filter_result"), {}, query, taskFilterExtra(std::move(filter)));
}

void goToSmartFilterPage(ZanthRouter& router, const std::optional<QString>& smartFilterId) {
    if (smartFilterId)
        startPush(router, QStringLiteral("smart_filter_edit_page"), {{QStringLiteral("id"), *smartFilterId}});
    else
        startPush(router, QStringLiteral("smart_filter_create_page"), {});
}

} // namespace zanth::tasks
