/*
 * Asks the content service for the material aid information and turns the answer, or its failure,
 * into a list result. The body of the request comes from searchBody(), and fetchContent() posts
 * it.
 */
#include "cms_material_aid_repository.h"

#include "zanth_common/services/network/load_result_mixin.h"

namespace zanth::material_aid {

// Asks for the first page of ten items. The store keeps only the first item, so the order of these
// sort keys decides which one the page shows.
boost::json::object CmsMaterialAidRepository::searchBody() {
    boost::json::array sort{boost::json::object{{"direction", "ASC"}, {"field", "status"}},
                            boost::json::object{{"direction", "DESC"}, {"field", "publishDate"}}};
    return boost::json::object{{"contentInfo", boost::json::object{{"type", "help"}}},
                               {"pageInfo", boost::json::object{{"page", 0}, {"size", 10}, {"sort", std::move(sort)}}}};
}

QCoro::Task<ListLoadResult<CmsMaterialAidContent>> CmsMaterialAidRepository::fetchContent() {
    // The request lambda holds its own copy of the base part, so it does not reach back into this
    // object.
    const NewCmsRepository copy = *this;
    return loadListResult<CmsMaterialAidContent, CmsMaterialAidResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить информацию о материальной помощи"),
        [](const boost::json::value* json) { return CmsMaterialAidResponse::fromJson(json); },
        [copy]() { return copy.cmsPostUri(searchBody()); },
        [](const CmsMaterialAidResponse& r) {
            return ListLoadResult<CmsMaterialAidContent>::success(r.data, r.total, r.page, r.limit);
        },
        QStringLiteral("Загрузка материальной помощи"));
}

} // namespace zanth::material_aid
