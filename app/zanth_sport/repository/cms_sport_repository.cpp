/*
 * Asks the content service for one page of five sport texts, newest first, and turns the answer
 * into a single item. searchBody() does the ordering and loadContent() relies on it by taking the
 * first entry.
 */
#include "cms_sport_repository.h"

#include "zanth_common/services/network/load_result_mixin.h"

namespace zanth::sport {

boost::json::object CmsSportRepository::searchBody() {
    boost::json::array sort{boost::json::object{{"direction", "DESC"}, {"field", "publishDate"}}};
    return boost::json::object{{"contentInfo", CmsSportFilter().toJson()},
                               {"pageInfo", boost::json::object{{"page", 0}, {"size", 5}, {"sort", std::move(sort)}}}};
}

QCoro::Task<LoadResult<CmsSport>> CmsSportRepository::loadContent() {
    // The request closure holds its own copy of the base repository, so it does not depend on this
    // object while the load is suspended.
    const NewCmsRepository copy = *this;
    // first() needs a non-empty list, so the last function accepts an answer only if it holds at
    // least one item.
    return loadResult<CmsSport, CmsSportResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить информацию о спорте"),
        [](const boost::json::value* json) { return CmsSportResponse::fromJson(json); },
        [copy]() { return copy.cmsPostUri(searchBody()); },
        [](const CmsSportResponse& r) { return LoadResult<CmsSport>::success(r.data.first()); },
        QStringLiteral("Загрузка спорта"),
        [](const CmsSportResponse& r) -> std::optional<bool> { return r.success && !r.data.isEmpty(); });
}

} // namespace zanth::sport
