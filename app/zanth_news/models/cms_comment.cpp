/*
 * Reads and writes news comments and the two replies that carry them. A reply's fromJson reads the
 * envelope first and then hands the comment objects to CmsComment::fromJson, which replaces status
 * and type codes it does not know with defaults. A reply or comment that is not an object throws
 * json::ReadError, while an absent or null reply gives a default response.
 */
#include "cms_comment.h"

#include "zanth_common/utils/dates.h"

#include <array>

namespace zanth::news {

namespace {

// The position in both arrays is the enum's numeric value, so their order must follow
// CmsCommentStatus: "REJECTED" at index 1 is read as rejected and written back from it.
constexpr std::array<const char*, 3> kStatusCodes = {"PENDING", "REJECTED", "PUBLISHED"};
constexpr std::array<const char*, 3> kStatusNames = {"pending", "rejected", "published"};

CmsCommentStatus statusFrom(const std::optional<QString>& code) {
    for (std::size_t i = 0; i < kStatusCodes.size(); ++i)
        if (code == QLatin1String(kStatusCodes[i]))
            return static_cast<CmsCommentStatus>(i);
    // An absent or unknown code counts as pending, so such a comment is not taken for a published
    // one.
    return CmsCommentStatus::pending;
}

// Absent: a comment; a code of no known type: a view.
UserActionsType typeFrom(const std::optional<QString>& code) {
    if (!code)
        return UserActionsType::comment;
    for (UserActionsType type : {UserActionsType::like_dislike, UserActionsType::view, UserActionsType::favourites,
                                 UserActionsType::comment})
        if (toJsonValue(type) == *code)
            return type;
    return UserActionsType::view;
}

const boost::json::object& objectOf(const boost::json::value& value, const char* what) {
    if (!value.is_object())
        throw json::ReadError(std::string(what) + ": an object expected");
    return value.as_object();
}

} // namespace

QString toJsonValue(CmsCommentStatus status) {
    return QString::fromLatin1(kStatusCodes[static_cast<std::size_t>(status)]);
}

QString toText(CmsCommentStatus status) {
    return QStringLiteral("CmsCommentStatus.") + QString::fromLatin1(kStatusNames[static_cast<std::size_t>(status)]);
}

CmsComment CmsComment::fromJson(const boost::json::object& o) {
    CmsComment c;
    // An absent or null id leaves c.id as it was constructed.
    if (const auto* id = o.if_contains("id"); id && !id->is_null())
        c.id = json::integer(o, "id", 0);
    c.created = dates::str2DateTimeLocal(json::optionalString(o, "created").value_or(QString()));
    c.systemCode = systemCodeFromJson(json::optionalString(o, "systemCode").value_or(QString())).value_or(SystemCode::LUMO_CMS);
    c.objId = json::string(o, "objId");
    c.objType = userActionsObjTypeFromJson(json::optionalString(o, "objType").value_or(QString()))
                    .value_or(UserActionsObjType::news);
    c.type = typeFrom(json::optionalString(o, "type"));
    c.subtype = json::string(o, "subtype");
    c.author = json::optionalString(o, "author");
    c.status = statusFrom(json::optionalString(o, "status"));
    c.text = json::string(o, "text");
    if (const auto* user = o.if_contains("userDto"); user && !user->is_null())
        c.userDto = ZanthUser::fromJson(*user);
    return c;
}

boost::json::object CmsComment::toJson() const {
    // Starts from the base's object, so the fields shared with other user actions are written
    // there and the comment's own keys are added to it.
    boost::json::object o = UserActions::toJson();
    o["status"] = json::fromQString(toJsonValue(status));
    o["text"] = json::fromQString(text);
    if (userDto)
        o["userDto"] = userDto->toJson();
    return o;
}

bool CmsComment::isMine(const std::optional<QString>& currentUpn, const std::optional<QString>& currentEmail) const {
    return userDto && userDto->isCurrentUser(currentUpn, currentEmail);
}

bool CmsComment::operator==(const CmsComment& other) const {
    // The cast selects the comparison of UserActions; without it this operator would call itself
    // without end. Authors are compared by their JSON, after has_value() has shown that both or
    // neither exist, so other.userDto can be dereferenced.
    return static_cast<const UserActions&>(*this) == other && status == other.status && text == other.text &&
           userDto.has_value() == other.userDto.has_value() &&
           (!userDto || userDto->toJson() == other.userDto->toJson());
}

CmsCommentsResponse CmsCommentsResponse::fromJson(const boost::json::value* json) {
    CmsCommentsResponse r;
    if (!json || json->is_null())
        return r;
    const auto& o = objectOf(*json, "the reply");
    readListEnvelope(o, r);
    // One item that is not an object makes the whole reply throw; it is not skipped.
    if (const auto* list = json::optionalArray(o, "data"))
        for (const auto& item : *list)
            r.data.push_back(CmsComment::fromJson(objectOf(item, "data")));
    return r;
}

CmsCommentResponse CmsCommentResponse::fromJson(const boost::json::value* json) {
    CmsCommentResponse r;
    if (!json || json->is_null())
        return r;
    const auto& o = objectOf(*json, "the reply");
    readEnvelope(o, r);
    // r.data stays nullopt when the key is missing or null, so a caller has to test it even after
    // a reply that parsed.
    if (const auto* data = o.if_contains("data"); data && !data->is_null())
        r.data = CmsComment::fromJson(objectOf(*data, "data"));
    return r;
}

} // namespace zanth::news
