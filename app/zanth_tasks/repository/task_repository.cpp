/*
 * Turns each task operation into a request to the task service and its reply into a load result.
 * An operation copies the repository, prepares the path or body from its arguments, and hands
 * loadResult() or loadListResult() an error text, a reply parser, a lambda that sends the request,
 * a converter and a description. The lambdas go through the private request helpers, which put
 * baseUrl() before the path and add the service headers when the request is made. The state is two
 * borrowed pointers and the configuration source, so a copy reaches the same client as the
 * original.
 */
#include "zanth_tasks/repository/task_repository.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"

#include <QUrl>

namespace zanth::tasks {

namespace {

const QString kServicePath = QStringLiteral("/x-matrix/rest-api");

// An identifier as one path segment, whatever it holds.
QString segment(const QString& id) {
    // Percent encoding leaves plain ASCII, so fromLatin1() loses nothing. A slash is encoded too:
    // "a/b" becomes "a%2Fb" and stays one segment instead of splitting the path.
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString segment(std::int64_t id) {
    return QString::number(id);
}

// Wraps the static R::fromJson() as the parser the runners take. It gets a pointer to the JSON
// value and passes it on unchecked, so R::fromJson() is the place that deals with a null one.
template <typename R> std::function<R(const boost::json::value*)> reader() {
    return [](const boost::json::value* json) { return R::fromJson(json); };
}

// For operations whose caller needs to know just that they worked: the parsed reply is dropped and
// the result is a plain true.
template <typename T> std::function<LoadResult<bool>(const T&)> toTrue() {
    return [](const T&) { return LoadResult<bool>::success(true); };
}

// Unpacks a list reply. With paging, the reply's total, page and limit travel with the items, so R
// must have those fields, and it must have them without paging too, since both branches are
// compiled.
template <typename T, typename R> std::function<ListLoadResult<T>(const R&)> items(bool withPaging) {
    return [withPaging](const R& response) {
        if (!withPaging)
            return ListLoadResult<T>::success(response.data);
        return ListLoadResult<T>::success(response.data, response.total, response.page, response.limit);
    };
}

// Copies the task as it came, so a reply without one gives a result whose data is null. Callers
// have to check the data before using it.
LoadResult<TaskPtr> replyTask(const TaskResponse& response) {
    LoadResult<TaskPtr> result;
    result.data = response.data;
    return result;
}

} // namespace

// The client and the error texts are kept as pointers and not owned. Copies made by the operations
// share them, which is why both must outlive every running load and not just this object.
TaskRepository::TaskRepository(ApiClient& api, const UserErrors& userErrors, ConfigSource configs)
    : m_api(&api), m_userErrors(&userErrors), m_configs(std::move(configs)) {}

QString TaskRepository::baseUrl() const {
    return m_api->backendUrl() + kServicePath;
}

HeaderList TaskRepository::serviceHeaders() const {
    // Empty, not null: a null value would drop the header from the request.
    QString appId = QStringLiteral("");
    QString systemId = QStringLiteral("");
    if (m_configs) {
        if (const auto config = m_configs()) {
            if (const auto& app = config->mobile().apps.xMatrix) {
                // Appended, not assigned: adding a null string to an empty one leaves it empty and
                // not null, so the header stays in the request even when the configuration holds
                // no value.
                appId += app->appId;
                systemId += app->systemId;
            }
        }
    }
    return {{QStringLiteral("App-Id"), appId}, {QStringLiteral("System-Id"), systemId}};
}

QCoro::Task<HttpReply> TaskRepository::invokeApiGet(QString path) const {
    RequestOptions options;
    options.headers = serviceHeaders();
    return m_api->get(baseUrl() + path, std::move(options), QueryParameters());
}

// With nullopt the request carries no body, as returnTaskToWork() uses it. This helper sets no
// content type itself; postJson() is the variant that does.
QCoro::Task<HttpReply> TaskRepository::invokeApiPost(QString path, std::optional<boost::json::value> data) const {
    RequestOptions options;
    options.headers = serviceHeaders();
    return m_api->post(baseUrl() + path, std::move(data), std::move(options));
}

QCoro::Task<HttpReply> TaskRepository::invokeApiDelete(QString path) const {
    RequestOptions options;
    options.headers = serviceHeaders();
    return m_api->del(baseUrl() + path, std::nullopt, std::move(options));
}

QCoro::Task<HttpReply> TaskRepository::postJson(QString path, boost::json::value data) const {
    RequestOptions options;
    options.headers = serviceHeaders();
    headers::set(options.headers, QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    return m_api->post(baseUrl() + path, std::move(data), std::move(options));
}

// Builds the request by hand, because post() takes a JSON value and a string passed that way would
// be written with quotes. The raw field takes the UTF-8 bytes as they are.
QCoro::Task<HttpReply> TaskRepository::postText(QString path, QString text) const {
    HttpRequest request;
    request.method = QByteArrayLiteral("POST");
    request.url = baseUrl() + path;
    request.headers = serviceHeaders();
    // The service takes the bare text under the JSON type: no quotes, no object around it.
    headers::set(request.headers, QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    request.raw = text.toUtf8();
    return m_api->send(std::move(request), QStringLiteral("POST: "));
}

// Each operation returns the runner's task instead of awaiting it: lambdas inside a co_await
// operand are destroyed twice by g++ 12. The request lambdas hold a copy of the repository, so a
// load outlives nothing it needs.

QCoro::Task<ListLoadResult<TaskPtr>> TaskRepository::searchTasks(TaskFilterPtr filter, int limit) {
    const TaskRepository copy = *this;
    // The filter is turned into JSON here, before the load runs, so later changes to it don't
    // affect this search. It must not be null. Pages count from 0, and one call asks for the first
    // page of at most limit tasks.
    boost::json::object body{{"data", filter->toJsonQuery()}, {"page", 0}, {"limit", limit}};
    return loadListResult<TaskPtr, TasksResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить задачи"), reader<TasksResponse>(),
        [copy, body = std::move(body)] { return copy.invokeApiPost(QStringLiteral("/task/page-search"), body); },
        items<TaskPtr, TasksResponse>(true), QStringLiteral("Поиск задач по заданным параметрам"));
}

QCoro::Task<LoadResult<TaskPtr>> TaskRepository::loadTask(std::int64_t id) {
    const TaskRepository copy = *this;
    return loadResult<TaskPtr, TaskResponse>(
        *m_userErrors, QStringLiteral("Не удалось получить детальную информацию по задаче"),
        reader<TaskResponse>(),
        [copy, id] { return copy.invokeApiGet(QStringLiteral("/task/get/") + segment(id)); }, &replyTask,
        QStringLiteral("Получение детальной информации по задаче"),
        [](const TaskResponse& response) -> std::optional<bool> { return response.success && response.data; });
}

QCoro::Task<LoadResult<TaskPtr>> TaskRepository::createTask(TaskPtr task) {
    const TaskRepository copy = *this;
    boost::json::object body = task->toJsonQuery();
    return loadResult<TaskPtr, TaskResponse>(
        *m_userErrors, QStringLiteral("Не удалось создать задачу"), reader<TaskResponse>(),
        [copy, body = std::move(body)] { return copy.invokeApiPost(QStringLiteral("/task-project/save"), body); },
        &replyTask, QStringLiteral("Создание задачи"));
}

// Posts to the same path as createTask(). The differences are the deadline handed to toJsonQuery()
// and the result, which is a plain true instead of the reply's task.
QCoro::Task<LoadResult<bool>> TaskRepository::editTask(TaskPtr task, std::optional<QDateTime> deadline) {
    const TaskRepository copy = *this;
    boost::json::object body = task->toJsonQuery(deadline);
    return loadResult<bool, BaseResponse>(
        *m_userErrors, QStringLiteral("Не удалось внести изменения в задачу"), reader<BaseResponse>(),
        [copy, body = std::move(body)] { return copy.invokeApiPost(QStringLiteral("/task-project/save"), body); },
        toTrue<BaseResponse>(), QStringLiteral("Внесение изменений в задачу"));
}

// Sends an empty JSON array as the body, through postJson() so that the content type is set. The
// result carries no paging values.
QCoro::Task<ListLoadResult<TaskFilterCountPtr>> TaskRepository::loadSmartFilters() {
    const TaskRepository copy = *this;
    return loadListResult<TaskFilterCountPtr, SmartFilterListResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить список смарт-фильтров"),
        reader<SmartFilterListResponse>(),
        [copy] { return copy.postJson(QStringLiteral("/task-project/filterSearchCount"), boost::json::array()); },
        items<TaskFilterCountPtr, SmartFilterListResponse>(false),
        QStringLiteral("Загрузка списка смарт-фильтров"));
}

QCoro::Task<ListLoadResult<TaskProject>> TaskRepository::getProjects() {
    const TaskRepository copy = *this;
    return loadListResult<TaskProject, TaskProjectsResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить проекты"), reader<TaskProjectsResponse>(),
        [copy] {
            // Asks for the first 100 projects and doesn't fetch further pages. The reply's total
            // is passed on, so a caller can tell whether there are more.
            return copy.invokeApiPost(QStringLiteral("/project/search"),
                                      boost::json::object{{"limit", 100}, {"page", 0}});
        },
        items<TaskProject, TaskProjectsResponse>(true), QStringLiteral("Загрузка проектов"));
}

// The id is free text placed in the path, so it goes through the encoding segment().
QCoro::Task<LoadResult<bool>> TaskRepository::deleteSmartFilter(QString id) {
    const TaskRepository copy = *this;
    return loadResult<bool, SmartFilterResponse>(
        *m_userErrors, QStringLiteral("Не удалось удалить смарт-фильтр"), reader<SmartFilterResponse>(),
        [copy, id] { return copy.invokeApiDelete(QStringLiteral("/smart-filter/delete/") + segment(id)); },
        toTrue<SmartFilterResponse>(), QStringLiteral("Удаление смарт-фильтра"));
}

QCoro::Task<LoadResult<TaskFilterCountPtr>> TaskRepository::createSmartFilter(TaskFilterPtr filter) {
    const TaskRepository copy = *this;
    boost::json::object body = filter->toJson();
    return loadResult<TaskFilterCountPtr, SmartFilterResponse>(
        *m_userErrors, QStringLiteral("Не удалось создать смарт-фильтр"), reader<SmartFilterResponse>(),
        [copy, body = std::move(body)] { return copy.invokeApiPost(QStringLiteral("/smart-filter/save"), body); },
        [](const SmartFilterResponse& response) {
            LoadResult<TaskFilterCountPtr> result;
            result.data = response.data;
            return result;
        },
        QStringLiteral("Создание смарт фильтра"));
}

// Shares its path and body format with createSmartFilter(), but reports a plain true, so the
// caller doesn't get the saved filter back.
QCoro::Task<LoadResult<bool>> TaskRepository::editSmartFilter(TaskFilterPtr filter) {
    const TaskRepository copy = *this;
    boost::json::object body = filter->toJson();
    return loadResult<bool, SmartFilterResponse>(
        *m_userErrors, QStringLiteral("Не удалось обновить смарт-фильтр"), reader<SmartFilterResponse>(),
        [copy, body = std::move(body)] { return copy.invokeApiPost(QStringLiteral("/smart-filter/save"), body); },
        toTrue<SmartFilterResponse>(), QStringLiteral("Обновление смарт-фильтра"));
}

QCoro::Task<ListLoadResult<FilterCount>> TaskRepository::fetchTaskFiltersCount(QList<TaskFilterPtr> filters) {
    const TaskRepository copy = *this;
    // One element per filter, in the order given; none of them may be null. An empty list still
    // sends a request, with an empty array.
    boost::json::array body;
    for (const TaskFilterPtr& filter : filters)
        body.push_back(filter->toJsonAsFilterInfoDto());
    return loadListResult<FilterCount, FiltersTaskCountResponse>(
        *m_userErrors, QStringLiteral("Не удалось обновить количество задач по фильтрам"),
        reader<FiltersTaskCountResponse>(),
        [copy, body = std::move(body)] {
            return copy.postJson(QStringLiteral("/task-project/mainFilterSearchCount"), body);
        },
        items<FilterCount, FiltersTaskCountResponse>(false),
        QStringLiteral("Обновление количества задач по фильтрам"));
}

QCoro::Task<ListLoadResult<TaskPtr>> TaskRepository::searchBySmartFilter(QString id) {
    const TaskRepository copy = *this;
    // Here "data" is the filter's id as a JSON string, where searchTasks() puts a whole query
    // object. The page is fixed at the first 100 tasks.
    boost::json::object body{{"data", json::fromQString(id)}, {"page", 0}, {"limit", 100}};
    return loadListResult<TaskPtr, TasksResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить задачи по смарт-фильтру"), reader<TasksResponse>(),
        [copy, body = std::move(body)] {
            return copy.invokeApiPost(QStringLiteral("/task-project/getBySmartFilter"), body);
        },
        items<TaskPtr, TasksResponse>(true), QStringLiteral("Загрузка задач по смарт-фильтру"));
}

// The id goes into the path and the upn is the entire body. For id 42 the path ends in
// /task-project/42/delegate.
QCoro::Task<LoadResult<bool>> TaskRepository::delegateToUser(std::int64_t id, QString upn) {
    const TaskRepository copy = *this;
    return loadResult<bool, BaseResponse>(
        *m_userErrors, QStringLiteral("Не удалось делегировать задачу"), reader<BaseResponse>(),
        [copy, id, upn] {
            return copy.postText(QStringLiteral("/task-project/") + segment(id) + QStringLiteral("/delegate"), upn);
        },
        toTrue<BaseResponse>(), QStringLiteral("Делегирование задачи пользователя"));
}

QCoro::Task<LoadResult<TaskPtr>> TaskRepository::returnTaskToWork(std::int64_t id) {
    const TaskRepository copy = *this;
    return loadResult<TaskPtr, TaskResponse>(
        *m_userErrors, QStringLiteral("Не удалось вернуть задачу в работу"), reader<TaskResponse>(),
        [copy, id] {
            return copy.invokeApiPost(QStringLiteral("/task-project/returnToWork/") + segment(id), std::nullopt);
        },
        &replyTask, QStringLiteral("Возвращение задачи в работу"));
}

QCoro::Task<LoadResult<TaskPtr>> TaskRepository::executeTask(std::int64_t id, std::optional<QString> report) {
    const TaskRepository copy = *this;
    // The "decision" key is added just for a report with text. Id 42 with a null or empty report
    // sends {"task":{"id":42,"type":"PROJECT_TASK"}} and nothing more.
    boost::json::object body{{"task", boost::json::object{{"id", id}, {"type", "PROJECT_TASK"}}}};
    if (report && !report->isEmpty())
        body["decision"] = boost::json::object{{"report", json::fromQString(*report)}};
    return loadResult<TaskPtr, TaskResponse>(
        *m_userErrors, QStringLiteral("Не удалось изменить статус выполнения задачи"), reader<TaskResponse>(),
        [copy, body = std::move(body)] { return copy.invokeApiPost(QStringLiteral("/task-project/execute"), body); },
        &replyTask, QStringLiteral("Изменение статуса выполнения задачи"));
}

QCoro::Task<LoadResult<bool>> TaskRepository::deleteTask(std::int64_t id) {
    const TaskRepository copy = *this;
    // The id and type sit at the top level here, not inside a "task" object as in executeTask().
    boost::json::object body{{"id", id}, {"type", "PROJECT_TASK"}};
    return loadResult<bool, BaseResponse>(
        *m_userErrors, QStringLiteral("Не удалось удалить задачу"), reader<BaseResponse>(),
        [copy, body = std::move(body)] { return copy.invokeApiPost(QStringLiteral("/task-project/remove"), body); },
        toTrue<BaseResponse>(), QStringLiteral("Удаление задачи"));
}

} // namespace zanth::tasks
