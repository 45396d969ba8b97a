/*
 * Builds the requests for discounts and turns the replies into results. The three loads follow one
 * pattern: a shared helper gets the error text, a parser, the request and a mapping from the
 * parsed reply to a result. None of them is a coroutine itself; each returns the helper's task, so
 * the request lambdas hold what they need by value.
 */
#include "cms_discounts_repository.h"

#include "zanth_common/services/network/load_result_mixin.h"

#include <boost/json/array.hpp>

namespace zanth {

// Only the filter and the page vary: page 3 goes out as page 3 with size 5, without a range check.
boost::json::object CmsDiscountsRepository::loadDiscountsBody(const CmsDiscountsFilter& filter, std::int64_t page) {
    // The newest publication first.
    return boost::json::object{
        {"contentInfo", filter.toJson()},
        {"pageInfo",
         boost::json::object{
             {"page", page},
             {"size", kPageSize},
             {"sort", boost::json::array{boost::json::object{{"direction", "DESC"}, {"field", "publishDate"}}}}}}};
}

// The names come without paging, hence zeros where loadDiscounts passes total, page and limit.
QCoro::Task<ListLoadResult<QString>> CmsDiscountsRepository::loadAvailableCategories() {
    // The request may run after this function has returned, so it carries a copy and not this. The
    // base part alone is enough for cmsGetUri.
    const NewCmsRepository copy = *this;
    return loadListResult<QString, CmsCategoriesResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить категории скидок и льгот"),
        [](const boost::json::value* json) { return CmsCategoriesResponse::fromJson(json); },
        [copy]() {
            return copy.cmsGetUri(QStringLiteral("/get-section-events-by-user"),
                                  QueryParameters{{QStringLiteral("type"), QStringLiteral("discounts")}});
        },
        [](const CmsCategoriesResponse& r) { return ListLoadResult<QString>::success(r.data, 0, 0, 0); },
        QStringLiteral("Загрузка категорий скидок и льгот"));
}

QCoro::Task<ListLoadResult<CmsDiscount>> CmsDiscountsRepository::loadDiscounts(CmsDiscountsFilter filter,
                                                                               std::int64_t page) {
    const NewCmsRepository copy = *this;
    // Moved into a lambda that is not mutable, so body stays const there and a repeated call would
    // post the same content.
    boost::json::object body = loadDiscountsBody(filter, page);
    return loadListResult<CmsDiscount, CmsDiscountsResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить ставки и льготы"),
        [](const boost::json::value* json) { return CmsDiscountsResponse::fromJson(json); },
        [copy, body = std::move(body)]() { return copy.cmsPostUri(body); },
        [](const CmsDiscountsResponse& r) {
            return ListLoadResult<CmsDiscount>::success(r.data, r.total, r.page, r.limit);
        },
        QStringLiteral("Загрузка ставок и льгот"));
}

QCoro::Task<LoadResult<std::optional<CmsDiscount>>> CmsDiscountsRepository::fetchDiscountById(std::int64_t id) {
    const NewCmsRepository copy = *this;
    return loadResult<std::optional<CmsDiscount>, CmsDiscountsResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить подробную информацию"),
        [](const boost::json::value* json) { return CmsDiscountsResponse::fromJson(json); },
        [copy, id]() { return copy.loadContentById(id, CmsContentType::discounts); },
        [](const CmsDiscountsResponse& r) {
            // A reply by id has the same list form as a page, so its first entry is taken; first()
            // needs a non-empty list, hence the test.
            return LoadResult<std::optional<CmsDiscount>>::success(
                r.data.isEmpty() ? std::nullopt : std::optional<CmsDiscount>(r.data.first()));
        },
        QStringLiteral("Загрузка подробной информации (Скидки и льготы)"));
}

} // namespace zanth
