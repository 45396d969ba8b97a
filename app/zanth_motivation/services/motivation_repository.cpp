/*
 * Talks to the motivation service: builds the JSON bodies, sends them and reads the replies into
 * models. Most requests go through one of three helpers, listCall for lists, singleCall for one
 * object and plainCall for calls whose answer is just success. The two former send a POST when
 * they are given a body and a GET otherwise. The readers throw json::ReadError on a reply of the
 * wrong shape, and the shared load functions turn the outcome into a result object. File uploads
 * go through the storage repository, and the wallet history has a reader of its own because its
 * shape fits none of the helpers.
 */
#include "motivation_repository.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/repositories/storage_repository.h"

#include <boost/json/array.hpp>

namespace zanth::motivation {

namespace {

const QString kSystemCode = QStringLiteral("lumo-nm");

// Adds the typed entries to the common list reply, whose base part brings the paging values that
// listCall passes on.
template <typename T> struct ListEnvelope : BaseListResponse {
    QList<T> data;
};

// The data is optional so that a reply without it can be told from one with a default-made object.
template <typename T> struct SingleEnvelope : BaseResponse {
    std::optional<T> data;
};

// Reads the common part first, then the entries. A reply without a "data" array gives an empty
// list and no error, while one entry that readItem rejects throws out of the loop and costs the
// whole list.
template <typename T>
ListEnvelope<T> readList(const boost::json::value* json, const std::function<T(const boost::json::value&)>& readItem) {
    ListEnvelope<T> r;
    if (!json || !json->is_object())
        throw json::ReadError("the reply is not a JSON object");
    const boost::json::object& o = json->get_object();
    BaseListResponse::readListEnvelope(o, r);
    if (const boost::json::array* data = json::optionalArray(o, "data")) {
        // The size is known beforehand, so the list allocates once.
        r.data.reserve(static_cast<qsizetype>(data->size()));
        for (const boost::json::value& item : *data)
            r.data.append(readItem(item));
    }
    return r;
}

// A reply without a "data" object leaves the optional empty and does not throw; singleCall then
// decides that this counts as a failure.
template <typename T>
SingleEnvelope<T> readSingle(const boost::json::value* json,
                             const std::function<T(const boost::json::object&)>& readItem) {
    SingleEnvelope<T> r;
    if (!json || !json->is_object())
        throw json::ReadError("the reply is not a JSON object");
    const boost::json::object& o = json->get_object();
    BaseResponse::readEnvelope(o, r);
    if (const boost::json::object* data = json::optionalObject(o, "data"))
        r.data = readItem(*data);
    return r;
}

// Makes a list reader out of a model's fromJson, which takes an object, by first checking that the
// entry is one. Lists of plain texts or codes pass their own reader to listCall instead.
template <typename T> std::function<T(const boost::json::value&)> objectItems() {
    return [](const boost::json::value& item) {
        if (!item.is_object())
            throw json::ReadError("a list entry that is no object");
        return T::fromJson(item.get_object());
    };
}

boost::json::array texts(const QStringList& list) {
    boost::json::array out;
    for (const QString& t : list)
        out.push_back(json::fromQString(t));
    return out;
}

// Writes the key in either case, with null for a missing value. Bodies that should leave the key
// out test the optional themselves and do not call this.
void putOptional(boost::json::object& o, boost::json::string_view key, const std::optional<QString>& value) {
    o[key] = value ? boost::json::value(json::fromQString(*value)) : boost::json::value(nullptr);
}

void putOptional(boost::json::object& o, boost::json::string_view key, const std::optional<std::int64_t>& value) {
    o[key] = value ? boost::json::value(*value) : boost::json::value(nullptr);
}

} // namespace

// For page 0, size 20 and a descending sort by "date" this gives {"pageInfo": {"page": 0, "size":
// 20, "sort": [{"field": "date", "direction": "DESC"}]}}. With no sort the "sort" key is absent
// and not an empty array.
boost::json::object pagingJson(std::int64_t page, std::int64_t size, const QList<MotivationSort>& sort) {
    boost::json::object info{{"page", page}, {"size", size}};
    if (!sort.isEmpty()) {
        boost::json::array list;
        for (const MotivationSort& s : sort)
            list.push_back(boost::json::object{{"field", json::fromQString(s.field)},
                                               {"direction", s.descending ? "DESC" : "ASC"}});
        info["sort"] = std::move(list);
    }
    return boost::json::object{{"pageInfo", std::move(info)}};
}

boost::json::object campaignsBody(MotivationCampaignsFilterType filter, std::int64_t page,
                                  const QList<MotivationSort>& sort) {
    boost::json::object body;
    // The filter "all" is expressed by leaving the key out, so campaignsFilterCodes is not asked
    // for its codes here.
    if (filter != MotivationCampaignsFilterType::all)
        body["type"] = texts(campaignsFilterCodes(filter));
    // Unlike every other list, the campaigns take their page at the top level.
    body["pageInfo"] = pagingJson(page, kCampaignsPageSize, sort)["pageInfo"];
    return body;
}

// The category key is written when there is a category, and fetchCampaignTasks picks its path by
// the same optional; the two choices have to stay in step.
boost::json::object campaignTasksBody(std::int64_t campaignId, std::int64_t page, std::int64_t limit,
                                      const std::optional<QString>& category) {
    boost::json::object body{{"idCampaign", campaignId}};
    if (category)
        body["categoryType"] = json::fromQString(*category);
    // The paging object keeps its wrapper here, so the page number ends up under "paramPage", then
    // "pageInfo", then "page".
    body["paramPage"] = pagingJson(page, limit);
    return body;
}

// With no statuses the "statuses" key is left out and the list is not narrowed by status; the same
// goes for a missing task id.
boost::json::object taskExecutionsBody(std::int64_t page, std::int64_t limit,
                                       const QList<MotivationTaskExecutionStatus>& statuses,
                                       std::optional<std::int64_t> taskId) {
    // The type is fixed in this body, so the list is asked for as the user's own.
    boost::json::object filter{{"type", "MY"}};
    if (!statuses.isEmpty()) {
        QStringList codes;
        for (MotivationTaskExecutionStatus s : statuses)
            codes << executionStatusCode(s);
        // Points won in competitions are listed with the awarded reports.
        if (statuses.contains(MotivationTaskExecutionStatus::awarded))
            codes << executionStatusCode(MotivationTaskExecutionStatus::awardedCompetition);
        filter["statuses"] = texts(codes);
    }
    if (taskId)
        filter["taskId"] = *taskId;
    // The true in the sort entry means descending, so the latest receipt date comes first.
    return boost::json::object{{"filter", boost::json::object{{"taskExecution", std::move(filter)}}},
                               {"paramPage", pagingJson(page, limit, {{QStringLiteral("dReceiptDate"), true}})}};
}

// Used for a first report. Report, link and value are written as null when missing, so the three
// keys are present in each body: a competition's report has a number and may carry null for the
// texts.
boost::json::object completeTaskBody(std::int64_t campaignId, const std::optional<QString>& report, bool hasFiles,
                                     const std::optional<QString>& link, std::optional<std::int64_t> measurementValue,
                                     std::int64_t taskId) {
    boost::json::object body{{"task", boost::json::object{{"id", taskId}}},
                             {"campaign", boost::json::object{{"id", campaignId}}}};
    putOptional(body, "sReport", report);
    putOptional(body, "sLink", link);
    putOptional(body, "measurementValue", measurementValue);
    body["hasFiles"] = hasFiles;
    return body;
}

// Used for a report that exists already, named by the execution's id. In contrast to
// completeTaskBody a missing value leaves its key out and sends no null. An empty text is still a
// value and is sent as "".
boost::json::object updateTaskExecutionBody(const std::optional<QString>& report, bool hasFiles,
                                            const std::optional<QString>& link,
                                            std::optional<std::int64_t> measurementValue, std::int64_t executionId) {
    boost::json::object body{{"id", executionId}};
    if (report)
        body["sReport"] = json::fromQString(*report);
    if (link)
        body["sLink"] = json::fromQString(*link);
    if (measurementValue)
        body["measurementValue"] = *measurementValue;
    body["hasFiles"] = hasFiles;
    return body;
}

boost::json::object filesScanBody(std::int64_t executionId) {
    // The id goes out as text here, 15 as "15", while the delete and update bodies send it as a
    // number.
    return {{"taskExecutionId", json::fromQString(QString::number(executionId))}};
}

boost::json::object productsBody(std::int64_t page) {
    return {{"paramPage", pagingJson(page, kProductsPageSize)}};
}

// Without a status the key is left out. One status still goes out as an array with a single code.
// The newest edit comes first, by the true in the sort entry.
boost::json::object ordersBody(std::int64_t page, std::int64_t limit, std::optional<MotivationOrderStatus> status) {
    boost::json::object body{{"orderType", "MY"}};
    if (status)
        body["orderStatuses"] = texts({orderStatusCode(*status)});
    body["paramPage"] = pagingJson(page, limit, {{QStringLiteral("editDate"), true}});
    return body;
}

// Each part of the filter is optional and adds its key when it is set; an unset filter leaves just
// the paging, sorted by date with the latest first.
boost::json::object transactionsBody(const MotivationWalletTransactionsFilter& filter, std::int64_t page) {
    boost::json::object body;
    if (filter.historyType)
        body["historyType"] = json::fromQString(transactionTypeCode(*filter.historyType));
    // An empty search text counts as no search, so clearing the search field sends the same body
    // as not having used it.
    if (filter.searchText && !filter.searchText->isEmpty())
        body["filter"] = json::fromQString(*filter.searchText);
    if (filter.dateRange)
        body["dateRange"] = filter.dateRange->toJson();
    body["paramPage"] = pagingJson(page, kTransactionsPageSize, {{QStringLiteral("date"), true}});
    return body;
}

// The type stays the same with and without a campaign; only the id key tells the two requests
// apart.
boost::json::object ratingsBody(std::optional<std::int64_t> campaignId, std::int64_t page) {
    boost::json::object body{{"type", "CAMPAIGN"}};
    if (campaignId)
        body["campaignId"] = *campaignId;
    body["paramPage"] = pagingJson(page, kRatingsPageSize);
    return body;
}

boost::json::object orderBody(std::int64_t productId) {
    return {{"product", boost::json::object{{"id", productId}}}};
}

// Keeps plain pointers to the client and the error texts, so both have to outlive the repository
// and the calls it has started. The storage repository comes through a function, which is asked
// anew at each upload and may be empty or return null.
MotivationRepository::MotivationRepository(ApiClient& api, const UserErrors& userErrors,
                                           std::function<StorageRepository*()> storage)
    : m_api(&api), m_userErrors(&userErrors), m_storage(std::move(storage)) {}

QString MotivationRepository::baseUrl() const {
    return m_api->backendUrl() + QStringLiteral("/lumo-nm/api/v1");
}

// Wraps the shared list loading: a parser, a request and a step that turns the envelope into a
// result with its paging values. The arguments come by value so that they can be moved into the
// lambdas, which run after this function has returned.
template <typename T>
QCoro::Task<ListLoadResult<T>> MotivationRepository::listCall(QString url, std::optional<boost::json::object> body,
                                                              QString failureText, QString operationName,
                                                              std::function<T(const boost::json::value&)> readItem) {
    // Copied into a local so that the request lambda holds the client and not the repository.
    ApiClient* api = m_api;
    using Envelope = ListEnvelope<T>;
    return loadListResult<T, Envelope>(
        *m_userErrors, std::move(failureText),
        [readItem = std::move(readItem)](const boost::json::value* json) { return readList<T>(json, readItem); },
        [api, url = std::move(url), body = std::move(body)]() {
            // The body is copied for the request and not moved out, because the lambda's captures
            // are const; calling it a second time would send the same body again.
            return body ? api->post(url, boost::json::value(*body)) : api->get(url);
        },
        [](const Envelope& r) { return ListLoadResult<T>::success(r.data, r.total, r.page, r.limit); },
        std::move(operationName));
}

// Works as listCall does for one object. The last lambda counts a reply as good only if it reports
// success and has data, and the one before it relies on that when it dereferences the optional. A
// reply with success but no "data" therefore ends as a failure.
template <typename T>
QCoro::Task<LoadResult<T>> MotivationRepository::singleCall(QString url, std::optional<boost::json::object> body,
                                                            QString failureText, QString operationName,
                                                            std::function<T(const boost::json::object&)> readItem) {
    ApiClient* api = m_api;
    using Envelope = SingleEnvelope<T>;
    return loadResult<T, Envelope>(
        *m_userErrors, std::move(failureText),
        [readItem = std::move(readItem)](const boost::json::value* json) { return readSingle<T>(json, readItem); },
        [api, url = std::move(url), body = std::move(body)]() {
            return body ? api->post(url, boost::json::value(*body)) : api->get(url);
        },
        [](const Envelope& r) { return LoadResult<T>::success(*r.data); }, std::move(operationName),
        [](const Envelope& r) -> std::optional<bool> { return r.success && r.data.has_value(); });
}

// For calls where success itself is the answer: the result is a constant true, and nothing else of
// the reply is handed on. The body is required, so this is a POST in each case.
QCoro::Task<LoadResult<bool>> MotivationRepository::plainCall(QString url, boost::json::object body, QString failureText,
                                                              QString operationName) {
    ApiClient* api = m_api;
    return loadResult<bool, BaseResponse>(
        *m_userErrors, std::move(failureText),
        [](const boost::json::value* json) { return BaseResponse::fromJson(json); },
        [api, url = std::move(url), body = boost::json::value(std::move(body))]() { return api->post(url, body); },
        [](const BaseResponse&) { return LoadResult<bool>::success(true); }, std::move(operationName));
}

QCoro::Task<ListLoadResult<MotivationCampaign>>
MotivationRepository::fetchCampaigns(MotivationCampaignsFilterType filter, std::int64_t page,
                                     QList<MotivationSort> sort) {
    return listCall<MotivationCampaign>(baseUrl() + QStringLiteral("/campaign/list"), campaignsBody(filter, page, sort),
                                        QStringLiteral("Не удалось загрузить кампании нематериальной мотивации"),
                                        QStringLiteral("Загрузка кампаний нематериальной мотивации"),
                                        objectItems<MotivationCampaign>());
}

// Passing no body makes this a GET with the id in the path; the other fetches of one object work
// the same way.
QCoro::Task<LoadResult<MotivationCampaign>> MotivationRepository::fetchCampaignById(std::int64_t id) {
    return singleCall<MotivationCampaign>(baseUrl() + QStringLiteral("/campaign/") + QString::number(id), std::nullopt,
                                          QStringLiteral("Не удалось загрузить кампанию"),
                                          QStringLiteral("Загрузка кампании"), &MotivationCampaign::fromJson);
}

QCoro::Task<ListLoadResult<MotivationTask>> MotivationRepository::fetchCampaignTasks(std::int64_t campaignId,
                                                                                     std::int64_t page,
                                                                                     std::optional<QString> category,
                                                                                     std::int64_t limit) {
    // With a category the request goes to a path of its own, whose body carries "categoryType";
    // campaignTasksBody adds that key on the same condition.
    const QString path = category ? QStringLiteral("/task/listByCampaignAndCategory") : QStringLiteral("/task/listByCampaign");
    return listCall<MotivationTask>(baseUrl() + path, campaignTasksBody(campaignId, page, limit, category),
                                    QStringLiteral("Не удалось загрузить задания кампании"),
                                    QStringLiteral("Загрузка заданий кампании"), objectItems<MotivationTask>());
}

QCoro::Task<LoadResult<MotivationTask>> MotivationRepository::fetchTaskById(std::int64_t id) {
    return singleCall<MotivationTask>(baseUrl() + QStringLiteral("/task/") + QString::number(id), std::nullopt,
                                      QStringLiteral("Не удалось загрузить задание №") + QString::number(id),
                                      QStringLiteral("Загрузка задания №") + QString::number(id),
                                      &MotivationTask::fromJson);
}

// Reads a list of plain texts. An entry that is no string throws, so one bad entry fails the whole
// list.
QCoro::Task<ListLoadResult<QString>> MotivationRepository::fetchTasksStatuses() {
    auto loading = listCall<QString>(baseUrl() + QStringLiteral("/task/statuses"), std::nullopt,
                                     QStringLiteral("Не удалось загрузить статусы заданий"),
                                     QStringLiteral("Загрузка статусов заданий"), [](const boost::json::value& item) {
                                         if (!item.is_string())
                                             throw json::ReadError("a category code that is no text");
                                         return json::toQString(item.get_string());
                                     });
    ListLoadResult<QString> result = co_await std::move(loading);
    // The request asks for no page, so the paging values are set to 0 and do not pass for those of
    // a paged list. This is also why the function waits for the list itself instead of returning
    // the task of listCall.
    result.total = result.page = result.limit = 0;
    co_return result;
}

QCoro::Task<ListLoadResult<MotivationTaskExecution>>
MotivationRepository::fetchTaskExecutions(std::int64_t page, std::int64_t limit,
                                          QList<MotivationTaskExecutionStatus> statuses,
                                          std::optional<std::int64_t> taskId) {
    return listCall<MotivationTaskExecution>(
        baseUrl() + QStringLiteral("/taskExecution/list"), taskExecutionsBody(page, limit, statuses, taskId),
        QStringLiteral("Не удалось загрузить выполненные мной задания"), QStringLiteral("Загрузка моих заданий"),
        objectItems<MotivationTaskExecution>());
}

// The files are used just to tell whether there are any, as "hasFiles". Their contents are not
// sent here; uploadFiles sends them separately, under the id of an execution.
QCoro::Task<LoadResult<MotivationTaskExecution>>
MotivationRepository::completeTask(std::int64_t campaignId, std::optional<QString> report, QList<PickedFile> files,
                                   std::optional<QString> link, std::optional<std::int64_t> measurementValue,
                                   std::int64_t taskId) {
    return singleCall<MotivationTaskExecution>(
        baseUrl() + QStringLiteral("/taskExecution"),
        completeTaskBody(campaignId, report, !files.isEmpty(), link, measurementValue, taskId),
        QStringLiteral("Не удалось выполнить задание №") + QString::number(taskId),
        QStringLiteral("Выполнение задания №") + QString::number(taskId), &MotivationTaskExecution::fromJson);
}

// Takes the flag for files directly, where completeTask derives it from a list. The answer is
// plain success, so a caller that wants the changed execution has to load it again.
QCoro::Task<LoadResult<bool>> MotivationRepository::updateTaskExecution(std::optional<QString> report, bool hasFiles,
                                                                        std::optional<QString> link,
                                                                        std::optional<std::int64_t> measurementValue,
                                                                        std::int64_t executionId) {
    return plainCall(baseUrl() + QStringLiteral("/taskExecution/update"),
                     updateTaskExecutionBody(report, hasFiles, link, measurementValue, executionId),
                     QStringLiteral("Не удалось обновить задание"),
                     QStringLiteral("Обновление выполненного задание: ") + QString::number(executionId));
}

QCoro::Task<LoadResult<bool>> MotivationRepository::filesScanById(std::int64_t executionId) {
    return plainCall(baseUrl() + QStringLiteral("/taskExecution/files-scan"), filesScanBody(executionId),
                     QStringLiteral("Не удалось произвести проверку файлов"), QStringLiteral("Проверка файлов"));
}

// The body is small enough to be written in place; the id goes out as a number.
QCoro::Task<LoadResult<bool>> MotivationRepository::deleteTaskExecution(std::int64_t executionId) {
    return plainCall(baseUrl() + QStringLiteral("/taskExecution/delete"), boost::json::object{{"id", executionId}},
                     QStringLiteral("Не удалось удалить задание"),
                     QStringLiteral("Удаление выполненного задания: ") + QString::number(executionId));
}

QCoro::Task<LoadResult<QList<StorageFile>>> MotivationRepository::uploadFiles(QList<PickedFile> files,
                                                                              std::int64_t executionId) {
    // Built first, since it serves both when there is no storage and as the fallback text for
    // coded errors.
    const QString failure = QStringLiteral("Не удалось загрузить файлы для выполненного задания ") +
                            QString::number(executionId);
    StorageRepository* storage = m_storage ? m_storage() : nullptr;
    if (!storage)
        co_return LoadResult<QList<StorageFile>>::failure(failure);
    // Taken before the wait, so the code after it reads a local and not a member of the
    // repository.
    const UserErrors* userErrors = m_userErrors;
    // The execution's id, written as text, and the object type tie the uploaded files to the
    // report.
    auto uploading = storage->uploadListOfFiles(std::move(files), QString::number(executionId),
                                                StorageObjType::motivationTask, kSystemCode);
    const FilesUploadResult uploaded = co_await std::move(uploading);
    // Success without data does not count: it falls through to the failure branches below, so a
    // successful result holds the list of stored files.
    if (uploaded.isSuccess() && uploaded.data)
        co_return LoadResult<QList<StorageFile>>::success(*uploaded.data);
    // A transport failure already carries its details and request id.
    if (uploaded.noConnection || uploaded.requestId)
        co_return LoadResult<QList<StorageFile>>::failure(uploaded.errorMessage(), uploaded.requestId,
                                                          uploaded.noConnection);
    // Reached when there was a connection and no request id. The texts are then made from the
    // error codes of the upload, with the general message at hand as fallback.
    co_return LoadResult<QList<StorageFile>>::failure(zanth::detail::codedErrorTexts(*userErrors, uploaded.errors, failure));
}

QCoro::Task<ListLoadResult<MotivationProfile>> MotivationRepository::fetchRatings(std::optional<std::int64_t> campaignId,
                                                                               std::int64_t page) {
    return listCall<MotivationProfile>(baseUrl() + QStringLiteral("/rating/list"), ratingsBody(campaignId, page),
                                       QStringLiteral("Не удалось загрузить рейтинг"),
                                       QStringLiteral("Загрузка рейтинга нематериальной мотивации"),
                                       objectItems<MotivationProfile>());
}

QCoro::Task<ListLoadResult<MotivationMarketProduct>> MotivationRepository::fetchProducts(std::int64_t page) {
    return listCall<MotivationMarketProduct>(baseUrl() + QStringLiteral("/market/list"), productsBody(page),
                                             QStringLiteral("Не удалось загрузить товары"),
                                             QStringLiteral("Загрузка товаров"), objectItems<MotivationMarketProduct>());
}

QCoro::Task<LoadResult<MotivationProduct>> MotivationRepository::fetchProductById(std::int64_t id) {
    return singleCall<MotivationProduct>(baseUrl() + QStringLiteral("/product/") + QString::number(id), std::nullopt,
                                         QStringLiteral("Не удалось загрузить товар"), QStringLiteral("Загрузка товара"),
                                         &MotivationProduct::fromJson);
}

QCoro::Task<ListLoadResult<MotivationOrder>> MotivationRepository::fetchOrders(std::int64_t page, std::int64_t limit,
                                                                               std::optional<MotivationOrderStatus> status) {
    return listCall<MotivationOrder>(baseUrl() + QStringLiteral("/order/list"), ordersBody(page, limit, status),
                                     QStringLiteral("Не удалось загрузить заказы"), QStringLiteral("Загрузка заказов"),
                                     objectItems<MotivationOrder>());
}

QCoro::Task<LoadResult<MotivationOrder>> MotivationRepository::fetchOrderById(std::int64_t id) {
    return singleCall<MotivationOrder>(baseUrl() + QStringLiteral("/order/") + QString::number(id), std::nullopt,
                                       QStringLiteral("Не удалось загрузить заказ"), QStringLiteral("Загрузка заказа"),
                                       &MotivationOrder::fromJson);
}

// Reads a list of status codes into the enum and, as with the task statuses, sets the paging
// values to 0 at the end.
QCoro::Task<ListLoadResult<MotivationTaskExecutionStatus>> MotivationRepository::fetchTaskExecutionsStatuses() {
    auto loading = listCall<MotivationTaskExecutionStatus>(
        baseUrl() + QStringLiteral("/taskExecution/statuses"), std::nullopt,
        QStringLiteral("Не удалось загрузить статусы выполненных заданий"),
        QStringLiteral("Загрузка статусов выполненных заданий"), [](const boost::json::value& item) {
            const std::optional<MotivationTaskExecutionStatus> status =
                item.is_string() ? executionStatusFromCode(json::toQString(item.get_string())) : std::nullopt;
            // An entry that is no string and a code that is not known both arrive here as an empty
            // optional. The value "all" is refused along with them, so a caller does not find it
            // among the loaded statuses. Any of the three fails the whole list.
            if (!status || *status == MotivationTaskExecutionStatus::all)
                throw json::ReadError("an unknown report status");
            return *status;
        });
    ListLoadResult<MotivationTaskExecutionStatus> result = co_await std::move(loading);
    result.total = result.page = result.limit = 0;
    co_return result;
}

// Follows fetchTaskExecutionsStatuses, except that here just the unknown codes and entries that
// are no text are refused.
QCoro::Task<ListLoadResult<MotivationOrderStatus>> MotivationRepository::fetchOrdersStatuses() {
    auto loading = listCall<MotivationOrderStatus>(
        baseUrl() + QStringLiteral("/order/statuses"), std::nullopt, QStringLiteral("Не удалось загрузить статусы заказов"),
        QStringLiteral("Загрузка статусов заказов"), [](const boost::json::value& item) {
            const std::optional<MotivationOrderStatus> status =
                item.is_string() ? orderStatusFromCode(json::toQString(item.get_string())) : std::nullopt;
            if (!status)
                throw json::ReadError("an unknown order status");
            return *status;
        });
    ListLoadResult<MotivationOrderStatus> result = co_await std::move(loading);
    result.total = result.page = result.limit = 0;
    co_return result;
}

// The body holds the product's id and makes this a POST; the reply is read as the order.
QCoro::Task<LoadResult<MotivationOrder>> MotivationRepository::orderProduct(std::int64_t productId) {
    return singleCall<MotivationOrder>(baseUrl() + QStringLiteral("/order"), orderBody(productId),
                                       QStringLiteral("Не удалось заказать товар"), QStringLiteral("Заказ товара"),
                                       &MotivationOrder::fromJson);
}

QCoro::Task<LoadResult<MotivationWallet>> MotivationRepository::fetchWallet() {
    return singleCall<MotivationWallet>(baseUrl() + QStringLiteral("/wallet"), std::nullopt,
                                        QStringLiteral("Не удалось загрузить кошелек"),
                                        QStringLiteral("Загрузка кошелька"), &MotivationWallet::fromJson);
}

// Returns a list result with exactly one entry on success, though the reply's "data" is an object.
// listCall looks for an array there and singleCall drops the paging values, so the loading is put
// together here from an envelope of the list kind.
QCoro::Task<ListLoadResult<MotivationWalletHistory>>
MotivationRepository::fetchTransactions(MotivationWalletTransactionsFilter filter, std::int64_t page) {
    const QString failure = QStringLiteral("Не удалось загрузить историю операций");
    ApiClient* api = m_api;
    using Envelope = ListEnvelope<MotivationWalletHistory>;
    // The history is one object, with the paging keys of a list beside it.
    auto loading = loadResult<Envelope, Envelope>(
        *m_userErrors, failure,
        [](const boost::json::value* json) {
            if (!json || !json->is_object())
                throw json::ReadError("the reply is not a JSON object");
            Envelope r;
            const boost::json::object& o = json->get_object();
            BaseListResponse::readListEnvelope(o, r);
            // The list therefore holds one history or none, and none counts as a failure in the
            // last check of the call, even if the reply reports success.
            if (const boost::json::object* data = json::optionalObject(o, "data"))
                r.data.append(MotivationWalletHistory::fromJson(*data));
            return r;
        },
        [api, url = baseUrl() + QStringLiteral("/wallet/history"),
         body = boost::json::value(transactionsBody(filter, page))]() { return api->post(url, body); },
        [](const Envelope& r) { return LoadResult<Envelope>::success(r); }, QStringLiteral("Загрузка истории операций"),
        [](const Envelope& r) -> std::optional<bool> { return r.success && !r.data.isEmpty(); });
    const LoadResult<Envelope> loaded = co_await std::move(loading);
    if (loaded.isSuccess() && loaded.data && !loaded.data->data.isEmpty()) {
        // The total, page and limit come from the reply and not from the size of this list. A
        // total of 40 can stand beside a single entry.
        auto result = ListLoadResult<MotivationWalletHistory>::success({loaded.data->data.first()}, loaded.data->total,
                                                                       loaded.data->page, loaded.data->limit);
        // The list result is built anew from the loaded one, so the request id has to be carried
        // over by hand.
        result.requestId = loaded.requestId;
        co_return result;
    }
    // Passes on the error that the loading gave, or the general text if there is none, together
    // with the request id and the mark for a missing connection.
    co_return ListLoadResult<MotivationWalletHistory>::failure(loaded.error.value_or(failure), loaded.requestId,
                                                               loaded.noConnection);
}

// Reads the same model as the entries of fetchRatings, but as one object from the path without
// "/list", and without a body.
QCoro::Task<LoadResult<MotivationProfile>> MotivationRepository::fetchProfile() {
    return singleCall<MotivationProfile>(baseUrl() + QStringLiteral("/rating"), std::nullopt,
                                         QStringLiteral("Не удалось загрузить данные в профиль"),
                                         QStringLiteral("Загрузка профиля"), &MotivationProfile::fromJson);
}

} // namespace zanth::motivation
