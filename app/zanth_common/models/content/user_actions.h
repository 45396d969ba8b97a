#pragma once

#include <QBindable>
#include <QDateTime>
#include <QProperty>
#include <QString>

#include <boost/json/object.hpp>

#include <cstdint>
#include <memory>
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

// The per-object tally every content item carries. The counters and flags are observable, so a
// screen that binds to them follows the stores' changes; a copy is a new summary with the same
// values (content items share theirs through a pointer).
class UserActionsSummary {
public:
    UserActionsSummary() = default;
    UserActionsSummary(const UserActionsSummary& other);
    UserActionsSummary& operator=(const UserActionsSummary& other);

    SystemCode systemCode = SystemCode::LUMO_CMS;
    QString objId;
    UserActionsObjType objType = UserActionsObjType::unknown;

    std::int64_t likesCount() const { return m_likesCount.value(); }
    std::int64_t dislikeCount() const { return m_dislikeCount.value(); }
    std::int64_t favouritesCount() const { return m_favouritesCount.value(); }
    std::int64_t viewsCount() const { return m_viewsCount.value(); }
    std::int64_t commentsCount() const { return m_commentsCount.value(); }
    std::int64_t sharesCount() const { return m_sharesCount.value(); }
    bool isLiked() const { return m_isLiked.value(); }
    bool isDisliked() const { return m_isDisliked.value(); }
    bool isFavourite() const { return m_isFavourite.value(); }
    bool isViewed() const { return m_isViewed.value(); }

    // What the stores change; the other values only come from the server.
    void setIsLiked(bool value) { m_isLiked = value; }
    void setLikesCount(std::int64_t value) { m_likesCount = value; }
    void setViewsCount(std::int64_t value) { m_viewsCount = value; }
    void setIsViewed(bool value) { m_isViewed = value; }
    void setIsFavourite(bool value) { m_isFavourite = value; }

    QBindable<std::int64_t> bindableLikesCount() { return &m_likesCount; }
    QBindable<std::int64_t> bindableDislikeCount() { return &m_dislikeCount; }
    QBindable<std::int64_t> bindableFavouritesCount() { return &m_favouritesCount; }
    QBindable<std::int64_t> bindableViewsCount() { return &m_viewsCount; }
    QBindable<std::int64_t> bindableCommentsCount() { return &m_commentsCount; }
    QBindable<std::int64_t> bindableSharesCount() { return &m_sharesCount; }
    QBindable<bool> bindableIsLiked() { return &m_isLiked; }
    QBindable<bool> bindableIsDisliked() { return &m_isDisliked; }
    QBindable<bool> bindableIsFavourite() { return &m_isFavourite; }
    QBindable<bool> bindableIsViewed() { return &m_isViewed; }

    // Throws json::ReadError for a counter or flag of the wrong type.
    static UserActionsSummary fromJson(const boost::json::object& json);
    static UserActionsSummary doEmptyIfNullFromJson(const boost::json::object* json);
    // The summary of `json`, an empty one for none, into the item's pointer: read in place when the
    // item alone holds the summary there (as a freshly made item does), so a reply of many items
    // builds one summary each and copies none.
    static void readInto(std::shared_ptr<UserActionsSummary>& summary, const boost::json::object* json);
    boost::json::object toJson() const;
    QString toString() const;

    bool operator==(const UserActionsSummary& other) const;

private:
    // Every value of the summary from `json`; throws as fromJson does.
    static void read(const boost::json::object& json, UserActionsSummary& into);

    QProperty<std::int64_t> m_likesCount{0};
    QProperty<std::int64_t> m_dislikeCount{0};
    QProperty<std::int64_t> m_favouritesCount{0};
    QProperty<std::int64_t> m_viewsCount{0};
    QProperty<std::int64_t> m_commentsCount{0};
    QProperty<std::int64_t> m_sharesCount{0};
    QProperty<bool> m_isLiked{false};
    QProperty<bool> m_isDisliked{false};
    QProperty<bool> m_isFavourite{false};
    QProperty<bool> m_isViewed{false};
};

} // namespace zanth
