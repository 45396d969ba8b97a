/*
 * Turns a discount section into three texts: the one on its tile, the category name and the
 * enumerator's name with a prefix. The category name falls back to the tile's text except for the
 * four sections whose tile text has a line break. Changing the tile text of one of the other seven
 * therefore changes its category name too.
 */
#include "cms_discounts_filter.h"

namespace zanth {

QString tileText(DiscountSection section) {
    // The switch has no default, so compilers that check enum switches can report a new section
    // without a text.
    switch (section) {
    case DiscountSection::discountInsuranceProducts:
        return QStringLiteral("Льготные страховые \nпродукты");
    case DiscountSection::discountHealth:
        return QStringLiteral("Здоровье");
    case DiscountSection::discountShops:
        return QStringLiteral("Магазины");
    case DiscountSection::discountBeautyCenters:
        return QStringLiteral("Центры красоты");
    case DiscountSection::discountLegalSupport:
        return QStringLiteral("Нотариальная и \nюридическая поддержка");
    case DiscountSection::discountFoodDeliveryService:
        return QStringLiteral("Служба доставки еды");
    case DiscountSection::discountMobileConnection:
        return QStringLiteral("Мобильная \nсвязь");
    case DiscountSection::discountEducationalPrograms:
        return QStringLiteral("Образовательные \nпрограммы");
    case DiscountSection::discountTravel:
        return QStringLiteral("Отдых, путешествия");
    case DiscountSection::discountEntertainment:
        return QStringLiteral("Развлечения");
    case DiscountSection::discountCateringServices:
        return QStringLiteral("Скидки на услуги питания");
    }
    return {};
}

QString categoryName(DiscountSection section) {
    switch (section) {
    case DiscountSection::discountInsuranceProducts:
        return QStringLiteral("Льготные страховые продукты");
    case DiscountSection::discountLegalSupport:
        return QStringLiteral("Нотариальная и юридическая поддержка");
    case DiscountSection::discountMobileConnection:
        return QStringLiteral("Мобильная связь");
    case DiscountSection::discountEducationalPrograms:
        return QStringLiteral("Образовательные программы");
    // Example: discountHealth lands here and gives "Здоровье", while discountMobileConnection has
    // its own case because its tile text breaks after the first word.
    default:
        return tileText(section);
    }
}

QString toString(DiscountSection section) {
    // Indexed by the enumerator's value, so the order must match the enum: discountTravel is 8 and
    // picks the ninth name. A new section needs its name at the same position.
    static const char* const names[] = {
        "discountInsuranceProducts", "discountHealth",         "discountShops",
        "discountBeautyCenters",     "discountLegalSupport",   "discountFoodDeliveryService",
        "discountMobileConnection",  "discountEducationalPrograms", "discountTravel",
        "discountEntertainment",     "discountCateringServices",
    };
    return QStringLiteral("DiscountSection.") + QLatin1String(names[int(section)]);
}

} // namespace zanth
