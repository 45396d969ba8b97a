#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/user.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QProperty>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace zanth {
class MessengerRepository;
} // namespace zanth

namespace zanth::messenger {

class MessengerSyncState;

// The user's actions on whole rooms: join, leave, delete, mute, pin, mark read or unread, invite.
// Join, leave, mute and delete keep one network state per room, so a second tap on the same room
// starts nothing while the first runs. The store's own error serves the actions without one.
// Changes the server shows through the sync (mute, pin, unread) only start a sync step; the rest
// change the local lists after the server agreed.
class MessengerActionsState : public NetworkState {
    Q_OBJECT
public:
    using NetworkStateMap = QMap<QString, NetworkState*>;

    struct Collaborators {
        std::function<MessengerRepository*()> repository;
        MessengerSyncState* sync = nullptr;
        // The archive's reload, run a second after a leave (and a join when asked).
        std::function<QCoro::Task<void>()> refreshArchive;
        std::function<QString()> currentUserId;
    };

    static constexpr std::chrono::milliseconds kArchiveRefreshDelay{1000};

    explicit MessengerActionsState(Collaborators collaborators, QObject* parent = nullptr);
    ~MessengerActionsState() override;

    NetworkStateMap roomMuteNetworkStateMap() const { return m_roomMuteNetworkStateMap; }
    QBindable<NetworkStateMap> bindableRoomMuteNetworkStateMap() { return &m_roomMuteNetworkStateMap; }
    NetworkStateMap roomDeletingNetworkStateMap() const { return m_roomDeletingNetworkStateMap; }
    QBindable<NetworkStateMap> bindableRoomDeletingNetworkStateMap() {
        return &m_roomDeletingNetworkStateMap;
    }
    NetworkStateMap roomLeavingState() const { return m_roomLeavingState; }
    QBindable<NetworkStateMap> bindableRoomLeavingState() { return &m_roomLeavingState; }
    NetworkStateMap roomJoiningState() const { return m_roomJoiningState; }
    QBindable<NetworkStateMap> bindableRoomJoiningState() { return &m_roomJoiningState; }

    QString currentUserId() const;
    // The room's leave request runs.
    bool isUserLeavingFrom(const QString& roomId) const;
    // The room's mute request runs; reads two properties at most, so room views may bind to it.
    bool isMuteChanging(const QString& roomId) const;

    QCoro::Task<void> joinRoom(QString roomId, bool refreshArchive = false,
                               std::optional<QString> roomName = std::nullopt);
    QCoro::Task<void> leaveRoom(RoomPtr room, bool refreshArchive = true);
    QCoro::Task<void> deleteRoom(RoomPtr room);
    QCoro::Task<void> toggleRoomMute(RoomPtr room);
    QCoro::Task<void> toggleRoomPinned(RoomPtr room);
    QCoro::Task<void> setUnreadForRoom(QString roomId, std::optional<QString> lastEventId = std::nullopt,
                                       bool unreadState = false);
    QCoro::Task<void> inviteToRoom(QString roomId, QList<MatrixProfile> users);

    // Stops the delayed archive reloads; the maps and running actions stay.
    void dispose() { m_delayed.restart(); }

private:
    // The room's entry of a map, made on first use and reset for a new attempt; null while that
    // room's previous attempt still runs.
    NetworkState* beginFor(QProperty<NetworkStateMap>& map, const QString& roomId);
    QCoro::Task<void> removeFromDirectChat(QString roomId, QString partnerId);
    void refreshArchiveLater();
    void postNoConnection(std::function<QCoro::Task<void>()> retry, const char* label);
    MessengerRepository* repository() const;

    Collaborators m_collaborators;
    Lifetime m_lifetime;
    Lifetime m_delayed;
    QProperty<NetworkStateMap> m_roomMuteNetworkStateMap;
    QProperty<NetworkStateMap> m_roomDeletingNetworkStateMap;
    QProperty<NetworkStateMap> m_roomLeavingState;
    QProperty<NetworkStateMap> m_roomJoiningState;
};

} // namespace zanth::messenger
