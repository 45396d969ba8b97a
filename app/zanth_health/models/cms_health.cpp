/*
 * Reads health offices from JSON, writes their attributes back and forms the address of an
 * office's picture. CmsHealth::fromJson fills the common fields first and then the attributes,
 * which read their own list of recommendations. The category and items accessors, and through them
 * the picture, draw on these attributes.
 */
#include "cms_health.h"

#include "zanth_common/utils/json.h"

namespace zanth::health {

CmsHealthItem CmsHealthItem::fromJson(const boost::json::object& o) {
    return {json::string(o, "id"), json::string(o, "title"), json::string(o, "content")};
}

boost::json::object CmsHealthItem::toJson() const {
    return {{"id", json::fromQString(id)}, {"title", json::fromQString(title)}, {"content", json::fromQString(content)}};
}

CmsHealthAttributes CmsHealthAttributes::fromJson(const boost::json::object& o) {
    CmsHealthAttributes a;
    readCommon(o, a);
    a.category = json::string(o, "category");
    // Without the array the list stays empty. An entry goes through asObject under the name of the
    // list before its fields are read.
    if (const auto* list = json::optionalArray(o, "items"))
        for (const auto& entry : *list)
            a.items.push_back(CmsHealthItem::fromJson(cmsjson::asObject(entry, "items")));
    return a;
}

boost::json::object CmsHealthAttributes::toJson() const {
    // The general attributes are written first and the health fields added to the same object.
    boost::json::object o = CmsAttributes::toJson();
    o["category"] = json::fromQString(category);
    boost::json::array list;
    for (const auto& item : items)
        list.push_back(item.toJson());
    // Written even without items, as an empty array.
    o["items"] = std::move(list);
    return o;
}

bool CmsHealthAttributes::equals(const CmsAttributes& other) const {
    const auto* b = dynamic_cast<const CmsHealthAttributes*>(&other);
    // The cast alone would also accept a class derived from this one; comparing the exact types
    // keeps the result the same whichever side is asked. The null test comes first because the
    // later terms read through b.
    return b && typeid(*this) == typeid(other) && items == b->items && category == b->category;
}

CmsHealth::CmsHealth() { contentType = CmsContentType::health; }

CmsHealth CmsHealth::fromJson(const boost::json::object& o) {
    CmsHealth item;
    readBase(o, item, ReadKeys{true, true, false});
    item.messengerChannelId = json::optionalString(o, "messengerChannelId");
    // An absent or null type becomes health; with any other value the type stays as readBase left
    // it.
    if (const auto* type = o.if_contains("type"); !type || type->is_null())
        item.contentType = CmsContentType::health;
    if (const auto* v = o.if_contains("additionalAttributes"); v && !v->is_null()) {
        // The object is const because two pointers share it: neither holder can change it under
        // the other.
        item.healthAttributes = std::make_shared<const CmsHealthAttributes>(
            CmsHealthAttributes::fromJson(cmsjson::asObject(*v, "additionalAttributes")));
        item.attributes = item.healthAttributes;
    }
    return item;
}

std::optional<QString> CmsHealth::iconImageUrl(const QString& storageBase) const {
    const QString name = category();
    if (name.isEmpty())
        return std::nullopt;
    QString file;
    if (name == QStringLiteral("Кабинет психологической поддержки"))
        file = QStringLiteral("psycho");
    else if (name == QStringLiteral("Медицинский кабинет"))
        file = QStringLiteral("medcabinet");
    // The path brings its own leading slash: for "Медицинский кабинет" and a storageBase of "S"
    // the result is "S/getFile/lumo-cms/health/medcabinet".
    return storageBase + QStringLiteral("/getFile/lumo-cms/health/") + file;
}

} // namespace zanth::health
