/*
 * Turns a filter and a page number into a JSON search body, posts it, and maps the parsed reply to
 * a list result that carries the total.
 */
#include "cms_health_repository.h"

#include "zanth_common/services/network/load_result_mixin.h"

namespace zanth::health {

boost::json::object CmsHealthRepository::searchBody(const CmsHealthFilter& filter, int page) {
    boost::json::array sort{boost::json::object{{"direction", "DESC"}, {"field", "publishDate"}}};
    return boost::json::object{
        {"contentInfo", filter.toJson()},
        {"pageInfo", boost::json::object{{"page", page}, {"size", kPageSize}, {"sort", std::move(sort)}}}};
}

// This is a plain function that returns the loader's task, so the body is built at the call. The
// posting lambda owns that body and a copy of the base repository, and does not reach through this
// object when it runs.
QCoro::Task<ListLoadResult<CmsHealth>> CmsHealthRepository::fetchHealth(CmsHealthFilter filter, int page) {
    const NewCmsRepository copy = *this;
    return loadListResult<CmsHealth, CmsHealthResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить информацию по категории \"здоровье\""),
        [](const boost::json::value* json) { return CmsHealthResponse::fromJson(json); },
        [copy, body = searchBody(filter, page)]() { return copy.cmsPostUri(body); },
        [](const CmsHealthResponse& r) { return ListLoadResult<CmsHealth>::success(r.data, r.total, r.page, r.limit); },
        QStringLiteral("Загрузка здоровья"));
}

} // namespace zanth::health
