/*
 * Turns the JSON of preferential offers into model objects, writes attributes and rate lines back
 * to JSON, and derives the values pages show: the term's day, the phone and the picture's address.
 * Reading goes from the offer down to its attributes and from there to the rate lines, and an
 * error thrown at a lower level is not caught on the way up. The attributes are held once and
 * shared by the general and the typed pointer.
 */
#include "cms_promotional_rates.h"

#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"


namespace zanth::promotional_rates {

namespace {

std::optional<QString> optionalText(const boost::json::object& o, boost::json::string_view key) {
    return json::optionalString(o, key);
}

} // namespace

CmsPromotionalRatesItem CmsPromotionalRatesItem::fromJson(const boost::json::object& o) {
    CmsPromotionalRatesItem item;
    item.id = json::string(o, "id");
    item.buttonBankRate = json::string(o, "buttonBankRate");
    item.bankRateComment = optionalText(o, "bankRateComment");
    item.bankRateInformation = optionalText(o, "bankRateInformation");
    item.initialFeeInformation = optionalText(o, "initialFeeInformation");
    return item;
}

boost::json::object CmsPromotionalRatesItem::toJson() const {
    boost::json::object o{{"id", json::fromQString(id)}, {"buttonBankRate", json::fromQString(buttonBankRate)}};
    cmsjson::putOptional(o, "bankRateComment", bankRateComment);
    cmsjson::putOptional(o, "bankRateInformation", bankRateInformation);
    cmsjson::putOptional(o, "initialFeeInformation", initialFeeInformation);
    return o;
}

CmsPromotionalRatesAttributes CmsPromotionalRatesAttributes::fromJson(const boost::json::object& o) {
    CmsPromotionalRatesAttributes a;
    readCommon(o, a);
    // Without a list the items stay empty; otherwise they keep the order of the array.
    if (const auto* list = json::optionalArray(o, "items"))
        for (const auto& entry : *list)
            a.items.push_back(CmsPromotionalRatesItem::fromJson(cmsjson::asObject(entry, "items")));
    a.termsRegistration = json::string(o, "termsRegistration");
    a.initialFee = json::string(o, "initialFee");
    a.bankRate = json::string(o, "bankRate");
    if (const auto term = optionalText(o, "offerTerm"))
        a.offerTerm = dates::str2DateTimeUtcNullable(*term);
    return a;
}

boost::json::object CmsPromotionalRatesAttributes::toJson() const {
    // The base class writes its fields first; the keys set below are then added or replace those
    // of the same name.
    boost::json::object o = CmsAttributes::toJson();
    // Offers carry no contact list of their own.
    o.erase("contacts");
    boost::json::array lines;
    for (const auto& item : items)
        lines.push_back(item.toJson());
    o["items"] = std::move(lines);
    o["termsRegistration"] = json::fromQString(termsRegistration);
    o["initialFee"] = json::fromQString(initialFee);
    o["bankRate"] = json::fromQString(bankRate);
    // Without a term the key is left out, not written as null.
    if (offerTerm)
        o["offerTerm"] = json::fromQString(dates::dateTime2UtcIso8601(*offerTerm));
    return o;
}

bool CmsPromotionalRatesAttributes::equals(const CmsAttributes& other) const {
    const auto* b = dynamic_cast<const CmsPromotionalRatesAttributes*>(&other);
    // The cast alone would also accept a class derived from this one; comparing the typeids
    // demands the same exact type, so the result does not depend on which side is asked. The null
    // check on b must come before its fields are read.
    return b && typeid(*this) == typeid(other) && commonEquals(other) && termsRegistration == b->termsRegistration &&
           initialFee == b->initialFee && offerTerm == b->offerTerm && bankRate == b->bankRate && items == b->items;
}

std::optional<QDateTime> CmsPromotionalRatesAttributes::displayOfferTermDate() const {
    if (!offerTerm)
        return std::nullopt;
    // The date is taken in UTC and only then set into local time, with no conversion of the
    // instant. A term of 20:59 UTC on the 30th gives the 30th at 23:59 in every zone, while a
    // plain conversion at UTC+5 would give 01:59 on the next day.
    const QDate day = offerTerm->toUTC().date();
    return QDateTime(day, QTime(23, 59, 0), Qt::LocalTime);
}

CmsPromotionalRates CmsPromotionalRates::fromJson(const boost::json::object& o) {
    CmsPromotionalRates offer;
    readBase(o, offer, ReadKeys{true, true, true});
    // Offers know no version of the app.
    offer.mobileAppVersion.reset();
    // A missing key and an explicit null are treated alike: additionalAttributes stays null.
    if (const auto* v = o.if_contains("additionalAttributes"); v && !v->is_null()) {
        offer.additionalAttributes = std::make_shared<const CmsPromotionalRatesAttributes>(
            CmsPromotionalRatesAttributes::fromJson(cmsjson::asObject(*v, "additionalAttributes")));
        // Both pointers share one const object, so the general view and the typed one cannot drift
        // apart.
        offer.attributes = offer.additionalAttributes;
    }
    return offer;
}

std::optional<Phone> CmsPromotionalRates::mobilePhone() const {
    if (!attributes)
        return std::nullopt;
    // A coordinator record without a phone falls through to the attributes' own number.
    if (attributes->coordinatorDto && attributes->coordinatorDto->phone)
        return attributes->coordinatorDto->phone;
    return attributes->mobilePhone;
}

QString CmsPromotionalRates::iconName(const QString& section) {
    // Built once, on the first call. The section must match a key exactly, letter case included;
    // QHash::value returns an empty string for any other.
    static const QHash<QString, QString> names{
        {QStringLiteral("Карты"), QStringLiteral("cards")},
        {QStringLiteral("Премиальное обслуживание"), QStringLiteral("premium")},
        {QStringLiteral("Ипотека"), QStringLiteral("mortgage")},
        {QStringLiteral("Накопительные счета и вклады"), QStringLiteral("contribution")},
        {QStringLiteral("Кредиты"), QStringLiteral("credit")},
    };
    return names.value(section);
}

std::optional<QString> CmsPromotionalRates::iconImageUrl(const QString& storageBase) const {
    if (section.isEmpty())
        return std::nullopt;
    // The base is put in front as it stands and the path brings its own leading slash. For the
    // section "Ипотека" the address ends in /getFile/lumo-cms/offers/mortgage.
    return storageBase + QStringLiteral("/getFile/lumo-cms/offers/") + iconName(section);
}

} // namespace zanth::promotional_rates
