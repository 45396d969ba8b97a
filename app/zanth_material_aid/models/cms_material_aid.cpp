/*
 * Converts the material aid information between JSON and its models, and compares the attributes.
 * The keys of an item and the fields they fill sit in two parallel tables, which the reading loop
 * and the writing loop both walk by one index. A content item reads its base part first and its
 * additional attributes after it, then points the general attributes at that same object, so code
 * that knows only the base class sees the extended data.
 */
#include "cms_material_aid.h"

#include "zanth_common/utils/json.h"

namespace zanth::material_aid {

namespace {

// The item's keys in the order they are written.
constexpr const char* kItemKeys[] = {"id", "note", "buttonLink", "buttonName", "basisPayment", "amountPayment",
                                     "categoryWorkers", "buttonMoneyedAssistance"};

// Entry i belongs to kItemKeys[i]. Both loops are bounded by the key table alone, so a key added
// there needs its field here at the same place; a swapped pair would put texts into the wrong
// fields without any error.
std::optional<QString> CmsMaterialAidAttributesItem::*const kItemFields[] = {
    &CmsMaterialAidAttributesItem::id,           &CmsMaterialAidAttributesItem::note,
    &CmsMaterialAidAttributesItem::buttonLink,   &CmsMaterialAidAttributesItem::buttonName,
    &CmsMaterialAidAttributesItem::basisPayment, &CmsMaterialAidAttributesItem::amountPayment,
    &CmsMaterialAidAttributesItem::categoryWorkers, &CmsMaterialAidAttributesItem::buttonMoneyedAssistance,
};

} // namespace

CmsMaterialAidAttributesItem CmsMaterialAidAttributesItem::fromJson(const boost::json::object& o) {
    CmsMaterialAidAttributesItem item;
    for (std::size_t i = 0; i < std::size(kItemKeys); ++i)
        item.*kItemFields[i] = json::optionalString(o, kItemKeys[i]);
    return item;
}

boost::json::object CmsMaterialAidAttributesItem::toJson() const {
    boost::json::object o;
    for (std::size_t i = 0; i < std::size(kItemKeys); ++i)
        cmsjson::putOptional(o, kItemKeys[i], this->*kItemFields[i]);
    return o;
}

CmsMaterialAidAttributes CmsMaterialAidAttributes::fromJson(const boost::json::object& o) {
    CmsMaterialAidAttributes a;
    readCommon(o, a);
    if (const auto* list = json::optionalArray(o, "items"))
        for (const auto& entry : *list)
            a.items.push_back(CmsMaterialAidAttributesItem::fromJson(cmsjson::asObject(entry, "items")));
    return a;
}

boost::json::object CmsMaterialAidAttributes::toJson() const {
    boost::json::object o = CmsAttributes::toJson();
    // The information carries no contact list of its own.
    o.erase("contacts");
    boost::json::array kinds;
    for (const auto& item : items)
        kinds.push_back(item.toJson());
    o["items"] = std::move(kinds);
    return o;
}

bool CmsMaterialAidAttributes::equals(const CmsAttributes& other) const {
    const auto* b = dynamic_cast<const CmsMaterialAidAttributes*>(&other);
    // The cast alone would also accept a class derived from this one. Comparing the exact types
    // keeps equality the same from either side.
    return b && typeid(*this) == typeid(other) && commonEquals(other) && items == b->items;
}

CmsMaterialAidContent CmsMaterialAidContent::fromJson(const boost::json::object& o) {
    CmsMaterialAidContent content;
    readBase(o, content, ReadKeys{true, true, true});
    content.mobileAppVersion.reset();
    // A missing key and a JSON null are treated alike: additionalAttributes stays null and
    // attributes stays as readBase left it.
    if (const auto* v = o.if_contains("additionalAttributes"); v && !v->is_null()) {
        content.additionalAttributes = std::make_shared<const CmsMaterialAidAttributes>(
            CmsMaterialAidAttributes::fromJson(cmsjson::asObject(*v, "additionalAttributes")));
        content.attributes = content.additionalAttributes;
    }
    return content;
}

std::optional<Phone> CmsMaterialAidContent::mobilePhone() const {
    if (!attributes)
        return std::nullopt;
    if (attributes->coordinatorDto && attributes->coordinatorDto->phone)
        return attributes->coordinatorDto->phone;
    return attributes->mobilePhone;
}

} // namespace zanth::material_aid
