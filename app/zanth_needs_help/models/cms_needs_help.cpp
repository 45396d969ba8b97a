/*
 * Reads help requests and section items from JSON, writes requests back, and derives the picture
 * address and date text that pages show. Each fromJson lets the shared readers fill the common
 * keys first and then adds or corrects its own, so the order of those steps matters.
 */
#include "cms_needs_help.h"

#include "zanth_common/utils/icu_date_format.h"
#include "zanth_common/utils/json.h"

#include <boost/json/serialize.hpp>

namespace zanth::needs_help {

namespace {

} // namespace

NeedsHelpAttributes NeedsHelpAttributes::fromJson(const boost::json::object& o) {
    NeedsHelpAttributes a;
    readCommon(o, a);
    a.recipient = json::optionalString(o, "recipient");
    a.bankCardNumber = json::optionalString(o, "bankCardNumber");
    return a;
}

boost::json::object NeedsHelpAttributes::toJson() const {
    boost::json::object o = CmsAttributes::toJson();
    cmsjson::putOptional(o, "recipient", recipient);
    cmsjson::putOptional(o, "bankCardNumber", bankCardNumber);
    return o;
}

// The cast alone would also accept a subclass of NeedsHelpAttributes, and a.equals(b) could then
// differ from b.equals(a); comparing the exact types keeps equality symmetric.
bool NeedsHelpAttributes::equals(const CmsAttributes& other) const {
    const auto* b = dynamic_cast<const NeedsHelpAttributes*>(&other);
    return b && typeid(*this) == typeid(other) && commonEquals(other) && recipient == b->recipient &&
           bankCardNumber == b->bankCardNumber;
}

CmsNeedsHelpInfo CmsNeedsHelpInfo::fromJson(const boost::json::object& o) {
    CmsNeedsHelpInfo item;
    readBase(o, item, ReadKeys{true, true, true});
    // Without a summary the request still counts as a help request to the likes and views.
    if (const auto* summary = o.if_contains("summary"); !summary || summary->is_null())
        item.summary->objType = UserActionsObjType::needHelp;
    // A missing key and an explicit null are treated alike: additionalAttributes stays null.
    if (const auto* v = o.if_contains("additionalAttributes"); v && !v->is_null()) {
        item.additionalAttributes = std::make_shared<const NeedsHelpAttributes>(
            NeedsHelpAttributes::fromJson(cmsjson::asObject(*v, "additionalAttributes")));
        // Both pointers share one const object, one typed for this class and one for the base.
        // Code that replaces one must replace the other, or imageUrl and the general attributes
        // would describe different data.
        item.attributes = item.additionalAttributes;
    }
    item.readPublication(o);
    return item;
}

boost::json::object CmsNeedsHelpInfo::toJson() const {
    boost::json::object o = BaseCmsModel::toJson();
    writePublication(o);
    return o;
}

// The old picture's address is returned as it stands; storageBase is used only for the header
// file.
std::optional<QString> CmsNeedsHelpInfo::imageUrl(const QString& storageBase) const {
    if (!additionalAttributes)
        return std::nullopt;
    if (const auto old = additionalAttributes->oldImage())
        return old->url;
    if (const auto file = additionalAttributes->image())
        return file->url(storageBase).toString();
    return std::nullopt;
}

std::optional<QString> CmsNeedsHelpInfo::formatedCreatedDate() const {
    // The text is made on the first call and again whenever createdAt differs from the date it was
    // made from. The absence of a date is remembered in the same way.
    if (!m_hasFormatted || m_formattedFrom != createdAt) {
        m_formattedFrom = createdAt;
        m_formatted = createdAt ? std::optional<QString>(icu_format::formatSkeleton(*createdAt, QStringLiteral("yMd")))
                                : std::nullopt;
        m_hasFormatted = true;
    }
    return m_formatted;
}

QString CmsNeedsHelpInfo::toString() const {
    return QStringLiteral("formatedCreatedDate: ") + formatedCreatedDate().value_or(QStringLiteral("null"));
}

// The cached date text is not compared here, so having formatted one of two equal items does not
// set them apart.
bool CmsNeedsHelpInfo::operator==(const CmsNeedsHelpInfo& b) const {
    return BaseCmsModel::operator==(b) && samePublication(b);
}

CmsSectionContent CmsSectionContent::fromJson(const boost::json::object& o) {
    CmsSectionContent content;
    readBase(o, content, ReadKeys{true, true, true});
    // Has to follow readBase, so that a version read there does not stay in a section item.
    content.mobileAppVersion.reset();
    if (const auto* v = o.if_contains("additionalAttributes"); v && !v->is_null())
        content.attributes = std::make_shared<const CmsAttributes>(
            CmsAttributes::fromJson(cmsjson::asObject(*v, "additionalAttributes")));
    return content;
}

// Only the header file counts here; unlike a help request, a section item does not fall back on an
// old-style picture.
std::optional<QString> CmsSectionContent::imageUrl(const QString& storageBase) const {
    if (!attributes)
        return std::nullopt;
    if (const auto file = attributes->image())
        return file->url(storageBase).toString();
    return std::nullopt;
}

} // namespace zanth::needs_help
