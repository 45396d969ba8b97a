#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_sport/models/cms_sport.h"

#include <QCoroTask>

namespace zanth::sport {

// The sport texts of the content service: the newest of the last five published.
class CmsSportRepository : public NewCmsRepository {
public:
    using NewCmsRepository::NewCmsRepository;

    static boost::json::object searchBody();
    // Fails on an answer without any item, as on a refused one.
    QCoro::Task<LoadResult<CmsSport>> loadContent();
};

} // namespace zanth::sport
