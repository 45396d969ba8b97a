/*
 * Reads activities and discounts from JSON and answers questions about their pictures,
 * attachments, length and expiry. Both kinds keep their extra attributes behind a shared pointer
 * to const data, which stays null when the JSON has none, so the accessors test it before use. A
 * discount puts its own attribute type behind that same base pointer, which lets the base
 * accessors work for it unchanged.
 */
#include "cms_activity.h"

#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"

namespace zanth {

void BaseCmsActivity::readActivity(const boost::json::object& o, BaseCmsActivity& a) {
    readBase(o, a, ReadKeys{true, false, false});
}

BaseCmsActivity BaseCmsActivity::fromJson(const boost::json::object& o) {
    BaseCmsActivity a;
    readActivity(o, a);
    if (const auto* v = o.if_contains("additionalAttributes"); v && !v->is_null())
        a.attributes = std::make_shared<const CmsAttributes>(
            CmsAttributes::fromJson(cmsjson::asObject(*v, "additionalAttributes")));
    return a;
}

std::optional<StorageFile> BaseCmsActivity::image() const {
    return attributes ? attributes->image() : std::nullopt;
}

std::optional<ContentMainImage> BaseCmsActivity::oldImage() const {
    return attributes ? attributes->oldImage() : std::nullopt;
}

// The old picture wins when both exist, and its url is returned as it is; only a StorageFile needs
// storageBase to form its address.
std::optional<QString> BaseCmsActivity::imageUrl(const QString& storageBase) const {
    if (const auto old = oldImage())
        return old->url;
    if (const auto file = image())
        return file->url(storageBase).toString();
    return std::nullopt;
}

QList<StorageFile> BaseCmsActivity::attachments() const {
    return attributes ? attributes->attachments : QList<StorageFile>();
}

std::optional<std::chrono::milliseconds> BaseCmsActivity::duration() const {
    const auto start = startDateEvent();
    const auto end = endDateEvent();
    if (!start || !end)
        return std::nullopt;
    // The result is negative when the end lies before the start.
    return std::chrono::milliseconds(start->msecsTo(*end));
}

CmsDiscountAttributes CmsDiscountAttributes::fromJson(const boost::json::object& o) {
    CmsDiscountAttributes a;
    readCommon(o, a);
    a.amountOfDiscount = json::string(o, "amountOfDiscount");
    a.aboutPartner = json::string(o, "aboutPartner");
    a.note = json::string(o, "note");
    a.contentTakeDiscount = json::string(o, "contentTakeDiscount");
    return a;
}

boost::json::object CmsDiscountAttributes::toJson() const {
    boost::json::object o = CmsAttributes::toJson();
    o["amountOfDiscount"] = json::fromQString(amountOfDiscount);
    o["aboutPartner"] = json::fromQString(aboutPartner);
    o["note"] = json::fromQString(note);
    o["contentTakeDiscount"] = json::fromQString(contentTakeDiscount);
    return o;
}

// The cast alone would also accept a class derived from this one; comparing typeid demands the
// same exact type on both sides, so swapping the two objects gives the same answer.
bool CmsDiscountAttributes::equals(const CmsAttributes& other) const {
    const auto* b = dynamic_cast<const CmsDiscountAttributes*>(&other);
    return b && typeid(*this) == typeid(other) && amountOfDiscount == b->amountOfDiscount &&
           aboutPartner == b->aboutPartner && note == b->note &&
           contentTakeDiscount == b->contentTakeDiscount && commonEquals(other);
}

CmsDiscount CmsDiscount::fromJson(const boost::json::object& o) {
    CmsDiscount d;
    readBase(o, d, ReadKeys{false, false, false});
    if (const auto* v = o.if_contains("additionalAttributes"); v && !v->is_null()) {
        d.discountAttributes = std::make_shared<const CmsDiscountAttributes>(
            CmsDiscountAttributes::fromJson(cmsjson::asObject(*v, "additionalAttributes")));
        // Both pointers own one object: discountAttributes reaches the discount fields, attributes
        // the common ones.
        d.attributes = d.discountAttributes;
    }
    if (const auto* ev = o.if_contains("eventDate"); ev && !ev->is_null())
        d.eventDate = EventDate::fromJson(cmsjson::asObject(*ev, "eventDate"));
    return d;
}

std::optional<QString> CmsDiscount::expireDateString() const {
    const auto end = endDateEvent();
    if (!end)
        return std::nullopt;
    // An end equal to the current moment still counts as valid, since only an earlier one is
    // expired. A discount with no end has already returned no text.
    if (*end < clock::now())
        return QStringLiteral("Истёк");
    return QStringLiteral("Действует до ") + ExtDateTime::ruGeneralDate(*end);
}

} // namespace zanth
