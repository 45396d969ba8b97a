/*
 * Builds the JSON search bodies for the help requests and for a content section, and hands them to
 * the shared load helpers. Both loads go the same way: one lambda posts the body through
 * cmsPostUri, a second parses the reply, and a third turns the parsed reply into the load result.
 * newestFirst gives both searches the same order and start page.
 */
#include "needs_help_repository.h"

#include "zanth_common/services/network/load_result_mixin.h"

namespace zanth::needs_help {

namespace {

// With publishDate descending and page 0, size is the number of newest items wanted: 100 for the
// help list, 1 for a section.
boost::json::object newestFirst(boost::json::object contentInfo, int size) {
    boost::json::array sort{boost::json::object{{"direction", "DESC"}, {"field", "publishDate"}}};
    return boost::json::object{{"contentInfo", std::move(contentInfo)},
                               {"pageInfo", boost::json::object{{"page", 0}, {"size", size}, {"sort", std::move(sort)}}}};
}

} // namespace

boost::json::object NeedsHelpRepository::searchBody() { return newestFirst(CmsNeedsHelpFilter().toJson(), kPageSize); }

QCoro::Task<ListLoadResult<CmsNeedsHelpInfo>> NeedsHelpRepository::loadNeedsHelpList() {
    // The request lambda posts through this copy and not through this, so it does not depend on
    // the repository outliving the load.
    const NewCmsRepository copy = *this;
    return loadListResult<CmsNeedsHelpInfo, NeedsHelpListResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить данные"),
        [](const boost::json::value* json) { return NeedsHelpListResponse::fromJson(json); },
        [copy]() { return copy.cmsPostUri(searchBody()); },
        [](const NeedsHelpListResponse& r) {
            return ListLoadResult<CmsNeedsHelpInfo>::success(r.data, r.total, r.page, r.limit);
        },
        QStringLiteral("Загрузка данных \"Нужна помощь\""));
}

boost::json::object NewCmsSectionRepository::searchBody(CmsContentType type) {
    return newestFirst(boost::json::object{{"type", json::fromQString(cmsContentTypeText(type))}}, 1);
}

QCoro::Task<LoadResult<std::optional<BaseSectionContent>>> NewCmsSectionRepository::loadSectionContent(CmsContentType type) {
    const NewCmsRepository copy = *this;
    using Result = LoadResult<std::optional<BaseSectionContent>>;
    return loadResult<std::optional<BaseSectionContent>, CmsSectionContentResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить контент"),
        [](const boost::json::value* json) { return CmsSectionContentResponse::fromJson(json); },
        [copy, type]() { return copy.cmsPostUri(searchBody(type)); },
        [](const CmsSectionContentResponse& r) {
            // An empty reply is still a success holding nullopt, which lets a caller tell a
            // section without items from a failed load.
            return Result::success(r.data.isEmpty() ? std::nullopt : std::optional<BaseSectionContent>(r.data.first()));
        },
        QStringLiteral("Загрузка контента секции"));
}

} // namespace zanth::needs_help
