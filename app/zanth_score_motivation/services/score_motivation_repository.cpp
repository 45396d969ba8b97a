/*
 * Builds the request bodies for the score-motivation endpoints, sends them through the API client
 * and turns the answers into load results. A fetch hands the shared load helpers a parse step, a
 * request step and a mapping step, together with the texts for a failure. The two history queries
 * differ only in body and texts and meet in historyPage(). Score entries and products are checked
 * for overflow while they are parsed, so that sums too large for qint64 end as a failed load and
 * not as a wrong total on a screen. The request lambdas capture the client pointer and their
 * arguments by value, never the repository itself.
 */
#include "score_motivation_repository.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/json.h"

#include <boost/json/array.hpp>

namespace zanth::score {

namespace {

const QString kSummaryFailure = QStringLiteral("Не удалось загрузить информацию о баллах пользователя");
const QString kSummaryOperation = QStringLiteral("Загрузка информации о баллах пользователя");

// An absent time and an invalid one both give a null string, so historyBody() writes them just as
// it writes a missing period.
QString dayStartUtc(const std::optional<QDateTime>& value) {
    if (!value || !value->isValid())
        return {};
    return isoText(ExtDateTime::getDayStartUtc(*value));
}

// Needed only for the request body; for known schemes it hands over to the wire name of the
// models.
QString motivationBodyText(MotivationType type) {
    // The history body spells the unknown scheme in lower case, unlike the models.
    return type == MotivationType::unknown ? QStringLiteral("unknown") : motivationTypeWire(type);
}

// The builtin stores the wrapped result in sum even when it returns true, so a caller must drop
// sum after an overflow. Both checkSums() overloads do that by throwing at once.
bool addOverflows(qint64& sum, qint64 value) {
    return __builtin_add_overflow(sum, value, &sum);
}

// The sums the screens show of the entries: each of them must fit.
void checkSums(const QList<MotivationScoreModel>& entries) {
    // Each scheme has its own three sums, so large retail values do not count against scoreMsb.
    // Entries of another type are skipped and cannot make the check fail.
    for (const std::optional<MotivationType> type :
         {std::optional<MotivationType>(MotivationType::retail), std::optional<MotivationType>(MotivationType::scoreMsb)}) {
        qint64 score = 0;
        qint64 sold = 0;
        qint64 threshold = 0;
        for (const MotivationScoreModel& m : entries) {
            if (m.motivationType != type)
                continue;
            if (addOverflows(score, m.score) || addOverflows(sold, m.sold) ||
                addOverflows(threshold, m.positionThreshold))
                throw json::ReadError("the sum of the points does not fit a whole number");
        }
    }
}

void checkSums(const QList<ProductInfo>& products) {
    qint64 total = 0;
    for (const ProductInfo& p : products) {
        // What is missing to the threshold, and 0 once it is reached: threshold 100 with score 30
        // leaves 70, with score 120 leaves 0. thresholdTotals() uses the same formula, so the two
        // must change together.
        const qint64 rest = p.threshold > p.score ? p.threshold - p.score : 0;
        qint64 remaining = 0;
        // Points and rests run into one total over all positions. Scores 30 and 120 against
        // thresholds of 100 add up to 30 + 70 + 120 + 0 = 220. With non-negative values this
        // bounds both sums that thresholdTotals() later makes for a single position without checks
        // of its own.
        if (__builtin_sub_overflow(p.threshold, p.score, &remaining) || addOverflows(total, p.score) ||
            addOverflows(total, rest))
            throw json::ReadError("the sum of the points does not fit a whole number");
    }
}

} // namespace

// Sorts the mixed filter list into one array per kind in a single pass, keeping the order of
// selection within a kind. The wire form depends on the kind: a category is an object with its id,
// quarters and months are bare ids, and a position is its whole JSON form.
boost::json::object historyBody(bool fillSummary, const ScoreFilters& filters,
                                std::optional<MotivationType> motivationType, qint64 page) {
    using Kind = ScoreMotivationFilter::Kind;
    boost::json::array groups;
    boost::json::array quarters;
    boost::json::array years;
    boost::json::array months;
    boost::json::array positions;
    const ScoreMotivationFilter* period = nullptr;
    for (const ScoreMotivationFilter& f : filters) {
        switch (f.kind) {
        case Kind::category:
            groups.push_back(boost::json::object{{"id", f.id}});
            break;
        case Kind::quarter:
            quarters.push_back(f.id);
            break;
        case Kind::year:
            // The year goes out by name, because its id is only its index in the loaded list of
            // years.
            years.push_back(json::fromQString(f.name));
            break;
        case Kind::month:
            months.push_back(f.id);
            break;
        case Kind::positionType:
            positions.push_back(f.toJson());
            break;
        case Kind::date:
            // The first date filter with id 1 sets the period; later ones and those with another
            // id are ignored.
            if (!period && f.id == 1)
                period = &f;
            break;
        }
    }
    boost::json::object pageInfo;
    pageInfo["page"] = page;
    pageInfo["size"] = kHistoryPageSize;
    // The second key orders entries that share an itemDate; without it they could change places
    // between two page requests.
    pageInfo["sort"] = boost::json::array{boost::json::object{{"direction", "DESC"}, {"field", "itemDate"}},
                                          boost::json::object{{"direction", "DESC"}, {"field", "id"}}};
    boost::json::object body;
    body["pageInfo"] = std::move(pageInfo);
    body["fillSummary"] = fillSummary;
    body["productGroups"] = std::move(groups);
    body["quarters"] = std::move(quarters);
    body["years"] = std::move(years);
    body["months"] = std::move(months);
    // Both keys are written in any case; without a period they hold what a null string converts
    // to.
    body["from"] = json::fromQString(period ? dayStartUtc(period->fromDateTime) : QString());
    body["to"] = json::fromQString(period ? dayStartUtc(period->toDateTime) : QString());
    body["positions"] = std::move(positions);
    // No scheme at all is sent as JSON null, which differs from the unknown scheme, sent as the
    // text "unknown".
    body["motivationType"] = motivationType ? boost::json::value(json::fromQString(motivationBodyText(*motivationType)))
                                            : boost::json::value(nullptr);
    return body;
}

// Takes only the paging part from historyBody(), so page size and sort order are set in one place.
// The empty filter lists and the summary flag are left out of the result.
boost::json::object productHistoryBody(qint64 productGroupId, qint64 page) {
    boost::json::object body = historyBody(false, {}, std::nullopt, page);
    boost::json::object out;
    out["pageInfo"] = body["pageInfo"];
    out["productGroups"] = boost::json::array{boost::json::object{{"id", productGroupId}}};
    return out;
}

ScoreMotivationRepository::ScoreMotivationRepository(ApiClient& api, const UserErrors& userErrors)
    : m_api(&api), m_userErrors(&userErrors) {}

// Asks the client for its address on each call, so a changed backend address applies from the next
// request on.
QString ScoreMotivationRepository::baseUrl() const {
    return m_api->backendUrl() + QStringLiteral("/lumo-score-motivation/api/v1");
}

QCoro::Task<ListLoadResult<MotivationScoreModel>> ScoreMotivationRepository::fetchUserScoreInfo() {
    // The query is part of the path as the service has always been asked.
    const QString url = baseUrl() + QStringLiteral("/motivation/score/?mode=MONTH");
    ApiClient* api = m_api;
    return loadListResult<MotivationScoreModel, UserScoreInfoResponse>(
        *m_userErrors, kSummaryFailure,
        [](const boost::json::value* json) {
            // The check has to run inside the parse step: its exception is then handled by the
            // load helper like any other unreadable answer.
            UserScoreInfoResponse r = UserScoreInfoResponse::fromJson(json);
            checkSums(r.data);
            return r;
        },
        [api, url]() { return api->get(url); },
        [](const UserScoreInfoResponse& r) { return ListLoadResult<MotivationScoreModel>::success(r.data); },
        kSummaryOperation);
}

// Loads the whole response first and then repacks it as a list with one item, the page's history.
// The body and both texts are taken by value because the coroutine still needs them after its
// first suspension, when the caller's temporaries are gone.
QCoro::Task<ListLoadResult<ScoreMotivationHistory>>
ScoreMotivationRepository::historyPage(boost::json::object body, QString failureText, QString operationName) {
    const QString url = baseUrl() + QStringLiteral("/motivation/score/history");
    ApiClient* api = m_api;
    auto loading = loadResult<ScoreMotivationHistoryResponse, ScoreMotivationHistoryResponse>(
        *m_userErrors, failureText,
        [](const boost::json::value* json) { return ScoreMotivationHistoryResponse::fromJson(json); },
        [api, url, body = boost::json::value(std::move(body))]() { return api->post(url, body); },
        [](const ScoreMotivationHistoryResponse& r) { return LoadResult<ScoreMotivationHistoryResponse>::success(r); },
        operationName);
    const LoadResult<ScoreMotivationHistoryResponse> loaded = co_await std::move(loading);
    // A successful answer without history data also ends as a failure. If it carries no error
    // text, failureText takes its place.
    if (loaded.isSuccess() && loaded.data && loaded.data->data) {
        // The total comes from the response around the history, and
        // ScoreMotivationTransactionsPageState uses it to decide whether more pages follow.
        auto result = ListLoadResult<ScoreMotivationHistory>::success({*loaded.data->data}, loaded.data->total,
                                                                      loaded.data->page, loaded.data->limit);
        // success() is not given the request id here, so it is carried over by hand.
        result.requestId = loaded.requestId;
        co_return result;
    }
    co_return ListLoadResult<ScoreMotivationHistory>::failure(loaded.error.value_or(failureText), loaded.requestId,
                                                              loaded.noConnection);
}

// Not a coroutine itself: the body is built before the task is returned, so the filters are not
// needed afterwards.
QCoro::Task<ListLoadResult<ScoreMotivationHistory>>
ScoreMotivationRepository::fetchList(bool fillSummary, ScoreFilters filters, std::optional<MotivationType> motivationType,
                                     qint64 page) {
    return historyPage(historyBody(fillSummary, filters, motivationType, page),
                       QStringLiteral("Не удалось получить информацию о баллах пользователя"), kSummaryOperation);
}

// Pages count from 0, as loadProductInfoById() derives them from the number of entries it holds.
QCoro::Task<ListLoadResult<ScoreMotivationHistory>> ScoreMotivationRepository::fetchProductDetails(qint64 productGroupId,
                                                                                                   qint64 page) {
    return historyPage(productHistoryBody(productGroupId, page),
                       QStringLiteral("Не удалось загрузить историю для конкретного продукта"),
                       QStringLiteral("Загрузка истории достижений для продукта"));
}

QCoro::Task<LoadResult<ScoreMotivationFilters>> ScoreMotivationRepository::fetchFilters() {
    const QString url = baseUrl() + QStringLiteral("/motivation/filters");
    const QueryParameters query{{QStringLiteral("motivation"), QStringLiteral("RETAIL")},
                                {QStringLiteral("mode"), QStringLiteral("MONTH")}};
    ApiClient* api = m_api;
    // The last lambda accepts an answer only if r.success and r.data both hold. The mapping step
    // dereferences r.data and relies on that test.
    return loadResult<ScoreMotivationFilters, ScoreMotivationFiltersResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить информацию о фильтрах"),
        [](const boost::json::value* json) { return ScoreMotivationFiltersResponse::fromJson(json); },
        [api, url, query]() { return api->get(url, {}, query); },
        [](const ScoreMotivationFiltersResponse& r) { return LoadResult<ScoreMotivationFilters>::success(*r.data); },
        QStringLiteral("Загрузка информации о фильтрах (Мотивация)"),
        [](const ScoreMotivationFiltersResponse& r) -> std::optional<bool> { return r.success && r.data.has_value(); });
}

QCoro::Task<ListLoadResult<ProductInfo>> ScoreMotivationRepository::fetchProductInfo() {
    const QString url = baseUrl() + QStringLiteral("/motivation/products");
    const QueryParameters query{{QStringLiteral("motivation"), QStringLiteral("RETAIL")},
                                {QStringLiteral("mode"), QStringLiteral("MONTH")}};
    ApiClient* api = m_api;
    return loadListResult<ProductInfo, ProductInfoResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить информацию о продуктах, участвующих в программе"),
        [](const boost::json::value* json) {
            ProductInfoResponse r = ProductInfoResponse::fromJson(json);
            // Without data there is nothing to add up; the acceptance test at the end of this call
            // then refuses the answer.
            if (r.data)
                checkSums(*r.data);
            return r;
        },
        [api, url, query]() { return api->get(url, {}, query); },
        [](const ProductInfoResponse& r) { return ListLoadResult<ProductInfo>::success(*r.data); },
        QStringLiteral("Загрузка информации о продуктах, участвующих в программе достижений"),
        [](const ProductInfoResponse& r) -> std::optional<bool> { return r.success && r.data.has_value(); });
}

} // namespace zanth::score
