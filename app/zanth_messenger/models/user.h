#pragma once

#include "event.h"

#include <QDateTime>
#include <QList>
#include <QProperty>
#include <QString>
#include <QUrl>

#include <boost/json/object.hpp>

#include <optional>

namespace zanth {
class ZanthUser;
}

namespace zanth::messenger {

class MessengerPresence;

// A member's account kind, from the custom "user_type" of the member event.
enum class UserType { base, VIP, serviceVA, serviceChannel, serviceOther };

// The Matrix membership states.
enum class Membership { ban, invite, join, knock, leave };
QString membershipName(Membership membership);
std::optional<Membership> membershipFromName(const QString& name);

// Stands for a missing member id (state key).
inline const QString kUnknownUserId = QStringLiteral("@unknown");

// The Matrix profile record in which member lists and pickers pass users.
struct MatrixProfile {
    QString userId;
    std::optional<QString> displayName;
    std::optional<QUrl> avatarUrl;

    // "user_id" (required text), "display_name", "avatar_url"; throws json::ReadError.
    static MatrixProfile fromJson(const boost::json::object& json);
    boost::json::object toJson() const;
    bool operator==(const MatrixProfile&) const = default;
};

// A room member: the room's "m.room.member" state event seen through its member getters.
class User : public Event {
public:
    User();
    // A member made up locally (placeholders, members fetched one by one, the current user).
    explicit User(const QString& id, std::optional<Membership> membership = std::nullopt,
                  std::optional<QString> displayName = std::nullopt,
                  std::optional<QString> avatarUrl = std::nullopt);
    static User fromState(boost::json::object content, QString eventId, std::int64_t originServerTsMs,
                          std::optional<QString> roomId, QString senderId, std::optional<QString> stateKey,
                          QString type, std::optional<boost::json::object> prevContent = std::nullopt,
                          std::optional<boost::json::object> unsignedData = std::nullopt);
    static User fromProfile(const MatrixProfile& profile);

    // The state key, or "@unknown".
    QString memberId() const;
    std::optional<QString> displayName() const;
    QString calcDisplayname() const;
    std::optional<QUrl> avatarUrl() const;
    Membership membership() const;
    // The room's level of the member; 0 without a known room.
    std::int64_t powerLevel() const;
    bool isModerator() const;
    bool isMember() const;
    bool isOwner() const;
    std::optional<QString> adminOrModeratorRole() const;
    QString role() const;
    UserType userType() const;
    bool isServiceAccount() const;
    bool isVip() const;
    std::optional<QString> upn() const;
    bool isCorvane() const;
    bool isDirect() const;
    bool isUs() const;
    std::shared_ptr<MessengerPresence> presence() const;
    bool isOnline() const;
    std::optional<QString> userOfflineStatus() const;
    MatrixProfile asMatrixProfile() const;
    QString toString() const;

private:
    friend class Event;
    explicit User(const Event& event) : Event(event) {}
};

// The presence of one user, as the server last reported it.
class MessengerPresence {
public:
    MessengerPresence(bool isOnline, std::int64_t lastSeenAgo, std::optional<QString> message);
    // GET /_matrix/client/v3/presence/{userId}/status.
    static MessengerPresence fromGetPresenceResponse(const boost::json::object& response);

    bool isOnline() const { return m_isOnline.value(); }
    QBindable<bool> bindableIsOnline() { return &m_isOnline; }
    std::int64_t lastSeenAgo() const { return m_lastSeenAgo.value(); }
    std::optional<QDateTime> lastSeenTime() const { return m_lastSeenTime.value(); }
    std::optional<QString> message() const { return m_message.value(); }
    QBindable<std::optional<QString>> bindableMessage() { return &m_message; }
    QString toString() const;

private:
    QProperty<bool> m_isOnline;
    QProperty<std::int64_t> m_lastSeenAgo;
    QProperty<std::optional<QDateTime>> m_lastSeenTime;
    QProperty<std::optional<QString>> m_message;
};

// Matrix ids.
bool isValidMatrixId(const QString& id);
std::optional<QString> localpart(const QString& id);

// The login behind a user id: "@" + login with "@" written "_" + ":" + server.
std::optional<QString> fetchUserUpn(const std::optional<QString>& matrixId);

ZanthUser fromMatrixUser(const User& user);
MatrixProfile matrixProfile(const ZanthUser& user);
QList<MatrixProfile> matrixUsersToProfiles(const QList<User>& users);
bool isCorvaneProfile(const MatrixProfile& profile);

// The member's name and "(Вы)" for the current user.
QString userDisplayName(const User& user);
// The sender label of a message view.
std::optional<QString> roomSenderName(const std::optional<QString>& roomId, const QString& senderId,
                                      bool onBehalfOfChannel = false, bool shortMine = true,
                                      bool withOnBehalfOfChannel = true, bool withRights = true);

} // namespace zanth::messenger
