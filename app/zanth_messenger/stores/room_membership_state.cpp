/*
 * Runs the membership actions of an open room: joining, inviting, removing, changing roles,
 * loading presence and switching threads. The class keeps no progress of its own; it writes to the
 * observables of the RoomState it was built with and takes the repository from there too. Most
 * actions follow one path: check preconditions, mark progress, await the request, check the
 * lifetime guard, then store the result. Failures end up in a network state, on the event bus or
 * in both, depending on the action.
 */
#include "room_membership_state.h"

#include "messenger_actions_state.h"
#include "messenger_state.h"
#include "room_state.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/timers.h"
#include "zanth_messenger/models/room.h"

namespace zanth::messenger {

namespace {

// The show flag travels with the message. Removal passes false because its error is also kept in
// the user's entry; the role changes pass true, as they store the error nowhere else.
void postAppException(const QString& message, bool show) {
    AppException e;
    e.message = message;
    e.show = show;
    EventBus::instance().post(e);
}

} // namespace

RoomMembershipState::RoomMembershipState(RoomState& room) : QObject(&room), m_room(room) {}

bool RoomMembershipState::isJoining() const {
    return m_room.joiningNetworkState().isLoading();
}

QList<User> RoomMembershipState::allMembers() const {
    const std::shared_ptr<Room> room = m_room.room();
    return room ? room->members() : QList<User>();
}

QList<User> RoomMembershipState::moderatorsWithAdmins() const {
    const std::shared_ptr<Room> room = m_room.room();
    return room ? room->moderatorsWithAdmins() : QList<User>();
}

// Without a loaded room the answer is false, the same as for a room that isn't muted.
bool RoomMembershipState::isRoomMuted() const {
    const std::shared_ptr<Room> room = m_room.room();
    return room && room->pushRuleState() == PushRuleState::dontNotify;
}

bool RoomMembershipState::isMuteChanging() const {
    return m_room.room() && m_room.m_root.actionsState().isMuteChanging(m_room.roomId());
}

QCoro::Task<void> RoomMembershipState::join() {
    const std::shared_ptr<Room> room = m_room.room();
    // A second call during a join stops here, because loading is set below before the first
    // suspension.
    if (!room || m_room.isJoined() || isJoining())
        co_return;
    const auto guard = m_lifetime.guard();
    NetworkState& joining = m_room.joiningNetworkState();
    // The old error must go first: an empty error is what later marks this attempt as successful.
    joining.clearError();
    joining.setLoading(true);
    // An external room is joined by its link id; any other room goes through the shared actions
    // store by room id.
    if (const auto external = std::dynamic_pointer_cast<ExternalRoom>(room)) {
        MessengerRepository* repo = m_room.repository();
        // Starts as a failure, so a missing repository takes the same error path as a refused
        // request.
        LoadResult<bool> result =
            LoadResult<bool>::failure(QStringLiteral("Не удалось присоединиться к комнате через ссылку"));
        if (repo) {
            auto joiningByLink = repo->joinExternalRoom(external->linkId());
            result = co_await std::move(joiningByLink);
            if (!guard.alive())
                co_return;
        }
        if (result.isSuccess()) {
            // The external room is replaced by a plain Room with the same id and name and with
            // joined membership, handed over as if it came from a room list sync.
            Room::Init init{room->id()};
            init.membership = Membership::join;
            init.name = room->name();
            m_room.m_root.syncState().handleRoomList({std::make_shared<Room>(init)});
        } else {
            joining.setError(result.errorMessage());
        }
    } else {
        MessengerActionsState& actions = m_room.m_root.actionsState();
        auto joiningRoom = actions.joinRoom(m_room.roomId(), m_room.isArchiveRoom(), room->name());
        co_await std::move(joiningRoom);
        if (!guard.alive())
            co_return;
        // The awaited task returns no result, so the outcome is read from the actions store's
        // entry for this room. No entry, or one with an empty error, counts as success.
        if (NetworkState* entry = actions.roomJoiningState().value(m_room.roomId()); entry && !entry->error().isEmpty())
            joining.setError(entry->error());
    }
    if (joining.error().isEmpty()) {
        // The reload waits for kReloadAfterJoin, two seconds, and loading stays on meanwhile, so
        // isJoining() still blocks another attempt. After a failure both the wait and the reload
        // are skipped.
        auto waiting = timers::delay(kReloadAfterJoin);
        co_await std::move(waiting);
        if (!guard.alive())
            co_return;
        RoomState* state = &m_room;
        // Spawned rather than awaited, so the joining flag drops without waiting for the reload to
        // finish.
        spawn(state, [state] { return state->initialize(std::nullopt, std::nullopt, true); }, "RoomState.initialize");
    }
    joining.setLoading(false);
}

QCoro::Task<void> RoomMembershipState::inviteToRoom(QList<MatrixProfile> profiles) {
    MessengerRepository* repo = m_room.repository();
    if (!m_room.isRoomInitialized() || !repo)
        co_return;
    const auto guard = m_lifetime.guard();
    m_room.m_roomMembersChanging = true;
    std::vector<QCoro::Task<LoadResult<bool>>> invitations;
    // QCoro tasks start when called, so the invitations are all under way before the first one is
    // awaited below.
    for (const MatrixProfile& profile : profiles)
        invitations.push_back(repo->inviteToRoom(m_room.roomId(), profile.userId));
    std::optional<QString> firstFailure;
    // Every reply is awaited even after a failure, and the first failure in list order is kept. If
    // the second and third of three invitations fail, the second one's message is shown. The loop
    // touches locals alone, so one guard check after it is enough.
    for (auto& pending : invitations) {
        auto invitation = std::move(pending);
        const LoadResult<bool> result = co_await std::move(invitation);
        if (!result.isSuccess() && !firstFailure)
            firstFailure = result.errorMessage();
    }
    if (!guard.alive())
        co_return;
    if (firstFailure)
        m_room.setError(*firstFailure);
    m_room.m_roomMembersChanging = false;
}

// Removes a user in up to three steps: lower the power level to 0, send the removal, and put the
// old level back if the removal fails. Progress and errors are kept per user, so several removals
// can be shown separately.
QCoro::Task<void> RoomMembershipState::kickFromRoom(QString userId) {
    const std::shared_ptr<Room> room = m_room.room();
    MessengerRepository* repo = m_room.repository();
    if (!room || !repo)
        co_return;
    const auto guard = m_lifetime.guard();
    NetworkState* entry = m_room.m_kickingUsersNetworkState.value(userId);
    if (entry) {
        // An entry from an earlier attempt is reused and reset, so observers holding it keep a
        // valid object. A new entry is owned by the room store through its QObject parent.
        entry->clearState();
    } else {
        entry = new NetworkState(&m_room);
        m_room.m_kickingUsersNetworkState.insert(userId, entry);
    }
    entry->setLoading(true);
    std::optional<std::int64_t> demotedFrom;
    if (room->canChangePowerLevels()) {
        // The level must be read before setPower() overwrites it; it is the value needed for the
        // way back.
        const std::int64_t level = room->getPowerLevelByUserId(userId);
        auto demoting = room->setPower(userId, 0);
        const LoadResult<QString> demoted = co_await std::move(demoting);
        if (!guard.alive())
            co_return;
        // If the demotion is refused, the removal request isn't sent at all.
        if (!demoted.isSuccess()) {
            entry->setError(demoted.errorMessage());
            postAppException(demoted.errorMessage(), false);
            entry->setLoading(false);
            co_return;
        }
        // Only a level that really changed is remembered. From 50 the user drops to 0 and a failed
        // removal restores 50; from 0 there is nothing to restore.
        if (level != 0)
            demotedFrom = level;
    }
    auto kicking = repo->kickFromRoom(m_room.roomId(), userId);
    const LoadResult<bool> result = co_await std::move(kicking);
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        spawn(&m_room, [state = &m_room] { return state->syncMessenger(); }, "RoomState.syncMessenger");
    } else {
        // The member stays: so does the role taken away for the removal.
        if (demotedFrom) {
            auto restoring = room->setPower(userId, *demotedFrom);
            co_await std::move(restoring);
            if (!guard.alive())
                co_return;
        }
        if (result.noConnection) {
            // A lost connection offers a retry instead of storing an error. The retry runs the
            // whole method again, which is why the level is restored first: the new run reads the
            // true level, not 0. The guard is checked again because the retry may be triggered
            // long after this call has ended.
            EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, userId] {
                if (guard.alive())
                    spawn(this, [this, userId] { return kickFromRoom(userId); }, "RoomState.kickFromRoom");
            }));
        } else {
            entry->setError(result.errorMessage());
            postAppException(result.errorMessage(), false);
        }
    }
    entry->setLoading(false);
}

// Needs no guard: after the wait it uses the local result and the event bus, not this object.
QCoro::Task<void> RoomMembershipState::changeRoleForUsers(QList<MatrixProfile> profiles) {
    const std::shared_ptr<Room> room = m_room.room();
    MessengerRepository* repo = m_room.repository();
    if (!room || !repo)
        co_return;
    auto writing = repo->setRoleForUsers(profiles, *room);
    const LoadResult<bool> result = co_await std::move(writing);
    if (!result.isSuccess())
        postAppException(result.errorMessage(), true);
}

QCoro::Task<void> RoomMembershipState::changeRoleForUser(MatrixProfile profile) {
    const std::shared_ptr<Room> room = m_room.room();
    MessengerRepository* repo = m_room.repository();
    if (!room || !repo)
        co_return;
    const auto guard = m_lifetime.guard();
    // Marks the user whose role is being changed; the mark is cleared after the reply, whether it
    // succeeded or not.
    setUserForAction(profile.userId);
    auto writing = repo->setRoleForUser(profile, *room);
    const LoadResult<bool> result = co_await std::move(writing);
    // Posted even if this object is gone, since the bus doesn't depend on it. Clearing the mark
    // does, so that comes after the guard check.
    if (!result.isSuccess())
        postAppException(result.errorMessage(), true);
    if (guard.alive())
        setUserForAction(std::nullopt);
}

void RoomMembershipState::setUserForAction(std::optional<QString> userId) {
    m_room.m_selectedUserForAction = std::move(userId);
}

QCoro::Task<void> RoomMembershipState::fetchParticipants() {
    if (const std::shared_ptr<Room> room = m_room.room()) {
        auto fetching = room->fetchParticipants();
        co_await std::move(fetching);
    }
}

QCoro::Task<void> RoomMembershipState::fetchPresences() {
    const std::shared_ptr<Room> room = m_room.room();
    // Presence is loaded for direct chats alone, where one partner can be named.
    if (!room || !room->isDirectChat())
        co_return;
    const std::optional<QString> partner = room->directChatMatrixId();
    if (!partner)
        co_return;
    const auto guard = m_lifetime.guard();
    NetworkState& state = m_room.fetchDirectPresenceNetworkState();
    state.clearState();
    state.setLoading(true);
    auto fetching = m_room.m_root.fetchUserPresences(*partner);
    co_await std::move(fetching);
    if (guard.alive())
        state.setLoading(false);
}

QCoro::Task<void> RoomMembershipState::toggleRoomMute() {
    if (const std::shared_ptr<Room> room = m_room.room()) {
        auto toggling = m_room.m_root.actionsState().toggleRoomMute(room);
        co_await std::move(toggling);
    }
}

QCoro::Task<void> RoomMembershipState::allowThreads(bool allow, QString eventId) {
    MessengerRepository* repo = m_room.repository();
    if (!m_room.isRoomInitialized() || !m_room.canAllowThread() || !repo)
        co_return;
    const auto guard = m_lifetime.guard();
    auto writing = repo->allowThreads(allow, eventId, m_room.roomId());
    const LoadResult<Event> result = co_await std::move(writing);
    // The switch isn't shown in advance: the history changes when the server's updated event
    // arrives, and a failure leaves it as it was.
    if (!guard.alive() || !result.isSuccess() || !result.data)
        co_return;
    if (RoomHistoryState* history = m_room.historyState())
        history->updateEventAtLists(*result.data);
}

// Requests the opposite of what the given event says: one that allows threads now is sent with
// false.
QCoro::Task<void> RoomMembershipState::toggleAllowThreads(Event event) {
    auto toggling = allowThreads(!event.threadAllowed(), event.eventId());
    co_await std::move(toggling);
}

} // namespace zanth::messenger
