#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_health/models/cms_health.h"

#include <QCoroTask>

namespace zanth::health {

// The health offices of the content service, twenty a page, the newest first.
class CmsHealthRepository : public NewCmsRepository {
public:
    static constexpr int kPageSize = 20;

    using NewCmsRepository::NewCmsRepository;

    static boost::json::object searchBody(const CmsHealthFilter& filter, int page);
    QCoro::Task<ListLoadResult<CmsHealth>> fetchHealth(CmsHealthFilter filter, int page);
};

} // namespace zanth::health
