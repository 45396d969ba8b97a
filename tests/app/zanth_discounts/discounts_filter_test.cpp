// The discounts' sections and filters: what a tile shows, what the service is sent.

#include "zanth_discounts/models/cms_discounts_filter.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

const QString kShops = QStringLiteral("Магазины");
const QString kHealth = QStringLiteral("Здоровье");

TEST(DiscountSection, TilesBreakTheirLinesAndTheCategoryNamesDoNot) {
    for (DiscountSection section : kDiscountSections) {
        EXPECT_FALSE(categoryName(section).contains(QLatin1Char('\n'))) << toString(section).toStdString();
        EXPECT_EQ(QString(tileText(section)).remove(QLatin1Char('\n')), categoryName(section));
    }
    EXPECT_EQ(tileText(DiscountSection::discountLegalSupport),
              QStringLiteral("Нотариальная и \nюридическая поддержка"));
    EXPECT_EQ(categoryName(DiscountSection::discountLegalSupport),
              QStringLiteral("Нотариальная и юридическая поддержка"));
    EXPECT_EQ(toString(DiscountSection::discountCateringServices),
              QStringLiteral("DiscountSection.discountCateringServices"));

    // A section's filter and a tag's have exactly their own key beside the type, and one key each.
    EXPECT_EQ(boost::json::serialize(CmsDiscountsFilter::bySection(kShops).toJson()),
              R"({"type":"discounts","section":"Магазины"})");
    EXPECT_EQ(boost::json::serialize(CmsDiscountsFilter::byTag("##семья").toJson()),
              R"({"type":"discounts","tag":"##семья"})");
    EXPECT_EQ(CmsDiscountsFilter::bySection(kShops).uId(), CmsDiscountsFilter::bySection(kShops).uId());
    EXPECT_NE(CmsDiscountsFilter::bySection(kShops).uId(), CmsDiscountsFilter::bySection(kHealth).uId());
}

} // namespace
