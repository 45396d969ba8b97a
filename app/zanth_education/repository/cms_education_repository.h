#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_education/models/cms_education.h"

#include <QCoroTask>

namespace zanth::education {

// The education item and the trainings of the content service.
class CmsEducationRepository : public NewCmsRepository {
public:
    using NewCmsRepository::NewCmsRepository;

    static constexpr int kTrainingsPageSize = 100;

    // The search body: the type alone as the filter, then the page's size and number; no sort.
    static boost::json::object searchBody(CmsContentType type, int size, std::int64_t page);
    // The failure text of a type's trainings: the external one's, or the internal one's for any other.
    static QString trainingsFailureText(CmsContentType type);

    // The first education item; an empty search is a failure.
    QCoro::Task<LoadResult<CmsEducation>> loadContent();
    QCoro::Task<ListLoadResult<CmsTraining>> loadTrainings(CmsContentType type, std::int64_t page);
};

} // namespace zanth::education
