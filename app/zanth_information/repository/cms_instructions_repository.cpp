/*
 * Builds the content service's requests for instructions and turns the replies into load results.
 * The list and the single instruction take the same path: a request function and a conversion
 * function go to a shared loading helper together with the user-facing error text. Both replies
 * are parsed as the same response type, so one instruction arrives as a list too.
 */
#include "cms_instructions_repository.h"

#include "zanth_common/services/network/load_result_mixin.h"

namespace zanth::information {

// An unset filter is left out of the body, which differs from sending false. A default query gives
// just the type, page 0, size 10 and the two fixed sort entries.
boost::json::object CmsInstructionsRepository::listBody(const ListQuery& query) {
    boost::json::object info{{"type", "simpleInstruction"}};
    if (query.isMainPage)
        info["isMainPage"] = *query.isMainPage;
    if (query.status)
        info["status"] = boost::json::array{json::fromQString(cmsPublishStatusText(*query.status))};
    boost::json::array sort;
    // The caller's entries go first, so pinning and date order only what those leave equal.
    for (const Sort& entry : query.sort)
        sort.push_back(entry.toJson());
    sort.push_back(boost::json::object{{"direction", "DESC"}, {"field", "isPinned"}});
    sort.push_back(boost::json::object{{"direction", "DESC"}, {"field", "publishDate"}});
    return boost::json::object{
        {"contentInfo", std::move(info)},
        {"pageInfo", boost::json::object{{"page", query.page}, {"size", query.limit}, {"sort", std::move(sort)}}}};
}

QCoro::Task<ListLoadResult<CmsInstruction>> CmsInstructionsRepository::loadInstructions(ListQuery query) {
    // The request function keeps its own copy of the base repository and does not reach back
    // through this object.
    const NewCmsRepository copy = *this;
    return loadListResult<CmsInstruction, CmsInstructionsResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить инструкции"),
        [](const boost::json::value* json) { return CmsInstructionsResponse::fromJson(json); },
        [copy, body = listBody(query)]() { return copy.cmsPostUri(body); },
        [](const CmsInstructionsResponse& r) {
            return ListLoadResult<CmsInstruction>::success(r.data, r.total, r.page, r.limit);
        },
        QStringLiteral("Загрузка инструкций"));
}

// One entry with no filter and no sort of its own: the first pinned instruction by date, or the
// newest if none is pinned.
QCoro::Task<std::optional<CmsInstruction>> CmsInstructionsRepository::loadSalaryCardInstruction() {
    ListQuery query;
    query.limit = 1;
    auto loading = loadInstructions(query);
    const ListLoadResult<CmsInstruction> result = co_await std::move(loading);
    if (result.error || !result.items || result.items->isEmpty())
        co_return std::nullopt;
    co_return result.items->first();
}

QCoro::Task<LoadResult<CmsInstruction>> CmsInstructionsRepository::fetchInstructionById(std::int64_t id) {
    const NewCmsRepository copy = *this;
    return loadResult<CmsInstruction, CmsInstructionsResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить инструкцию"),
        [](const boost::json::value* json) { return CmsInstructionsResponse::fromJson(json); },
        [copy, id]() { return copy.loadContentById(id, CmsContentType::simpleInstruction); },
        [](const CmsInstructionsResponse& r) {
            // An empty "data" is a success without an instruction.
            LoadResult<CmsInstruction> result;
            // Data stays unset for an empty reply, so callers must check it even after a success.
            if (!r.data.isEmpty())
                result.data = r.data.first();
            return result;
        },
        QStringLiteral("Загрузка инструкции"));
}

} // namespace zanth::information
