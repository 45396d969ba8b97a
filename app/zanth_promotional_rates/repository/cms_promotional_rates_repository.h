#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_promotional_rates/models/cms_promotional_rates.h"

#include <QCoroTask>

#include <optional>

namespace zanth::promotional_rates {

// The offers of the content service: all of them in one search, or the one of an id.
class CmsPromotionalRatesRepository : public NewCmsRepository {
public:
    using NewCmsRepository::NewCmsRepository;

    static constexpr int kLimit = 100;

    // No sort: the service's own order is the one shown.
    static boost::json::object searchBody(std::optional<std::int64_t> id);

    QCoro::Task<ListLoadResult<CmsPromotionalRates>> loadPromotionalRates(std::optional<std::int64_t> id = {});
};

} // namespace zanth::promotional_rates
