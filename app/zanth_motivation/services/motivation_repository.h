/*
 * Builds the JSON request bodies for campaigns, tasks, reports, market, wallet and ratings, and
 * declares the coroutine client that sends such requests. The free functions turn typed arguments
 * into bodies without needing a client, so a body can be examined on its own. The class's public
 * calls return a QCoro task holding a LoadResult or ListLoadResult, so callers look at the result
 * for failure instead of catching. The private templates below them separate list answers, single
 * objects and plain confirmations.
 */
#pragma once

#include "zanth_common/models/files/picked_file.h"
#include "zanth_common/models/load_result.h"
#include "zanth_motivation/models/campaign_models.h"
#include "zanth_motivation/models/market_models.h"
#include "zanth_motivation/models/profile_models.h"
#include "zanth_motivation/models/wallet_models.h"

#include <boost/json/object.hpp>

#include <QCoroTask>

#include <functional>

namespace zanth {
class ApiClient;
class StorageRepository;
class UserErrors;
} // namespace zanth

namespace zanth::motivation {

// Callers can't pass another size to fetchCampaigns, and MotivationCampaignsState divides its list
// length by this value to find the next page: 20 campaigns held give page 2. The size requested
// and this divisor must therefore stay equal.
inline constexpr int kCampaignsPageSize = 10;
// Only the default limit of fetchCampaignTasks; MotivationCampaignState passes 3 instead to get a
// short preview of each category.
inline constexpr int kCampaignTasksPageSize = 5;
inline constexpr int kExecutionsPageSize = 10;
// Neither productsBody nor fetchProducts has a limit parameter, so unlike orders and executions
// the product page size can't be chosen per call.
inline constexpr int kProductsPageSize = 8;
inline constexpr int kOrdersPageSize = 10;
inline constexpr int kTransactionsPageSize = 10;
inline constexpr int kRatingsPageSize = 10;

// One sort key. Giving only a field sorts descending; ascending must be asked for explicitly.
struct MotivationSort {
    QString field;
    bool descending = true;
};

// The request bodies, key for key as the service reads them.
boost::json::object pagingJson(std::int64_t page, std::int64_t size, const QList<MotivationSort>& sort = {});
// Pages count from zero: MotivationCampaignsState asks for page 0 when its list is empty.
boost::json::object campaignsBody(MotivationCampaignsFilterType filter, std::int64_t page,
                                  const QList<MotivationSort>& sort = {});
boost::json::object campaignTasksBody(std::int64_t campaignId, std::int64_t page, std::int64_t limit,
                                      const std::optional<QString>& category);
boost::json::object taskExecutionsBody(std::int64_t page, std::int64_t limit,
                                       const QList<MotivationTaskExecutionStatus>& statuses,
                                       std::optional<std::int64_t> taskId);
// Carries only the hasFiles flag, since the files themselves are no parameter here. The optionals
// let a task without a report, link or measurement be told apart from one with an empty text or a
// zero value.
boost::json::object completeTaskBody(std::int64_t campaignId, const std::optional<QString>& report, bool hasFiles,
                                     const std::optional<QString>& link, std::optional<std::int64_t> measurementValue,
                                     std::int64_t taskId);
// Same report fields as completeTaskBody, but addressed by executionId alone, because the
// execution exists already and its campaign and task need no repeating.
boost::json::object updateTaskExecutionBody(const std::optional<QString>& report, bool hasFiles,
                                            const std::optional<QString>& link,
                                            std::optional<std::int64_t> measurementValue, std::int64_t executionId);
boost::json::object filesScanBody(std::int64_t executionId);
boost::json::object productsBody(std::int64_t page);
boost::json::object ordersBody(std::int64_t page, std::int64_t limit, std::optional<MotivationOrderStatus> status);
boost::json::object transactionsBody(const MotivationWalletTransactionsFilter& filter, std::int64_t page);
boost::json::object orderBody(std::int64_t productId);
// A competition's rating: {"type": "CAMPAIGN", "campaignId"?, "paramPage"}.
boost::json::object ratingsBody(std::optional<std::int64_t> campaignId, std::int64_t page);

// The points-motivation service. Keeps no state and never throws.
class MotivationRepository {
public:
    // api and userErrors must outlive the repository and its calls; storage is looked up at each upload.
    MotivationRepository(ApiClient& api, const UserErrors& userErrors,
                         std::function<StorageRepository*()> storage = {});

    QString baseUrl() const;

    // Strings, lists and filters are taken by value throughout these coroutines: the parameters
    // are copied into the coroutine frame, so a caller's temporary may die while the call is
    // suspended. A reference parameter would dangle there.
    QCoro::Task<ListLoadResult<MotivationCampaign>> fetchCampaigns(MotivationCampaignsFilterType filter,
                                                                   std::int64_t page = 0,
                                                                   QList<MotivationSort> sort = {});
    QCoro::Task<LoadResult<MotivationCampaign>> fetchCampaignById(std::int64_t id);
    QCoro::Task<ListLoadResult<MotivationTask>> fetchCampaignTasks(std::int64_t campaignId, std::int64_t page,
                                                                   std::optional<QString> category = {},
                                                                   std::int64_t limit = kCampaignTasksPageSize);
    QCoro::Task<LoadResult<MotivationTask>> fetchTaskById(std::int64_t id);
    // Yields plain strings, which MotivationCampaignState passes on as the category of
    // fetchCampaignTasks, one call for each.
    QCoro::Task<ListLoadResult<QString>> fetchTasksStatuses();

    QCoro::Task<ListLoadResult<MotivationTaskExecution>>
    fetchTaskExecutions(std::int64_t page, std::int64_t limit = kExecutionsPageSize,
                        QList<MotivationTaskExecutionStatus> statuses = {}, std::optional<std::int64_t> taskId = {});
    // The report statuses the service knows, but "all"; an unknown one fails the call.
    QCoro::Task<ListLoadResult<MotivationTaskExecutionStatus>> fetchTaskExecutionsStatuses();
    // Takes the picked files and answers with the resulting execution, whereas updateTaskExecution
    // is told only whether there are files and answers with a bool.
    QCoro::Task<LoadResult<MotivationTaskExecution>> completeTask(std::int64_t campaignId, std::optional<QString> report,
                                                                  QList<PickedFile> files, std::optional<QString> link,
                                                                  std::optional<std::int64_t> measurementValue,
                                                                  std::int64_t taskId);
    QCoro::Task<LoadResult<bool>> updateTaskExecution(std::optional<QString> report, bool hasFiles,
                                                      std::optional<QString> link,
                                                      std::optional<std::int64_t> measurementValue,
                                                      std::int64_t executionId);
    QCoro::Task<LoadResult<bool>> filesScanById(std::int64_t executionId);
    // The service deletes only the caller's drafts and reports whose files failed the check.
    QCoro::Task<LoadResult<bool>> deleteTaskExecution(std::int64_t executionId);
    // Needs the id of an existing execution, so the execution must be created before files can be
    // attached through this call.
    QCoro::Task<LoadResult<QList<StorageFile>>> uploadFiles(QList<PickedFile> files, std::int64_t executionId);

    // List entries are MotivationMarketProduct, while fetchProductById gives a MotivationProduct;
    // the two types are not interchangeable.
    QCoro::Task<ListLoadResult<MotivationMarketProduct>> fetchProducts(std::int64_t page);
    QCoro::Task<LoadResult<MotivationProduct>> fetchProductById(std::int64_t id);
    QCoro::Task<ListLoadResult<MotivationOrder>> fetchOrders(std::int64_t page, std::int64_t limit = kOrdersPageSize,
                                                             std::optional<MotivationOrderStatus> status = {});
    QCoro::Task<LoadResult<MotivationOrder>> fetchOrderById(std::int64_t id);
    QCoro::Task<ListLoadResult<MotivationOrderStatus>> fetchOrdersStatuses();
    QCoro::Task<LoadResult<MotivationOrder>> orderProduct(std::int64_t productId);
    QCoro::Task<LoadResult<MotivationWallet>> fetchWallet();
    // One item: the page's history with the period's statistics.
    QCoro::Task<ListLoadResult<MotivationWalletHistory>> fetchTransactions(MotivationWalletTransactionsFilter filter,
                                                                           std::int64_t page);
    QCoro::Task<LoadResult<MotivationProfile>> fetchProfile();
    // Ten entries of a competition's rating a page, by place.
    QCoro::Task<ListLoadResult<MotivationProfile>> fetchRatings(std::optional<std::int64_t> campaignId,
                                                                std::int64_t page);

private:
    // readItem gets a bare JSON value rather than an object, because a list may hold plain
    // strings, as for fetchTasksStatuses. The body is optional, so a request can be made without
    // one.
    template <typename T>
    QCoro::Task<ListLoadResult<T>> listCall(QString url, std::optional<boost::json::object> body, QString failureText,
                                            QString operationName,
                                            std::function<T(const boost::json::value&)> readItem);
    // Counterpart of listCall for one entity: readItem is handed an object, so the answer's
    // payload must be known to be one before it is called.
    template <typename T>
    QCoro::Task<LoadResult<T>> singleCall(QString url, std::optional<boost::json::object> body, QString failureText,
                                          QString operationName, std::function<T(const boost::json::object&)> readItem);
    // For calls whose answer carries nothing to parse: there is no reader, the result is a bool,
    // and a body is mandatory.
    QCoro::Task<LoadResult<bool>> plainCall(QString url, boost::json::object body, QString failureText,
                                            QString operationName);

    // Not owned, like m_userErrors: a coroutine still suspended may use either pointer when it
    // resumes.
    ApiClient* m_api;
    const UserErrors* m_userErrors;
    // Empty when the constructor's default is used. Calling an empty std::function throws
    // std::bad_function_call, so it has to be tested first, and the pointer it returns may be null
    // as well.
    std::function<StorageRepository*()> m_storage;
};

} // namespace zanth::motivation
