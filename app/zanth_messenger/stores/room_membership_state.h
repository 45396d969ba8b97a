#pragma once

#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/user.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <chrono>

namespace zanth::messenger {

class RoomState;

// Who is in the open room and what they may do: joining, inviting, removing, the moderator role,
// the member list, the direct partner's presence, muting and comments under a channel post. The
// progress observables are the room store's own.
class RoomMembershipState : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kReloadAfterJoin{2000};

    explicit RoomMembershipState(RoomState& room);

    bool isJoining() const;
    QList<User> allMembers() const;
    QList<User> moderatorsWithAdmins() const;
    bool isRoomMuted() const;
    bool isMuteChanging() const;

    QCoro::Task<void> join();
    QCoro::Task<void> inviteToRoom(QList<MatrixProfile> profiles);
    QCoro::Task<void> kickFromRoom(QString userId);
    QCoro::Task<void> changeRoleForUsers(QList<MatrixProfile> profiles);
    QCoro::Task<void> changeRoleForUser(MatrixProfile profile);
    void setUserForAction(std::optional<QString> userId);
    QCoro::Task<void> fetchParticipants();
    QCoro::Task<void> fetchPresences();
    QCoro::Task<void> toggleRoomMute();
    QCoro::Task<void> allowThreads(bool allow, QString eventId);
    QCoro::Task<void> toggleAllowThreads(Event event);

private:
    RoomState& m_room;
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
