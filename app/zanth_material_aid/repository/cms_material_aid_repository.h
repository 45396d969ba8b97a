#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_material_aid/models/cms_material_aid.h"

#include <QCoroTask>

namespace zanth::material_aid {

// The material aid information of the content service: the published items first, the newest
// first among them.
class CmsMaterialAidRepository : public NewCmsRepository {
public:
    using NewCmsRepository::NewCmsRepository;

    static boost::json::object searchBody();
    QCoro::Task<ListLoadResult<CmsMaterialAidContent>> fetchContent();
};

} // namespace zanth::material_aid
