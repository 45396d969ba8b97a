#pragma once

#include "zanth_common/models/content/cms_base.h"

#include <QString>

#include <array>
#include <optional>

namespace zanth {

// The discounts' content search: always of type discounts, by section or by tag. The key is the
// base filter's, so two filters of one section and tag share their paging count.
struct CmsDiscountsFilter : CmsBaseFilter {
    CmsDiscountsFilter() { type = CmsContentType::discounts; }
    static CmsDiscountsFilter bySection(QString name) {
        CmsDiscountsFilter filter;
        filter.section = std::move(name);
        return filter;
    }
    static CmsDiscountsFilter byTag(QString name) {
        CmsDiscountsFilter filter;
        filter.tag = std::move(name);
        return filter;
    }
    bool operator==(const CmsDiscountsFilter&) const = default;
};

// The sections the discounts page offers as tiles, in the page's order.
enum class DiscountSection {
    discountInsuranceProducts,
    discountHealth,
    discountShops,
    discountBeautyCenters,
    discountLegalSupport,
    discountFoodDeliveryService,
    discountMobileConnection,
    discountEducationalPrograms,
    discountTravel,
    discountEntertainment,
    discountCateringServices,
};

inline constexpr std::array<DiscountSection, 11> kDiscountSections{
    DiscountSection::discountInsuranceProducts, DiscountSection::discountHealth,
    DiscountSection::discountShops,             DiscountSection::discountBeautyCenters,
    DiscountSection::discountLegalSupport,      DiscountSection::discountFoodDeliveryService,
    DiscountSection::discountMobileConnection,  DiscountSection::discountEducationalPrograms,
    DiscountSection::discountTravel,            DiscountSection::discountEntertainment,
    DiscountSection::discountCateringServices,
};

// The tile's text, with the line breaks the tile shows.
QString tileText(DiscountSection section);
// The section's name as the back end stores it: the tile's text without its line breaks.
QString categoryName(DiscountSection section);
// "DiscountSection." and the value's name.
QString toString(DiscountSection section);

} // namespace zanth
