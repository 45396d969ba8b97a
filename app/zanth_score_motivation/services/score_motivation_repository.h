#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_score_motivation/models/score_motivation_filter.h"
#include "zanth_score_motivation/models/score_motivation_models.h"

#include <boost/json/object.hpp>

#include <QCoroTask>

#include <optional>

namespace zanth {
class ApiClient;
class UserErrors;
} // namespace zanth

namespace zanth::score {

inline constexpr int kHistoryPageSize = 10;

// The body of a history page: the paging, the summary flag, every filter kind (an absent kind an
// empty list) and the scheme.
boost::json::object historyBody(bool fillSummary, const ScoreFilters& filters,
                                std::optional<MotivationType> motivationType, qint64 page);
// The body of a page of one product group's history.
boost::json::object productHistoryBody(qint64 productGroupId, qint64 page);

// The score-motivation service. Keeps no state and never throws.
class ScoreMotivationRepository {
public:
    // Both must outlive the repository and its calls.
    ScoreMotivationRepository(ApiClient& api, const UserErrors& userErrors);

    QString baseUrl() const;

    // An entry list whose sums would not fit a whole number fails as unreadable.
    QCoro::Task<ListLoadResult<MotivationScoreModel>> fetchUserScoreInfo();
    // One item: the page's history with the selection's totals.
    QCoro::Task<ListLoadResult<ScoreMotivationHistory>> fetchList(bool fillSummary, ScoreFilters filters,
                                                                  std::optional<MotivationType> motivationType,
                                                                  qint64 page);
    QCoro::Task<LoadResult<ScoreMotivationFilters>> fetchFilters();
    QCoro::Task<ListLoadResult<ProductInfo>> fetchProductInfo();
    QCoro::Task<ListLoadResult<ScoreMotivationHistory>> fetchProductDetails(qint64 productGroupId, qint64 page);

private:
    QCoro::Task<ListLoadResult<ScoreMotivationHistory>> historyPage(boost::json::object body, QString failureText,
                                                                    QString operationName);

    ApiClient* m_api;
    const UserErrors* m_userErrors;
};

} // namespace zanth::score
