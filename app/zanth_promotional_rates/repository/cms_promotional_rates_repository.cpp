/*
 * Builds the search for offers and hands it to the shared loader with a parser for the reply and
 * the user's texts, getting back a list result.
 */
#include "cms_promotional_rates_repository.h"

#include "zanth_common/services/network/load_result_mixin.h"

namespace zanth::promotional_rates {

// For id 7 contentInfo holds the type and an "id" of 7; without an id the key is left out and the
// search goes by type alone. One page is asked for: page 0, with at most kLimit entries.
boost::json::object CmsPromotionalRatesRepository::searchBody(std::optional<std::int64_t> id) {
    boost::json::object info{{"type", json::fromQString(cmsContentTypeText(CmsContentType::promotionalRates))}};
    if (id)
        info["id"] = *id;
    return boost::json::object{{"contentInfo", std::move(info)},
                               {"pageInfo", boost::json::object{{"page", 0}, {"limit", kLimit}}}};
}

QCoro::Task<ListLoadResult<CmsPromotionalRates>> CmsPromotionalRatesRepository::loadPromotionalRates(
    std::optional<std::int64_t> id) {
    // The request lambda holds a copy of the base repository and the finished body, so it does not
    // depend on this object when it runs.
    const NewCmsRepository copy = *this;
    return loadListResult<CmsPromotionalRates, CmsPromotionalRatesResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить предложения для сотрудников"),
        [](const boost::json::value* json) { return CmsPromotionalRatesResponse::fromJson(json); },
        [copy, body = searchBody(id)]() { return copy.cmsPostUri(body); },
        [](const CmsPromotionalRatesResponse& r) {
            return ListLoadResult<CmsPromotionalRates>::success(r.data, r.total, r.page, r.limit);
        },
        QStringLiteral("Загрузка предложений для сотрудника"));
}

} // namespace zanth::promotional_rates
