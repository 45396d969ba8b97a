#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_needs_help/models/cms_needs_help.h"

#include <QCoroTask>

#include <optional>

namespace zanth::needs_help {

// The help requests of the content service: one page of the newest hundred, never more.
class NeedsHelpRepository : public NewCmsRepository {
public:
    using NewCmsRepository::NewCmsRepository;

    static constexpr int kPageSize = 100;
    static boost::json::object searchBody();
    QCoro::Task<ListLoadResult<CmsNeedsHelpInfo>> loadNeedsHelpList();
};

// The newest item of a content section; none when the section has nothing published.
class NewCmsSectionRepository : public NewCmsRepository {
public:
    using NewCmsRepository::NewCmsRepository;

    static boost::json::object searchBody(CmsContentType type);
    QCoro::Task<LoadResult<std::optional<BaseSectionContent>>> loadSectionContent(CmsContentType type);
};

} // namespace zanth::needs_help
