#pragma once

#include <QDateTime>
#include <QString>

#include <boost/json/object.hpp>

#include <cstdint>
#include <optional>

namespace zanth {

enum class CmsContentType;

enum class SystemCode { LUMO_BI, LUMO_NM, LUMO_CMS, LUMO_USERS };
enum class UserActionsType { like_dislike, view, favourites, comment };
enum class UserActionsObjType {
    news,
    discounts,
    stories,
    events,
    idea,
    education,
    internalTraining,
    externalTraining,
    unknown,
    simpleInstruction,
    users,
    sport,
    needHelp,
};

QString toJsonValue(SystemCode code);
QString toJsonValue(UserActionsType type);
QString toJsonValue(UserActionsObjType type);
std::optional<SystemCode> systemCodeFromJson(const QString& text);
std::optional<UserActionsObjType> userActionsObjTypeFromJson(const QString& text);

namespace UserActionsObjTypeExt {
UserActionsObjType fromType(CmsContentType contentType);
}

// One action event as the user-actions service receives it; only ever written.
struct UserActions {
    std::optional<std::int64_t> id;
    std::optional<QDateTime> created;
    SystemCode systemCode = SystemCode::LUMO_CMS;
    QString objId;
    UserActionsObjType objType = UserActionsObjType::unknown;
    UserActionsType type = UserActionsType::like_dislike;
    std::optional<QString> subtype;
    std::optional<QString> author;

    boost::json::object toJson() const;
    bool operator==(const UserActions&) const = default;
};

// The per-object tally every content item carries.
struct UserActionsSummary {
    SystemCode systemCode = SystemCode::LUMO_CMS;
    QString objId;
    UserActionsObjType objType = UserActionsObjType::unknown;
    std::int64_t likesCount = 0;
    std::int64_t dislikeCount = 0;
    std::int64_t favouritesCount = 0;
    std::int64_t viewsCount = 0;
    std::int64_t commentsCount = 0;
    std::int64_t sharesCount = 0;
    bool isLiked = false;
    bool isDisliked = false;
    bool isFavourite = false;
    bool isViewed = false;

    // Throws json::ReadError for a counter or flag of the wrong type.
    static UserActionsSummary fromJson(const boost::json::object& json);
    static UserActionsSummary doEmptyIfNullFromJson(const boost::json::object* json);
    boost::json::object toJson() const;
    QString toString() const;

    void setIsLiked(bool value) { isLiked = value; }
    void setLikesCount(std::int64_t value) { likesCount = value; }
    void setViewsCount(std::int64_t value) { viewsCount = value; }
    void setIsViewed(bool value) { isViewed = value; }
    void setIsFavourite(bool value) { isFavourite = value; }

    bool operator==(const UserActionsSummary&) const = default;
};

} // namespace zanth
