#pragma once

#include "zanth_common/models/base_response.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_information/models/cms_instruction.h"

#include <QCoroTask>

#include <optional>

namespace zanth::information {

// The instructions of the content service: pages of the list and one by id.
class CmsInstructionsRepository : public NewCmsRepository {
public:
    using NewCmsRepository::NewCmsRepository;

    struct ListQuery {
        std::int64_t page = 0;
        std::int64_t limit = 10;
        // Before the fixed "isPinned" and "publishDate" descending.
        QList<Sort> sort;
        std::optional<bool> isMainPage;
        std::optional<CmsPublishStatus> status;
    };

    static boost::json::object listBody(const ListQuery& query);

    QCoro::Task<ListLoadResult<CmsInstruction>> loadInstructions(ListQuery query);
    // The first instruction of the plain search; none on any failure or an empty list.
    QCoro::Task<std::optional<CmsInstruction>> loadSalaryCardInstruction();
    QCoro::Task<LoadResult<CmsInstruction>> fetchInstructionById(std::int64_t id);
};

} // namespace zanth::information
