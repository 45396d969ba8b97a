#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <boost/json/object.hpp>

#include <memory>
#include <optional>

namespace zanth::messenger {

class MessengerPresence;
class Room;

// What the models read of the messenger's root store, its sync and archive stores and the
// settings. The root store implements it and installs itself with setMessengerRoot(). Values that
// change (the user, rooms, account data, presences) must be read through bindable properties, so that the
// rooms' computed views follow them, and each call must read a fixed, small number of them (a computed value
// on the store's side rather than a walk over its rooms): every property a view's binding
// reads adds to its dependencies (see utils/binding_guard.h).
class MessengerRoot {
public:
    virtual ~MessengerRoot() = default;

    // The signed-in user's Matrix id; empty until the homeserver has named the user.
    virtual QString currentUserId() const = 0;
    virtual QString serverId() const = 0;
    virtual QString favoriteRoomId() const = 0;
    // Synced rooms, then archived ones, public channels and the external room on view.
    virtual std::shared_ptr<Room> getRoomById(const QString& roomId) const = 0;
    virtual bool isArchivedRoom(const QString& roomId) const = 0;
    virtual QList<std::shared_ptr<Room>> joinedRooms() const = 0;
    virtual QList<std::shared_ptr<Room>> channels() const = 0;
    virtual std::optional<QString> virtualAssistantRoomId() const = 0;

    // The content of a global account-data event; none when there is no such event.
    virtual std::optional<boost::json::object> globalAccountData(const QString& type) const = 0;
    // The presence of a user (the sync store's presences).
    virtual std::shared_ptr<MessengerPresence> presence(const QString& userId) const = 0;
    // The users whose presence is currently active, read as one value.
    virtual QSet<QString> onlineUserIds() const = 0;
    // The mute toggle of the room is running.
    virtual bool isMuteChanging(const QString& roomId) const = 0;

    // Settings and deployment.
    virtual int redactionTimeoutMs() const = 0;
    virtual QString webLinkBase() const = 0;
    virtual QUrl baseMatrixUri() const = 0;
    virtual QString appName() const = 0;
};

// The root in use; before one is installed (and in pure parsing) a root that knows no user,
// no room and the default settings.
const MessengerRoot& messengerRoot();
// Installs the root; null goes back to the empty one. The caller keeps it alive meanwhile.
void setMessengerRoot(const MessengerRoot* root);

// The settings' default redaction time-out ("matrixRedactionTimeoutKey").
inline constexpr int kDefaultRedactionTimeoutMs = 900000;

} // namespace zanth::messenger
