/*
 * Maps the user-action enums to and from their JSON texts, writes single actions and reads,
 * copies, compares and writes the summary of counts and flags. Reading stores plain values in the
 * members, while copying, comparing and writing go through the accessors, because a count or flag
 * can be bound to something else. The enum texts are found by index, so the arrays and the enums
 * must keep the same order.
 */
#include "user_actions.h"

#include "cms_base.h"

#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"

#include <array>

namespace zanth {

namespace {

// In the order of SystemCode; a text outside this list is not an error but yields no value.
constexpr std::array<const char*, 4> kSystemCodes = {"lumo-bi", "lumo-nm", "lumo-cms", "lumo-users"};
// In the order of UserActionsType. "COMMENT" is in capitals and goes out exactly so.
constexpr std::array<const char*, 4> kActionTypes = {"like_dislike", "view", "favourites", "COMMENT"};
// In the order of UserActionsObjType. "unknown", at index 8, is an ordinary entry, so it is
// written and read like the others.
constexpr std::array<const char*, 13> kObjTypes = {"news",
                                                   "discounts",
                                                   "stories",
                                                   "events",
                                                   "idea",
                                                   "education",
                                                   "internalTraining",
                                                   "externalTraining",
                                                   "unknown",
                                                   "simpleInstruction",
                                                   "users",
                                                   "sport",
                                                   "needHelp"};

} // namespace

// No range check in the three overloads: the value must be a declared enumerator, or the index
// leaves the array.
QString toJsonValue(SystemCode code) {
    return QString::fromLatin1(kSystemCodes[static_cast<std::size_t>(code)]);
}

QString toJsonValue(UserActionsType type) {
    return QString::fromLatin1(kActionTypes[static_cast<std::size_t>(type)]);
}

QString toJsonValue(UserActionsObjType type) {
    return QString::fromLatin1(kObjTypes[static_cast<std::size_t>(type)]);
}

std::optional<SystemCode> systemCodeFromJson(const QString& text) {
    // The comparison is exact, case included: "LUMO-CMS" finds nothing.
    for (std::size_t i = 0; i < kSystemCodes.size(); ++i)
        if (text == QLatin1String(kSystemCodes[i]))
            return static_cast<SystemCode>(i);
    return std::nullopt;
}

// "events" stands at index 3 and gives UserActionsObjType::events. An unlisted text gives nullopt,
// which leaves the fallback to the caller, whereas "unknown" is itself a match.
std::optional<UserActionsObjType> userActionsObjTypeFromJson(const QString& text) {
    for (std::size_t i = 0; i < kObjTypes.size(); ++i)
        if (text == QLatin1String(kObjTypes[i]))
            return static_cast<UserActionsObjType>(i);
    return std::nullopt;
}

// Goes by name rather than by a cast, so the two enums need not share an order. A new content type
// needs its own case here to be told apart in the actions.
UserActionsObjType UserActionsObjTypeExt::fromType(CmsContentType contentType) {
    switch (contentType) {
    case CmsContentType::news:
        return UserActionsObjType::news;
    case CmsContentType::discounts:
        return UserActionsObjType::discounts;
    case CmsContentType::stories:
        return UserActionsObjType::stories;
    case CmsContentType::events:
        return UserActionsObjType::events;
    case CmsContentType::education:
        return UserActionsObjType::education;
    case CmsContentType::internalTraining:
        return UserActionsObjType::internalTraining;
    case CmsContentType::externalTraining:
        return UserActionsObjType::externalTraining;
    case CmsContentType::simpleInstruction:
        return UserActionsObjType::simpleInstruction;
    case CmsContentType::sport:
        return UserActionsObjType::sport;
    case CmsContentType::needHelp:
        return UserActionsObjType::needHelp;
    // Content types without a case end here, and their actions are written with "unknown" as
    // objType.
    default:
        return UserActionsObjType::unknown;
    }
}

boost::json::object UserActions::toJson() const {
    boost::json::object o;
    if (id)
        o["id"] = *id;
    o["systemCode"] = json::fromQString(toJsonValue(systemCode));
    o["objId"] = json::fromQString(objId);
    o["objType"] = json::fromQString(toJsonValue(objType));
    o["type"] = json::fromQString(toJsonValue(type));
    // An unset subtype is sent as an explicit null, whereas an unset id, author or created leaves
    // its key out.
    if (subtype)
        o["subtype"] = json::fromQString(*subtype);
    else
        o["subtype"] = nullptr;
    if (author)
        o["author"] = json::fromQString(*author);
    // Converted to UTC first, so the text does not depend on the device's time zone.
    if (created)
        o["created"] = json::fromQString(dates::dateTime2UtcIso8601(*created));
    return o;
}

// The members get their defaults first and are then overwritten by the assignment, which keeps the
// copying rule in one place.
UserActionsSummary::UserActionsSummary(const UserActionsSummary& other) {
    *this = other;
}

UserActionsSummary& UserActionsSummary::operator=(const UserActionsSummary& other) {
    if (this == &other)
        return *this;
    systemCode = other.systemCode;
    objId = other.objId;
    objType = other.objType;
    // The values, not the bindings: a copy stands on its own.
    m_likesCount = other.likesCount();
    m_dislikeCount = other.dislikeCount();
    m_favouritesCount = other.favouritesCount();
    m_viewsCount = other.viewsCount();
    m_commentsCount = other.commentsCount();
    m_sharesCount = other.sharesCount();
    m_isLiked = other.isLiked();
    m_isDisliked = other.isDisliked();
    m_isFavourite = other.isFavourite();
    m_isViewed = other.isViewed();
    return *this;
}

// Compares current values through the accessors, so a bound summary equals an unbound one that
// shows the same numbers.
bool UserActionsSummary::operator==(const UserActionsSummary& o) const {
    return systemCode == o.systemCode && objId == o.objId && objType == o.objType &&
           likesCount() == o.likesCount() && dislikeCount() == o.dislikeCount() &&
           favouritesCount() == o.favouritesCount() && commentsCount() == o.commentsCount() &&
           sharesCount() == o.sharesCount() && viewsCount() == o.viewsCount() && isLiked() == o.isLiked() &&
           isDisliked() == o.isDisliked() && isFavourite() == o.isFavourite() && isViewed() == o.isViewed();
}

UserActionsSummary UserActionsSummary::fromJson(const boost::json::object& o) {
    UserActionsSummary s;
    read(o, s);
    return s;
}

// Sets each of the thirteen values, falling back to a default for a missing key. That matters when
// s is reused: without "likesCount" an earlier 5 becomes 0 instead of staying behind.
void UserActionsSummary::read(const boost::json::object& o, UserActionsSummary& s) {
    // A missing or unlisted system code counts as LUMO_CMS, and below, an unlisted object type as
    // unknown; neither fails the read.
    s.systemCode = systemCodeFromJson(json::string(o, "systemCode")).value_or(SystemCode::LUMO_CMS);
    s.objId = json::string(o, "objId");
    s.objType = userActionsObjTypeFromJson(json::string(o, "objType")).value_or(UserActionsObjType::unknown);
    s.m_likesCount = json::integer(o, "likesCount", 0);
    s.m_dislikeCount = json::integer(o, "dislikeCount", 0);
    s.m_favouritesCount = json::integer(o, "favouritesCount", 0);
    s.m_viewsCount = json::integer(o, "viewsCount", 0);
    s.m_commentsCount = json::integer(o, "commentsCount", 0);
    s.m_sharesCount = json::integer(o, "sharesCount", 0);
    s.m_isLiked = json::boolean(o, "isLiked", false);
    s.m_isDisliked = json::boolean(o, "isDisliked", false);
    s.m_isFavourite = json::boolean(o, "isFavourite", false);
    s.m_isViewed = json::boolean(o, "isViewed", false);
}

// Leaves summary pointing to an object in every case that returns, which lets callers dereference
// it without a check.
void UserActionsSummary::readInto(std::shared_ptr<UserActionsSummary>& summary, const boost::json::object* json) {
    if (!json) {
        // A new object rather than a reset of the old one, so others holding the old summary keep
        // their values.
        summary = std::make_shared<UserActionsSummary>();
        return;
    }
    // Filled in place only when this pointer is the sole owner. With a second holder the count is
    // 2, and a new object is made so that the other's numbers do not change underneath it. The
    // count is dependable only while no other thread copies the pointer.
    if (!summary || summary.use_count() != 1)
        summary = std::make_shared<UserActionsSummary>();
    // If this throws, a summary that was reused may be left partly overwritten.
    read(*json, *summary);
}

// The by-value counterpart of readInto: null gives a summary with its defaults.
UserActionsSummary UserActionsSummary::doEmptyIfNullFromJson(const boost::json::object* json) {
    return json ? fromJson(*json) : UserActionsSummary{};
}

// Writes the same thirteen keys that read takes, so a key added to one belongs in the other, in
// operator= and in operator==.
boost::json::object UserActionsSummary::toJson() const {
    return boost::json::object{{"systemCode", json::fromQString(toJsonValue(systemCode))},
                               {"objId", json::fromQString(objId)},
                               {"objType", json::fromQString(toJsonValue(objType))},
                               {"likesCount", likesCount()},
                               {"dislikeCount", dislikeCount()},
                               {"favouritesCount", favouritesCount()},
                               {"viewsCount", viewsCount()},
                               {"commentsCount", commentsCount()},
                               {"sharesCount", sharesCount()},
                               {"isLiked", isLiked()},
                               {"isDisliked", isDisliked()},
                               {"isFavourite", isFavourite()},
                               {"isViewed", isViewed()}};
}

// Lists the counts and flags only; which object they belong to is not in the text.
QString UserActionsSummary::toString() const {
    const auto flag = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    const QStringList lines = {
        QStringLiteral("likesCount: %1").arg(likesCount()),
        QStringLiteral("dislikeCount: %1").arg(dislikeCount()),
        QStringLiteral("favouritesCount: %1").arg(favouritesCount()),
        QStringLiteral("viewsCount: %1").arg(viewsCount()),
        QStringLiteral("commentsCount: %1").arg(commentsCount()),
        QStringLiteral("sharesCount: %1").arg(sharesCount()),
        QStringLiteral("isLiked: ") + flag(isLiked()),
        QStringLiteral("isDisliked: ") + flag(isDisliked()),
        QStringLiteral("isFavourite: ") + flag(isFavourite()),
        QStringLiteral("isViewed: ") + flag(isViewed()),
    };
    // Entries are separated by a comma and a line break, as in "likesCount: 3,", then
    // "dislikeCount: 0" on the next line. The text ends with a line break and four spaces, which a
    // caller comparing or joining it has to expect.
    return lines.join(QStringLiteral(",\n")) + QStringLiteral("\n    ");
}

} // namespace zanth
