/*
 * Carries out room actions against the repository and reports how each ended. An action asks for
 * the repository, awaits the request, checks its lifetime guard and then takes one of three ways:
 * apply the success, post a retry for a lost connection, or store the error. Join, leave, delete
 * and mute go through beginFor(), which hands out a per-room state that the action must set back
 * to not loading. Pinning, unread marks and invitations report on the store itself. Successful
 * changes reach the room lists through the sync store, and archive reloads are delayed under a
 * lifetime of their own.
 */
#include "messenger_actions_state.h"

#include "messenger_sync_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/services/messenger_repository.h"

#include <vector>

namespace zanth::messenger {

namespace {

// Translates the room model's push state into the repository's type. The notify case leaves the
// switch and shares the final return, so a value outside the listed cases also reads as notify.
RoomPushRuleState repositoryPushState(PushRuleState state) {
    switch (state) {
    case PushRuleState::mentionsOnly:
        return RoomPushRuleState::mentionsOnly;
    case PushRuleState::dontNotify:
        return RoomPushRuleState::dontNotify;
    case PushRuleState::notify:
        break;
    }
    return RoomPushRuleState::notify;
}

QString actionsNoRepositoryText() {
    return QStringLiteral("Мессенджер не подключен");
}

} // namespace

MessengerActionsState::MessengerActionsState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_collaborators(std::move(collaborators)) {}

MessengerActionsState::~MessengerActionsState() = default;

// Asked anew for each action, so a repository that appears or goes away later is noticed. Callers
// have to handle null.
MessengerRepository* MessengerActionsState::repository() const {
    return m_collaborators.repository ? m_collaborators.repository() : nullptr;
}

QString MessengerActionsState::currentUserId() const {
    return m_collaborators.currentUserId ? m_collaborators.currentUserId() : QString();
}

// A room that was never left through this store has no entry, and the lookup then gives null,
// which reads as not leaving.
bool MessengerActionsState::isUserLeavingFrom(const QString& roomId) const {
    const NetworkState* entry = m_roomLeavingState.value().value(roomId);
    return entry && entry->isLoading();
}

bool MessengerActionsState::isMuteChanging(const QString& roomId) const {
    NetworkState* entry = m_roomMuteNetworkStateMap.value().value(roomId);
    return entry && entry->bindableIsLoading().value();
}

// A non-null result is already marked as loading, and the caller owes it a setLoading(false) once
// its request is over; without that, later attempts for the room would be refused. Entries are
// children of this store and stay in the map, so a view may keep watching the same object over
// several attempts.
NetworkState* MessengerActionsState::beginFor(QProperty<NetworkStateMap>& map, const QString& roomId) {
    NetworkState* entry = map.value().value(roomId);
    if (entry && entry->isLoading())
        return nullptr;
    if (!entry) {
        entry = new NetworkState(this);
        // The map is copied, extended and assigned back, because a property notifies its observers
        // on assignment. An entry that already exists leaves the map untouched, so only new rooms
        // notify map observers.
        NetworkStateMap entries = map.value();
        entries.insert(roomId, entry);
        map = entries;
    }
    entry->clearState();
    entry->setLoading(true);
    return entry;
}

// Posts a connection error that carries the action to repeat. The retry starts the action from its
// beginning, and the guard is tested again at that moment because the user may ask for it long
// after this store has gone.
void MessengerActionsState::postNoConnection(std::function<QCoro::Task<void>()> retry, const char* label) {
    const auto guard = m_lifetime.guard();
    EventBus::instance().post(
        NoInternetConnectionException::make(guard, [this, guard, retry = std::move(retry), label] {
            if (guard.alive())
                spawn(this, retry, label);
        }));
}

void MessengerActionsState::refreshArchiveLater() {
    if (!m_collaborators.refreshArchive)
        return;
    // The timer hangs on m_delayed and not on m_lifetime, so dispose() can drop waiting reloads
    // while requests already running still finish.
    m_delayed.singleShot(kArchiveRefreshDelay, [this] {
        spawn(this, m_collaborators.refreshArchive, "MessengerActionsState.refreshArchive");
    });
}

QCoro::Task<void> MessengerActionsState::joinRoom(QString roomId, bool refreshArchive,
                                                  std::optional<QString> roomName) {
    const auto guard = m_lifetime.guard();
    NetworkState* entry = beginFor(m_roomJoiningState, roomId);
    if (!entry)
        co_return;
    // Preset to a failure, so a missing repository takes the same error path as a refused request.
    LoadResult<QString> result = LoadResult<QString>::failure(
        QStringLiteral("Не удалось присоединиться к комнате, возможно она была удалена"));
    if (MessengerRepository* repo = repository()) {
        auto joining = repo->joinRoomById(roomId);
        result = co_await std::move(joining);
        if (!guard.alive())
            co_return;
    }
    // A successful answer must also name a room. One with a missing or empty id falls through to
    // the error branch.
    if (result.isSuccess() && result.data && !result.data->isEmpty()) {
        // Shown as joined at once; the next sync fills the room in. An invitation's room keeps
        // what its stripped state told (a channel stays a channel meanwhile).
        if (MessengerSyncState* sync = m_collaborators.sync) {
            RoomPtr joined = sync->getRoomById(roomId);
            // An invited room is changed in place and keeps its object, so its observers stay
            // attached. In other cases a fresh room is built from the id, the joined membership
            // and the optional name. Either one is then handed to the sync store.
            if (joined && joined->membership() == Membership::invite) {
                joined->setMembership(Membership::join);
            } else {
                Room::Init init;
                init.id = roomId;
                init.membership = Membership::join;
                init.name = roomName;
                joined = std::make_shared<Room>(init);
            }
            sync->handleRoomList({joined});
        }
        if (refreshArchive)
            refreshArchiveLater();
    } else if (result.noConnection) {
        postNoConnection([this, roomId] { return joinRoom(roomId); }, "MessengerActionsState.joinRoom");
    } else {
        // An answer that succeeded without a room id has no error text to show, so the fixed text
        // is used for it.
        entry->setError(result.isSuccess()
                            ? QStringLiteral("Не удалось присоединиться к комнате, возможно она была удалена")
                            : result.errorMessage());
    }
    entry->setLoading(false);
}

QCoro::Task<void> MessengerActionsState::leaveRoom(RoomPtr room, bool refreshArchive) {
    const auto guard = m_lifetime.guard();
    if (!room)
        co_return;
    // The room is held by value in the coroutine, so it stays alive over the awaits even if the
    // lists drop it meanwhile.
    const QString roomId = room->id();
    NetworkState* entry = beginFor(m_roomLeavingState, roomId);
    if (!entry)
        co_return;
    LoadResult<bool> result = LoadResult<bool>::failure(actionsNoRepositoryText());
    if (MessengerRepository* repo = repository()) {
        auto leaving = repo->leaveRoomById(roomId);
        result = co_await std::move(leaving);
        if (!guard.alive())
            co_return;
    }
    // A failed leave keeps the room a direct chat: the map loses it only once it is left.
    if (result.isSuccess() && room->isDirectChat()) {
        // Awaited while the room still counts as leaving, so its loading flag falls only after the
        // direct chat map is dealt with. A failure there is stored on this store and not on the
        // room's entry, and the leave still counts as done.
        if (const std::optional<QString> partner = room->directChatMatrixId()) {
            auto removing = removeFromDirectChat(roomId, *partner);
            co_await std::move(removing);
            if (!guard.alive())
                co_return;
        }
    }
    if (result.isSuccess()) {
        if (refreshArchive)
            refreshArchiveLater();
    } else if (result.noConnection) {
        postNoConnection([this, room] { return leaveRoom(room); }, "MessengerActionsState.leaveRoom");
    } else {
        entry->setError(result.errorMessage());
        entry->setRequestId(result.requestId.value_or(QString()));
    }
    entry->setLoading(false);
}

// Direct chats are an object of partner ids, each with an array of room ids. The room is taken out
// of a local copy and the whole object is sent, not a difference. With rooms "!a" and "!b" under a
// partner, removing "!a" sends "!b" alone; removing the last one leaves an empty array under the
// partner's key.
QCoro::Task<void> MessengerActionsState::removeFromDirectChat(QString roomId, QString partnerId) {
    const auto guard = m_lifetime.guard();
    clearError();
    boost::json::object direct =
        m_collaborators.sync ? m_collaborators.sync->directChats() : boost::json::object();
    if (boost::json::value* entry = direct.if_contains(partnerId.toStdString()); entry && entry->is_array()) {
        boost::json::array& ids = entry->get_array();
        const std::string id = roomId.toStdString();
        // erase() returns the position after the removed item, so the iterator advances by itself
        // only when an item is kept. Repeated entries of the same room are all removed.
        for (auto it = ids.begin(); it != ids.end();) {
            if (it->is_string() && it->get_string() == id)
                it = ids.erase(it);
            else
                ++it;
        }
    }
    MessengerRepository* repo = repository();
    if (!repo)
        co_return;
    auto updating = repo->updateAccountDataDirectChats(std::move(direct), currentUserId());
    const LoadResult<bool> updated = co_await std::move(updating);
    if (!guard.alive())
        co_return;
    if (!updated.isSuccess()) {
        setError(updated.errorMessage());
        setRequestId(updated.requestId.value_or(QString()));
    }
}

// The room leaves the sync store's list only after the server has agreed, so after a failure it
// stays visible with the error on its entry.
QCoro::Task<void> MessengerActionsState::deleteRoom(RoomPtr room) {
    const auto guard = m_lifetime.guard();
    if (!room)
        co_return;
    const QString roomId = room->id();
    NetworkState* entry = beginFor(m_roomDeletingNetworkStateMap, roomId);
    if (!entry)
        co_return;
    LoadResult<bool> result = LoadResult<bool>::failure(actionsNoRepositoryText());
    if (MessengerRepository* repo = repository()) {
        auto deleting = repo->deleteRoom(roomId, room->title());
        result = co_await std::move(deleting);
        if (!guard.alive())
            co_return;
    }
    if (result.isSuccess()) {
        if (m_collaborators.sync)
            m_collaborators.sync->removeRoom(roomId);
    } else if (result.noConnection) {
        postNoConnection([this, room] { return deleteRoom(room); }, "MessengerActionsState.deleteRoom");
    } else {
        entry->setError(result.errorMessage());
        entry->setRequestId(result.requestId.value_or(QString()));
    }
    entry->setLoading(false);
}

QCoro::Task<void> MessengerActionsState::toggleRoomMute(RoomPtr room) {
    const auto guard = m_lifetime.guard();
    if (!room)
        co_return;
    const QString roomId = room->id();
    NetworkState* entry = beginFor(m_roomMuteNetworkStateMap, roomId);
    if (!entry)
        co_return;
    LoadResult<bool> result = LoadResult<bool>::failure(actionsNoRepositoryText());
    if (MessengerRepository* repo = repository()) {
        // Passes the state the room has now, not the wanted one. The room object itself is not
        // changed here.
        auto toggling = repo->toggleRoomMute(roomId, repositoryPushState(room->pushRuleState()));
        result = co_await std::move(toggling);
        if (!guard.alive())
            co_return;
    }
    if (result.noConnection) {
        postNoConnection([this, room] { return toggleRoomMute(room); },
                         "MessengerActionsState.toggleRoomMute");
    } else if (!result.isSuccess()) {
        entry->setError(result.errorMessage());
        entry->setRequestId(result.requestId.value_or(QString()));
    }
    // Lowered before the sync starts, so the room stops showing a running mute request while the
    // new rule may still be on its way.
    entry->setLoading(false);
    // The new rules reach the room with the sync's account data.
    if (result.isSuccess() && m_collaborators.sync)
        spawn(
            this, [sync = m_collaborators.sync]() { return sync->doSync(); },
            "MessengerActionsState.muteSync");
}

// Works without a per-room entry: progress is not tracked, and errors land on the store. The sync
// is awaited here, so the returned task ends only after the sync step, unlike the mute and unread
// actions, which spawn theirs.
QCoro::Task<void> MessengerActionsState::toggleRoomPinned(RoomPtr room) {
    const auto guard = m_lifetime.guard();
    if (!room)
        co_return;
    clearError();
    MessengerRepository* repo = repository();
    if (!repo) {
        setError(actionsNoRepositoryText());
        co_return;
    }
    // The wanted value is the opposite of the room's present one: an unpinned room sends true. A
    // retry reads the room again, so it follows whatever state the room has by then.
    auto pinning = repo->setRoomPinned(!room->isPinned(), room->id());
    const LoadResult<bool> result = co_await std::move(pinning);
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        if (m_collaborators.sync) {
            auto syncing = m_collaborators.sync->doSync();
            co_await std::move(syncing);
        }
    } else if (result.noConnection) {
        postNoConnection([this, room] { return toggleRoomPinned(room); },
                         "MessengerActionsState.toggleRoomPinned");
    } else {
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
}

// The wanted state comes from the caller and is not derived from the room, so a retry repeats
// exactly the same request.
QCoro::Task<void> MessengerActionsState::setUnreadForRoom(QString roomId, std::optional<QString> lastEventId,
                                                          bool unreadState) {
    const auto guard = m_lifetime.guard();
    clearError();
    MessengerRepository* repo = repository();
    if (!repo) {
        setError(actionsNoRepositoryText());
        co_return;
    }
    auto marking = repo->setUnreadForRoom(roomId, lastEventId, unreadState);
    const LoadResult<bool> result = co_await std::move(marking);
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        if (m_collaborators.sync)
            spawn(
                this, [sync = m_collaborators.sync]() { return sync->doSync(); },
                "MessengerActionsState.unreadSync");
    } else if (result.noConnection) {
        postNoConnection([this, roomId, lastEventId,
                          unreadState] { return setUnreadForRoom(roomId, lastEventId, unreadState); },
                         "MessengerActionsState.setUnreadForRoom");
    } else {
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
}

QCoro::Task<void> MessengerActionsState::inviteToRoom(QString roomId, QList<MatrixProfile> users) {
    const auto guard = m_lifetime.guard();
    clearError();
    MessengerRepository* repo = repository();
    if (!repo) {
        setError(actionsNoRepositoryText());
        co_return;
    }
    // All invitations go out together; the answers are read in the order of the users.
    std::vector<QCoro::Task<LoadResult<bool>>> invites;
    invites.reserve(std::size_t(users.size()));
    for (const MatrixProfile& user : users)
        invites.push_back(repo->inviteToRoom(roomId, user.userId));
    QList<LoadResult<bool>> results;
    for (auto& pending : invites) {
        auto inviting = std::move(pending);
        results << co_await std::move(inviting);
    }
    // Tested once after the last answer, since the loop above touches only local data.
    if (!guard.alive())
        co_return;
    // With the answers success, no connection, refusal, the first is passed over, the second posts
    // a retry and the third sets the error and ends the loop. The first refusal in user order is
    // therefore the one shown, and an empty user list changes nothing.
    for (const LoadResult<bool>& result : results) {
        if (result.isSuccess())
            continue;
        if (result.noConnection) {
            postNoConnection([this, roomId, users] { return inviteToRoom(roomId, users); },
                             "MessengerActionsState.inviteToRoom");
            continue;
        }
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
        break;
    }
}

} // namespace zanth::messenger
