#pragma once

#include "zanth_common/models/dynamic_config.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/services/network/http_types.h"
#include "zanth_tasks/models/task.h"
#include "zanth_tasks/models/task_filter.h"

#include <QCoroTask>

#include <functional>
#include <optional>

namespace zanth {
class ApiClient;
class UserErrors;
} // namespace zanth

namespace zanth::tasks {

// The one client of the task service; no state of its own. Every operation ends in a load result
// and never throws.
class TaskRepository {
public:
    // The remote configuration at the moment of a request; none before the first load.
    using ConfigSource = std::function<std::optional<DynamicConfig>()>;

    // Both must outlive the repository and its loads.
    TaskRepository(ApiClient& api, const UserErrors& userErrors, ConfigSource configs = {});

    // The back end's address, read anew for every request, and the service's path.
    QString baseUrl() const;
    // "App-Id" and "System-Id" of the "x-matrix" application; empty texts without one.
    HeaderList serviceHeaders() const;

    QCoro::Task<ListLoadResult<TaskPtr>> searchTasks(TaskFilterPtr filter, int limit = 100);
    QCoro::Task<LoadResult<TaskPtr>> loadTask(std::int64_t id);
    QCoro::Task<LoadResult<TaskPtr>> createTask(TaskPtr task);
    QCoro::Task<LoadResult<bool>> editTask(TaskPtr task, std::optional<QDateTime> deadline = std::nullopt);
    QCoro::Task<ListLoadResult<TaskFilterCountPtr>> loadSmartFilters();
    QCoro::Task<ListLoadResult<TaskProject>> getProjects();
    QCoro::Task<LoadResult<bool>> deleteSmartFilter(QString id);
    QCoro::Task<LoadResult<TaskFilterCountPtr>> createSmartFilter(TaskFilterPtr filter);
    QCoro::Task<LoadResult<bool>> editSmartFilter(TaskFilterPtr filter);
    QCoro::Task<ListLoadResult<FilterCount>> fetchTaskFiltersCount(QList<TaskFilterPtr> filters);
    QCoro::Task<ListLoadResult<TaskPtr>> searchBySmartFilter(QString id);
    QCoro::Task<LoadResult<bool>> delegateToUser(std::int64_t id, QString upn);
    // The reply's task, which may be absent.
    QCoro::Task<LoadResult<TaskPtr>> returnTaskToWork(std::int64_t id);
    QCoro::Task<LoadResult<TaskPtr>> executeTask(std::int64_t id, std::optional<QString> report);
    QCoro::Task<LoadResult<bool>> deleteTask(std::int64_t id);

private:
    QCoro::Task<HttpReply> invokeApiGet(QString path) const;
    QCoro::Task<HttpReply> invokeApiPost(QString path, std::optional<boost::json::value> data) const;
    QCoro::Task<HttpReply> invokeApiDelete(QString path) const;
    // With the content type set: the calls whose body the service reads as JSON by its header.
    QCoro::Task<HttpReply> postJson(QString path, boost::json::value data) const;
    QCoro::Task<HttpReply> postText(QString path, QString text) const;

    ApiClient* m_api;
    const UserErrors* m_userErrors;
    ConfigSource m_configs;
};

} // namespace zanth::tasks
