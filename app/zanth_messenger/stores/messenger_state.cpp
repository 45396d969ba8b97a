/*
 * Ties the messenger's stores together: it builds the sync, archive, actions and media stores,
 * hands them their collaborators, and derives the room lists, counters and page flags that views
 * bind to. Room data comes from the sync store, whose revision changes run recompute. connect
 * finds out who the user is, initialize calls it and then starts the other stores, refresh goes
 * through initialize again, and reset, logout and dispose take the run down. The longer coroutines
 * take a guard from m_lifetime and stop after an await once the run has ended, so a new await
 * there needs the same check.
 */
#include "messenger_state.h"

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/services/matrix_api_ext.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/utils/update_group.h"

#include <QLoggingCategory>
#include <QMetaObject>

#include <utility>

Q_LOGGING_CATEGORY(lcMessengerState, "lumo.messenger.state")
// Off by default; what the room list holds, for a driver of the real program that has no room page to read.
Q_LOGGING_CATEGORY(lcMessengerRooms, "lumo.messenger.rooms", QtWarningMsg)

namespace zanth::messenger {

// The order of construction matters. The archive store comes first because the sync store's
// archiveRooms callback uses it, and the actions store comes after the sync store because it is
// given the pointer itself. The bindings follow once the stores they read exist.
MessengerState::MessengerState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_collaborators(std::move(collaborators)),
      m_directChatNetworkState(new NetworkState(this)) {
    MessengerArchivedState::Collaborators archive;
    archive.repository = m_collaborators.repository;
    archive.knownRoomIds = [this] { return knownRoomIds(); };
    // Captures the storage pointer, not this object; without a storage the call does nothing.
    archive.cache = [storage = m_collaborators.storage](const QList<RoomPtr>& rooms) {
        if (storage)
            storage->storeRooms(rooms);
    };
    // The archive store is built before the sync store, hence the null check.
    archive.knownRoom = [this](const QString& roomId) { return m_syncState ? m_syncState->getRoomById(roomId) : nullptr; };
    m_archivedState = new MessengerArchivedState(std::move(archive), this);
    MessengerSyncState::Collaborators sync;
    sync.repository = m_collaborators.repository;
    sync.storage = m_collaborators.storage;
    sync.isCachingAvailable = m_collaborators.isCachingAvailable;
    sync.windowStatus = m_collaborators.windowStatus;
    sync.archiveRooms = [this](const QList<RoomPtr>& rooms) { m_archivedState->handleRooms(rooms); };
    // The cache is open once the sync read it: what the last run left unsent shows failed.
    sync.restored = [this] { spawn(this, restoreKeptSends(), "MessengerState.restoreKeptSends"); };
    // Each room of a reply gets its entry (its watches and values) in the slice that reads it: made
    // for the 12,000 rooms of a first sync at once, when the lists change, they held the window for
    // some 20 ms. One that does not come to be listed goes at the next listing.
    sync.roomRead = [this](const RoomPtr& room) { listedRoom(room); };
    m_syncState = new MessengerSyncState(std::move(sync), this);
    // The server's copy of a kept send, however it arrives, ends its keeping.
    QObject::connect(m_syncState, &MessengerSyncState::syncEvents, this, [this](const MessengerSyncEvents& batch) {
        for (const Event& message : batch.messages) {
            // A message without a transaction id cannot be matched to a kept send and is passed
            // over.
            if (const std::optional<QString> transaction = message.transactionId())
                m_pendingSends.drop(batch.roomId, *transaction);
        }
    });
    MessengerActionsState::Collaborators actions;
    actions.repository = m_collaborators.repository;
    actions.sync = m_syncState;
    actions.refreshArchive = [this] { return m_archivedState->refresh(); };
    actions.currentUserId = [this] { return m_currentUserId.value(); };
    m_actionsState = new MessengerActionsState(std::move(actions), this);
    createSearchStores();

    m_isLogged.setBinding([this] { return m_loginState.value() == MessengerLoginState::logged; });
    m_isRestoring.setBinding(
        [this] { return m_syncState->restoringNetworkState().bindableIsLoading().value(); });
    m_isSyncing.setBinding([this] { return m_syncState->bindableColdSyncing().value(); });
    m_roomsWasLoaded.setBinding([this] { return !m_syncState->bindableRooms().value().isEmpty(); });
    // Turns false only while restoring, connecting and loading all hold at once; as soon as one of
    // them is over, the messenger counts as ready.
    m_isReady.setBinding([this] {
        return !(m_isRestoring.value() && m_isConnecting.value() && m_syncState->bindableIsLoading().value());
    });
    // Once joined rooms are listed, a new connection or load does not bring the skeletons back; a
    // restore shows them in any case.
    m_showSkeletons.setBinding([this] {
        return m_isRestoring.value() ||
               (m_joinedRooms.value().isEmpty() &&
                (m_isConnecting.value() || m_syncState->bindableIsLoading().value()));
    });
    // A network error is held back while there are rooms to show or the restore may still bring
    // some.
    m_showError.setBinding([this] {
        return !m_roomsWasLoaded.value() && bindableHasNetworkError().value() && !m_isRestoring.value();
    });
    m_showEmptyRooms.setBinding([this] { return m_joinedRooms.value().isEmpty() && !m_isRestoring.value(); });
    m_pageTitle.setBinding([this] {
        // A server that stopped answering the sync is being connected to again as well.
        if (m_isConnecting.value() || m_syncState->bindableIsOutOfReach().value())
            return QStringLiteral("Подключение...");
        if (m_isSyncing.value())
            return QStringLiteral("Синхронизация...");
        return QStringLiteral("Мессенджер");
    });
    // Having no folders store and having one without folders come to the same here: nothing is
    // shown.
    m_showFolders.setBinding([this] {
        MessengerFoldersState* folders = folderState();
        return folders && !folders->bindableFolders().value().isEmpty() &&
               m_globalSearchState.value() == nullptr && !m_isConnecting.value() &&
               !m_syncState->bindableColdSyncing().value();
    });
    if ((m_wiredFolders = folderState()))
        m_wiredFolders->followJoinedRoomIds([this] { return m_joinedRoomIds.value(); });
    // Lists and counters follow each applied reply at once, not per room.
    m_roomsReaction = m_syncState->bindableRoomsRevision().addNotifier([this] { recompute(); });
    MessengerMediasState::Collaborators medias;
    medias.download = [this](QString mxcUri, QString name) -> QCoro::Task<LoadResult<MessengerFile>> {
        // The provider is asked for each download, since it can be unset or return null. The
        // caller then gets a failed result it can show.
        MessengerRepository* repo = repository();
        if (!repo)
            co_return LoadResult<MessengerFile>::failure(QStringLiteral("Не удалось скачать файл"));
        auto downloading = repo->downloadFile(mxcUri, name);
        co_return co_await std::move(downloading);
    };
    medias.makePlayer = m_collaborators.makeAudioPlayer;
    m_mediasState = new MessengerMediasState(std::move(medias), this);
}

MessengerState::~MessengerState() {
    // The wired callback captured this object, so it is replaced by an empty one before the object
    // goes. The store wired at construction is used, not a fresh folderState() call that might
    // answer differently.
    if (m_wiredFolders)
        m_wiredFolders->followJoinedRoomIds({});
    // The notifier and the timer both run callbacks that capture this object, so they end before
    // anything else is torn down.
    m_unreadBadgeReaction.reset();
    m_configUpdateTimer.reset();
    // The global root is cleared only if it is still this object; one that has taken its place
    // stays.
    if (&messengerRoot() == static_cast<const MessengerRoot*>(this))
        setMessengerRoot(nullptr);
}

MessengerRepository* MessengerState::repository() const {
    return m_collaborators.repository ? m_collaborators.repository() : nullptr;
}

VoiceRecordState* MessengerState::voiceRecorder() const {
    return m_collaborators.voiceRecorder ? m_collaborators.voiceRecorder() : nullptr;
}

MessengerVirtualAssistantState* MessengerState::assistant() const {
    return m_collaborators.assistant ? m_collaborators.assistant() : nullptr;
}

// Falls back to the text "null" instead of an empty string, and the ids built below contain that
// text. With server id "srv", favoriteRoomId gives "!u1favourites:srv" for the name "u1" and
// "!nullfavourites:srv" without a user.
QString MessengerState::matrixUpn() const {
    if (m_collaborators.settings) {
        if (const auto user = m_collaborators.settings->zanthUser()) {
            if (const auto upn = user->matrixUpn())
                return *upn;
        }
    }
    return QStringLiteral("null");
}

QString MessengerState::favoriteRoomId() const {
    return QLatin1Char('!') + matrixUpn() + QStringLiteral("favourites:") + m_serverId.value();
}

QString MessengerState::chatBotAllias() const {
    return QLatin1Char('#') + matrixUpn() + QStringLiteral("RoomVA1:") + m_serverId.value();
}

std::optional<QString> MessengerState::chatBotRoomId() const {
    return m_collaborators.chatBotRoomId ? m_collaborators.chatBotRoomId() : std::nullopt;
}

// Reads the published list, from which recompute has left out the chat bot's room. Duplicate ids
// are dropped and the room order is kept.
QStringList MessengerState::knownRoomIds() const {
    QStringList ids;
    for (const RoomPtr& room : m_rooms.value()) {
        if (!ids.contains(room->id()))
            ids << room->id();
    }
    return ids;
}

// Collects everything into locals in one walk over the rooms and publishes at the end, so no
// property is touched while the lists are half built. The values come from the listedRoom entries,
// which read a room again only after one of its watched properties changed.
void MessengerState::recompute() {
    const std::optional<QString> botId = chatBotRoomId();
    // Found by its id once, then left out by pointer: no room of thousands is read for it.
    QList<RoomPtr> rooms = m_syncState->availableRooms();
    if (botId) {
        if (const RoomPtr bot = m_syncState->getRoomById(*botId))
            rooms.removeAll(bot);
    }
    // In the room order already: the sync store moves each changed room to its place.
    QList<RoomPtr> joined;
    QStringList joinedIds;
    QList<RoomPtr> channels;
    QList<RoomPtr> writable;
    QList<RoomPtr> invitations;
    std::int64_t unread = 0;
    std::int64_t marked = 0;
    std::int64_t badge = 0;
    // Each run stamps the entries it meets with its own serial. If the number stamped differs from
    // the size of the map, some entries belong to rooms that are gone: with 5 entries and 4
    // stamped, the sweep below removes the fifth. When both agree, the sweep is skipped.
    const quint64 serial = ++m_recomputeSerial;
    qsizetype listedCount = 0;
    joined.reserve(rooms.size());
    joinedIds.reserve(rooms.size());
    writable.reserve(rooms.size());
    for (const RoomPtr& room : rooms) {
        ListedRoom& listed = listedRoom(room);
        // A room that appears twice in the list is counted once, which keeps the comparison with
        // the map size right.
        if (listed.seen != serial)
            ++listedCount;
        listed.seen = serial;
        const Membership membership = listed.membership;
        const std::int64_t count = listed.notificationCount;
        const bool markedUnread = listed.markedUnread;
        if (membership == Membership::join) {
            joined.append(room);
            joinedIds << listed.id;
            if (listed.isChannel)
                channels.append(room);
        } else if (membership == Membership::invite) {
            invitations.append(room);
        }
        // Does not depend on the membership branches above.
        if (listed.canSendMessages)
            writable.append(room);
        // A mark counts only for a room without unread notifications. A room with 3 notifications
        // and a mark adds 3 to unread and 3 to the badge; a marked room with none adds 1 to marked
        // and 1 to the badge. Both ways the total is 4.
        unread += count;
        if (markedUnread && count <= 0)
            ++marked;
        badge += count > 0 ? count : (markedUnread ? 1 : 0);
    }
    // Rooms the list no longer holds are let go.
    if (m_listedRooms.size() != listedCount)
        m_listedRooms.removeIf([serial](const auto& entry) { return entry.value()->seen != serial; });
    // Compares with the list still published, so it has to run before the assignments below. An
    // unchanged list is not logged again.
    if (lcMessengerRooms().isInfoEnabled() && joinedIds != m_joinedRoomIds.value())
        qCInfo(lcMessengerRooms).noquote() << "joined rooms" << joinedIds.join(QLatin1Char(' '));
    // The lists and counters belong to one result, so a further published value should be assigned
    // within this scope too.
    const UpdateGroup group;
    m_rooms = rooms;
    m_joinedRooms = joined;
    m_joinedRoomIds = joinedIds;
    m_channels = channels;
    m_writableRooms = writable;
    m_roomInvitations = invitations;
    m_invitationsCount = int(invitations.size());
    m_unreadNotificationsCount = unread;
    m_markedUnreadRoomCount = marked;
    m_bottomBarUnreadCount = unread + marked;
    m_unreadBadgeCount = unread + marked;
    m_notificationBadge = badge;
}

// Entries are keyed by the room object, not its id: a room read anew is a new object and gets an
// entry of its own. The entry holds the RoomPtr, so the address used as key cannot be taken by
// another room while the entry exists.
MessengerState::ListedRoom& MessengerState::listedRoom(const RoomPtr& room) {
    std::shared_ptr<ListedRoom>& slot = m_listedRooms[room.get()];
    if (!slot) {
        slot = std::make_shared<ListedRoom>();
        slot->room = room;
        slot->id = room->id();
        // The notifiers keep this raw pointer. It stays valid when the map moves its slots,
        // because the entry lives on the heap, and the watches are stored in the entry they point
        // to.
        ListedRoom* listed = slot.get();
        const auto stale = [listed] { listed->stale = true; };
        listed->watches.reserve(5);
        listed->watches.push_back(room->bindableMembership().addNotifier(stale));
        listed->watches.push_back(room->bindableNotificationCount().addNotifier(stale));
        // The mark is read in place from the account data, which binds nothing for each room;
        // its bindable would bind the view for every room of the list.
        listed->watches.push_back(room->bindableRoomAccountData().addNotifier(stale));
        listed->watches.push_back(room->bindableIsChannel().addNotifier(stale));
        listed->watches.push_back(room->bindableCanSendMessages().addNotifier(stale));
    }
    ListedRoom& listed = *slot;
    if (listed.stale) {
        // Cleared before the reads, so that a change arriving during them marks the entry again
        // instead of being lost.
        listed.stale = false;
        listed.membership = room->membership();
        listed.notificationCount = room->notificationCount();
        listed.markedUnread = room->markedUnread();
        listed.isChannel = room->isChannel();
        listed.canSendMessages = room->canSendMessages();
    }
    return listed;
}

// Connection.

QCoro::Task<void> MessengerState::restoreKeptSends() {
    const auto guard = m_lifetime.guard();
    auto restoring = m_pendingSends.restore();
    co_await std::move(restoring);
    if (!guard.alive())
        co_return;
    // Room stores opened before the restore finished are told now that there may be kept sends to
    // show.
    for (RoomState* room : m_roomStates)
        room->showKeptSends();
}

QCoro::Task<void> MessengerState::connect() {
    // The splash connects before it initialises: after a logout's dispose this is the new run.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    // Taken after the restart, since it has to belong to the run that begins here.
    const auto guard = m_lifetime.guard();
    qCDebug(lcMessengerState) << "-----logging in to Matrix-----";
    clearError();
    if (m_collaborators.prepareClient)
        m_collaborators.prepareClient();
    // A call during a running connection returns at once without waiting for it, so a caller
    // cannot take the user to be logged in when this returns.
    if (m_isConnecting || isLogged()) {
        if (isLogged())
            qCDebug(lcMessengerState) << "Пользователь уже авторизован";
        co_return;
    }
    // Leaving early because the run ended does not clear this flag: dispose clears it through
    // reset before it ends the lifetime.
    m_isConnecting = true;
    auto pinging = pingWhoAmI();
    co_await std::move(pinging);
    if (!guard.alive())
        co_return;
    // A failed ping leaves the login state as it was and does not start the settings timer.
    if (hasNetworkError()) {
        m_isConnecting = false;
        co_return;
    }
    auto observing = startConfigUpdateObserver();
    co_await std::move(observing);
    if (!guard.alive())
        co_return;
    // The login state is published last, when the user id and server id are set and the first
    // settings read is over, so whatever reacts to it finds them. A successful answer with an
    // empty user id counts as logged out.
    if (!m_currentUserId.value().isEmpty()) {
        if (m_collaborators.settings)
            m_collaborators.settings->setMatrixUserId(m_currentUserId.value());
        m_loginState = MessengerLoginState::logged;
    } else {
        m_loginState = MessengerLoginState::loggedOut;
    }
    m_isConnecting = false;
}

// Reports through the network error rather than a return value: the error is cleared first, and
// connect reads hasNetworkError after the await.
QCoro::Task<void> MessengerState::pingWhoAmI() {
    const auto guard = m_lifetime.guard();
    clearError();
    MessengerRepository* repo = repository();
    if (!repo) {
        setError(QStringLiteral("Не удалось получить данные текущего пользователя на стороне Matrix"));
        co_return;
    }
    auto asking = repo->getWhoAmI();
    const LoadResult<WhoAmIResponse> result = co_await std::move(asking);
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.data) {
        const UpdateGroup group;
        m_serverId = result.data->serverId();
        m_currentUserId = result.data->userId;
        m_currentUserType = result.data->userType;
    } else {
        // A successful answer without data ends up here as well.
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
}

QCoro::Task<void> MessengerState::updateMatrixSettings() {
    const auto guard = m_lifetime.guard();
    MessengerRepository* repo = repository();
    if (!repo)
        co_return;
    // Set for as long as an update is running, whatever the name suggests: the periodic timer
    // reads it and skips its tick when the previous update is not finished.
    m_isConfigUpdated = true;
    auto reading = repo->getMatrixSettings();
    const LoadResult<MatrixSettings> result = co_await std::move(reading);
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.data) {
        if (m_collaborators.settings)
            m_collaborators.settings->setMatrixRedactionTimeout(int(result.data->redactionTimeoutMs));
    } else if (result.noConnection) {
        // A missing connection is not recorded as an error. The event carries a retry instead,
        // which does nothing if this run has ended by the time it is called.
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard] {
            if (guard.alive())
                spawn(
                    this, [this, guard]() { return this->updateMatrixSettings(); },
                    "MessengerState.updateMatrixSettings");
        }));
    } else {
        setError(result.errorMessage());
    }
    m_isConfigUpdated = false;
}

QCoro::Task<void> MessengerState::startConfigUpdateObserver() {
    const auto guard = m_lifetime.guard();
    auto updating = updateMatrixSettings();
    co_await std::move(updating);
    // A timer that is already active is kept, so calling this again does not restart the period.
    if (!guard.alive() || (m_configUpdateTimer && m_configUpdateTimer->isActive()))
        co_return;
    m_configUpdateTimer = timers::periodic(kConfigUpdatePeriod, [this] {
        if (m_isConfigUpdated)
            return;
        spawn(
            this, [this]() { return updateMatrixSettings(); }, "MessengerState.onConfigUpdate");
    });
}

// Life cycle.

QCoro::Task<void> MessengerState::initialize(bool isRefreshing) {
    // A run after a dispose is a new one: what the last run left awaiting stops where it resumes.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    // Queued, so handlers run from the event loop and not inside the call to initialize. The event
    // is dropped if this object is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, isRefreshing] { Q_EMIT initializationEvent(MessengerStateInitializationEvent{isRefreshing}); },
        Qt::QueuedConnection);
    Settings* settings = m_collaborators.settings;
    if (MatrixApiExt* client = m_collaborators.client ? m_collaborators.client() : nullptr) {
        if (settings && client->token() != settings->accessToken())
            client->setToken(settings->accessToken());
    }
    setLoading(true);
    // The new login needs an access token that is no longer valid, a refresh token that still is,
    // and a collaborator to do it; otherwise the start goes on with the tokens at hand.
    if (settings && !settings->isAccessTokenValid() && settings->isRefreshTokenValid() &&
        m_collaborators.relogin) {
        auto relogging = m_collaborators.relogin();
        co_await std::move(relogging);
        if (!guard.alive())
            co_return;
    }
    // Remembered before connecting, because the two branches below depend on the change. Logged in
    // just now starts all the stores; logged in before refreshes or sets up again. If connecting
    // failed, neither branch runs and only the badge reaction and the loading flag remain.
    const bool wasLogged = isLogged();
    if (!wasLogged) {
        auto connecting = connect();
        co_await std::move(connecting);
        if (!guard.alive())
            co_return;
    }
    if (!wasLogged && isLogged()) {
        // The folders load side by side with the first sync.
        QPointer<MessengerFoldersState> folders = folderState();
        // A QCoro task starts running when it is made, so the folders begin loading here and the
        // task is kept to be awaited after the sync. It stays empty without a folders store.
        std::optional<QCoro::Task<void>> loadingFolders;
        if (folders)
            loadingFolders.emplace(folders->initialize());
        // Started together; the sync is awaited, the others are quick or run on their own.
        auto linking = m_externalRoomState->initialize();
        if (m_collaborators.initializeAssistant)
            spawn(this, m_collaborators.initializeAssistant(), "MessengerVirtualAssistantState.initialize");
        auto syncing = m_syncState->initialize();
        co_await std::move(syncing);
        if (!guard.alive())
            co_return;
        if (loadingFolders) {
            auto loading = std::move(*loadingFolders);
            co_await std::move(loading);
            if (!guard.alive())
                co_return;
        }
        co_await std::move(linking);
        if (!guard.alive())
            co_return;
        // Comes after the first sync because the archive store's knownRoomIds callback reads the
        // list that the sync fills.
        auto archiving = m_archivedState->initialize();
        co_await std::move(archiving);
        if (!guard.alive())
            co_return;
        spawn(m_whiteListState, m_whiteListState->initialize(), "MessengerWhiteListState.initialize");
        auto watching = initializeSearch();
        co_await std::move(watching);
        if (!guard.alive())
            co_return;
    } else if (wasLogged && isLogged()) {
        // The old media, room and thread stores are taken down completely before the reloads are
        // spawned. Passing true spares the room stores that someone holds; refreshSync later gives
        // those their new room objects.
        if (isRefreshing) {
            auto mediasDisposing = m_mediasState->dispose();
            co_await std::move(mediasDisposing);
            if (!guard.alive())
                co_return;
            auto disposing = disposeRoomStates(true);
            co_await std::move(disposing);
            if (!guard.alive())
                co_return;
            auto threadsDisposing = disposeThreadsState();
            co_await std::move(threadsDisposing);
            if (!guard.alive())
                co_return;
            // The refresh does not wait for the cold sync, the folders or the archive.
            if (MessengerFoldersState* folders = folderState())
                spawn(
                    folders, [folders]() { return folders->refresh(); }, "MessengerState.refreshFolders");
            spawn(
                this, [this]() { return refreshSync(); }, "MessengerState.refresh");
            spawn(
                this, [this]() { return m_archivedState->refresh(); }, "MessengerState.refreshArchive");
        }
        spawn(m_whiteListState, m_whiteListState->initialize(), "MessengerWhiteListState.initialize");
        if (!isRefreshing) {
            auto watching = initializeSearch();
            co_await std::move(watching);
            if (!guard.alive())
                co_return;
        }
    }
    installUnreadBadgeReaction();
    setLoading(false);
}

void MessengerState::installUnreadBadgeReaction() {
    // Assigning replaces the earlier notifier, so repeated calls to initialize do not pile up
    // reactions. It runs on later changes of the count, not at once: going from 0 to 3 asks for
    // the active icon, from 3 to 5 stops at the comparison below, and back to 0 asks for the
    // normal one.
    m_unreadBadgeReaction = m_unreadBadgeCount.addNotifier([this] {
        if (!m_collaborators.setTrayIcon)
            return;
        const SystemTrayIcon icon =
            m_unreadBadgeCount.value() > 0 ? SystemTrayIcon::active : SystemTrayIcon::normal;
        // The window-size store is told only when the icon really changes.
        if (m_trayIcon == icon)
            return;
        m_trayIcon = icon;
        m_collaborators.setTrayIcon(icon);
    });
}

QCoro::Task<void> MessengerState::refresh() {
    // In search mode the call has no effect, and nothing is queued for later.
    if (isSearchingMode())
        co_return;
    auto initializing = initialize(true);
    co_await std::move(initializing);
}

void MessengerState::pauseSync() {
    m_syncState->pause();
}

void MessengerState::resumeSync() {
    m_syncState->resume();
}

void MessengerState::setVoipBusy(bool busy) {
    m_isVoipBusy = busy;
}

void MessengerState::closeMenu() {
    m_isMenuOpened = false;
}

bool MessengerState::toggleMenuOpened() {
    m_isMenuOpened = !m_isMenuOpened.value();
    return m_isMenuOpened;
}

// Clears the data of the session but does not end the lifetime; dispose does that afterwards. The
// flags and login state change before the first await, so views see the logout at once, while the
// user and server ids stay until the stores have been disposed.
QCoro::Task<void> MessengerState::reset() {
    const auto guard = m_lifetime.guard();
    {
        const UpdateGroup group;
        m_isMenuOpened = false;
        m_isConnecting = false;
        m_isConfigUpdated = false;
        m_loginState = MessengerLoginState::loggedOut;
    }
    m_configUpdateTimer.reset();
    m_pendingSends.clear();
    // The actions store works through the sync store, so it ends first.
    m_actionsState->dispose();
    auto syncDisposing = m_syncState->dispose();
    co_await std::move(syncDisposing);
    if (!guard.alive())
        co_return;
    auto archiveDisposing = m_archivedState->dispose();
    co_await std::move(archiveDisposing);
    if (!guard.alive())
        co_return;
    auto searchDisposing = disposeGlobalSearch();
    co_await std::move(searchDisposing);
    if (!guard.alive())
        co_return;
    auto mediasDisposing = m_mediasState->dispose();
    co_await std::move(mediasDisposing);
    if (!guard.alive())
        co_return;
    auto roomsDisposing = disposeRoomStates();
    co_await std::move(roomsDisposing);
    if (!guard.alive())
        co_return;
    auto threadsDisposing = disposeThreadsState();
    co_await std::move(threadsDisposing);
    if (!guard.alive())
        co_return;
    auto linkDisposing = m_externalRoomState->dispose();
    co_await std::move(linkDisposing);
    if (!guard.alive())
        co_return;
    m_publicChannelsState->dispose();
    const UpdateGroup group;
    m_currentUserId = QString();
    m_serverId = QString();
    m_currentUserType = QStringLiteral("base");
}

QCoro::Task<void> MessengerState::logout() {
    const auto guard = m_lifetime.guard();
    // The client logs out while the session's state is still in place. Without a client only the
    // local reset is done.
    if (MatrixApiExt* client = m_collaborators.client ? m_collaborators.client() : nullptr) {
        auto loggingOut = client->logoutAll();
        co_await std::move(loggingOut);
        if (!guard.alive())
            co_return;
    }
    auto resetting = reset();
    co_await std::move(resetting);
}

QCoro::Task<void> MessengerState::dispose() {
    if (m_collaborators.endCall)
        m_collaborators.endCall();
    disposeSearch();
    // Dropped before the reset, so counts that change during the teardown no longer reach the tray
    // icon.
    m_unreadBadgeReaction.reset();
    auto resetting = reset();
    co_await std::move(resetting);
    // Has to follow the reset: with the lifetime ended earlier, the guard checks in reset would
    // stop it after its first await and leave the remaining stores undisposed.
    m_lifetime.end();
    // A direct chat being made belongs to the run that ended: its waiters stop, and the next run
    // makes its own.
    for (const auto& progress : std::exchange(m_directChatsInProgress, {}))
        progress->complete();
}

QCoro::Task<void> MessengerState::refreshSync() {
    const auto guard = m_lifetime.guard();
    auto initializing = m_syncState->initialize(true);
    co_await std::move(initializing);
    if (!guard.alive())
        co_return;
    // The sync read every room anew: the stores that stayed drop the objects of the old read.
    const QList<RoomState*> states = m_roomStates;
    for (RoomState* state : states)
        state->refreshRoom();
}

// Returns a handle whose deleter gives the hold back. Two calls for a room count 2, releasing one
// handle leaves 1, and the second release erases the entry; copies of one handle count as a single
// hold. The handle wraps a null pointer, so it tests as false even while it holds. It may outlive
// this object, which the QPointer covers.
std::shared_ptr<void> MessengerState::holdRoomState(const QString& roomId) {
    ++m_heldRoomIds[roomId];
    QPointer<MessengerState> self(this);
    return std::shared_ptr<void>(nullptr, [self, roomId](void*) {
        if (!self)
            return;
        auto found = self->m_heldRoomIds.find(roomId);
        if (found != self->m_heldRoomIds.end() && --found.value() <= 0)
            self->m_heldRoomIds.erase(found);
    });
}

bool MessengerState::hasRoomState(const QString& roomId) const {
    for (const RoomState* state : m_roomStates) {
        if (state->roomId() == roomId)
            return true;
    }
    return false;
}

QCoro::Task<void> MessengerState::disposeRoomStates(bool keepHeld) {
    const auto guard = m_lifetime.guard();
    // A store opened meanwhile stays: only the ones there when the walk began go.
    const QList<RoomState*> states = m_roomStates;
    for (RoomState* state : states) {
        if (keepHeld && isRoomStateHeld(state->roomId()))
            continue;
        const QPointer<RoomState> alive(state);
        auto disposing = state->dispose();
        co_await std::move(disposing);
        if (!guard.alive())
            co_return;
        // Removal compares pointers without reading the store, so it works even if the store was
        // deleted during the await. Only deleteLater needs the check.
        m_roomStates.removeOne(state);
        if (alive)
            alive->deleteLater();
    }
}

// Rooms.

RoomState* MessengerState::getRoomState(const QString& roomId) {
    // There is one store for a room id. A known one is returned at once, and the gap in its
    // history is not asked for again.
    for (RoomState* state : m_roomStates) {
        if (state->roomId() == roomId)
            return state;
    }
    auto* state = new RoomState(roomId, *this, this);
    spawn(
        state, [state]() { return state->initialize(std::nullopt, std::nullopt, false); }, "RoomState.initialize");
    // The room's timeline opens: what the sync could not page of its history comes in now.
    spawn(
        m_syncState, [sync = m_syncState, roomId]() { return sync->fillGap(roomId); },
        "MessengerSyncState.fillGap");
    m_roomStates.append(state);
    return state;
}

RoomPtr MessengerState::getRoomById(const QString& roomId) const {
    // The first source that knows the room wins: sync, archive, public directory, then the
    // externally linked room. A room the user is in is therefore not hidden behind its directory
    // entry.
    if (RoomPtr room = m_syncState->getRoomById(roomId))
        return room;
    if (RoomPtr room = m_archivedState->getRoomById(roomId))
        return room;
    // A new room of the directory's entry on every call.
    if (const std::optional<PublicRoomEntry> entry = m_publicChannelsState->entryById(roomId))
        return Room::fromPublicRoomChunk(entry->json);
    if (const auto external = m_externalRoomState->room(); external && external->id() == roomId)
        return external;
    return nullptr;
}

// Looks through the published rooms only, so the chat bot's room, left out by recompute, is not
// found here although getRoomById may find it.
RoomPtr MessengerState::getRoomFromKnown(const QString& roomId) const {
    for (const RoomPtr& room : m_rooms.value()) {
        if (room->id() == roomId)
            return room;
    }
    return nullptr;
}

bool MessengerState::isArchivedRoom(const QString& roomId) const {
    return m_archivedState->getRoomById(roomId) != nullptr;
}

// First looks among the rooms recorded for the user in the direct chat data, then among pending
// invitations. Of several joined rooms the one with the latest displayed event wins: times 100 and
// 200 give the second, and equal times keep the earlier entry. A room without such an event counts
// as time 0.
std::optional<QString> MessengerState::getDirectChatFromUserId(const QString& userId) const {
    const boost::json::object direct = m_syncState->directChats();
    const boost::json::value* entry = direct.if_contains(userId.toStdString());
    if (!entry)
        return std::nullopt;
    RoomPtr best;
    std::int64_t bestTime = 0;
    if (entry->is_array()) {
        for (const auto& id : entry->get_array()) {
            if (!id.is_string())
                continue;
            const RoomPtr room = m_syncState->getRoomById(
                QString::fromUtf8(id.get_string().data(), qsizetype(id.get_string().size())));
            // The recorded ids can name rooms that are unknown here or no longer joined; those are
            // skipped.
            if (!room || room->membership() != Membership::join)
                continue;
            const auto last = room->lastDisplayedEvent();
            const std::int64_t time = last ? last->originServerTsMs() : 0;
            if (!best || time > bestTime) {
                best = room;
                bestTime = time;
            }
        }
    }
    if (best)
        return best->id();
    const QString me = m_currentUserId.value();
    for (const RoomPtr& room : m_rooms.value()) {
        if (room->membership() != Membership::invite)
            continue;
        for (const User& member : room->participants()) {
            // The user's own member entry tells who sent the invitation and whether it was meant
            // as a direct chat.
            if (member.memberId() == me && member.senderId() == userId && member.isDirect())
                return room->id();
        }
    }
    return std::nullopt;
}

// The outcome is left in m_createdDirectChatId and in the direct chat network state, since the
// task returns nothing. The user id is taken by value because it is needed after the awaits.
QCoro::Task<void> MessengerState::createDirectChat(QString userId) {
    const auto guard = m_lifetime.guard();
    // A second call for the same user waits for the first instead of making a second room.
    while (const auto running = m_directChatsInProgress.value(userId)) {
        // Looped rather than awaited once: if the first call failed, one waiter starts its own
        // attempt and the others find that new entry and wait again.
        auto waiting = running->wait();
        co_await waiting;
        if (!guard.alive())
            co_return;
    }
    NetworkState& state = *m_directChatNetworkState;
    state.setLoading(true);
    m_createdDirectChatId.reset();
    state.clearError();
    // Looked up after the waiting, so a call that waited can pick up the room the first call made.
    m_createdDirectChatId = getDirectChatFromUserId(userId);
    if (m_createdDirectChatId) {
        state.setLoading(false);
        co_return;
    }
    auto progress = std::make_shared<Completer>();
    // Registered with no await since the lookup, so no other call can slip in between. From here
    // on every way out has to complete the progress, or the calls waiting on it would hang.
    m_directChatsInProgress.insert(userId, progress);
    LoadResult<QString> created;
    if (m_collaborators.createDirectChatRoom) {
        auto creating = m_collaborators.createDirectChatRoom(userId);
        created = co_await std::move(creating);
    } else {
        created = LoadResult<QString>::failure(QStringLiteral("Не удалось создать чат с пользователем"));
    }
    // The map entry is not removed here: dispose has emptied the map already, and an entry found
    // under this user now would belong to the next run.
    if (!guard.alive()) {
        progress->complete();
        co_return;
    }
    if (created.isSuccess() && created.data) {
        m_createdDirectChatId = *created.data;
        // The whole map is sent back, so the new room is added to a copy that keeps the other
        // users' entries. A list ["!a"] becomes ["!a", "!b"], an id already present is not added
        // twice, and a missing or malformed entry becomes ["!b"].
        boost::json::object direct = m_syncState->directChats();
        const std::string key = userId.toStdString();
        boost::json::value* entry = direct.if_contains(key);
        if (entry && entry->is_array()) {
            bool present = false;
            for (const auto& id : entry->get_array())
                present = present || (id.is_string() && id.get_string() == created.data->toStdString());
            if (!present)
                entry->get_array().emplace_back(created.data->toStdString());
        } else {
            direct[key] = boost::json::array{boost::json::value(created.data->toStdString())};
        }
        if (MessengerRepository* repo = repository()) {
            auto updating = repo->updateAccountDataDirectChats(direct, m_currentUserId.value());
            const LoadResult<bool> updated = co_await std::move(updating);
            if (!guard.alive()) {
                progress->complete();
                co_return;
            }
            // The room exists by now, so a failure here goes to this store's own error and the
            // created id is kept.
            if (!updated.isSuccess())
                setError(updated.errorMessage());
        }
        auto syncing = m_syncState->doSync();
        co_await std::move(syncing);
        if (!guard.alive()) {
            progress->complete();
            co_return;
        }
    } else if (created.noConnection) {
        // The retry runs the whole method again, including the search for an existing chat. The
        // progress is still completed below, so the retry does not wait for this attempt.
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, userId] {
            if (guard.alive())
                spawn(
                    this, [this, guard, userId]() { return this->createDirectChat(userId); },
                    "MessengerState.createDirectChat");
        }));
    } else {
        state.setError(created.errorMessage());
        state.setRequestId(created.requestId.value_or(QString()));
    }
    // Removed before it is completed, because a resumed waiter reads the map again and must not
    // find the finished entry.
    m_directChatsInProgress.remove(userId);
    progress->complete();
    state.setLoading(false);
}

// Room actions, folders and the archive.

MessengerFoldersState* MessengerState::folderState() const {
    return m_collaborators.folders ? m_collaborators.folders() : nullptr;
}

QCoro::Task<void> MessengerState::fetchUserPresences(QString userId) {
    return m_syncState->fetchUserPresences(std::move(userId));
}

QCoro::Task<void> MessengerState::fetchPublicRoom(QString roomId, std::optional<QString> name) {
    return m_publicChannelsState->fetchPublicRoom(std::move(roomId), std::move(name));
}

// What the models read.

std::optional<boost::json::object> MessengerState::globalAccountData(const QString& type) const {
    // The local copy keeps the map alive for the iterator used below.
    const AccountDataMap data = m_syncState->bindableAccountData().value();
    const auto found = data.constFind(type);
    if (found == data.constEnd())
        return std::nullopt;
    return found->content;
}

// An unknown user gives a null pointer, the default value of the lookup.
std::shared_ptr<MessengerPresence> MessengerState::presence(const QString& userId) const {
    return m_syncState->bindablePresences().value().value(userId);
}

QSet<QString> MessengerState::onlineUserIds() const {
    return m_syncState->bindableOnlineUserIds().value();
}

int MessengerState::redactionTimeoutMs() const {
    return m_collaborators.settings ? m_collaborators.settings->matrixRedactionTimeout()
                                    : kDefaultRedactionTimeoutMs;
}

QUrl MessengerState::baseMatrixUri() const {
    // Without settings or a stored address the result is an empty, invalid QUrl, which callers can
    // test with isValid.
    return m_collaborators.settings ? m_collaborators.settings->baseMatrixUri().value_or(QUrl()) : QUrl();
}

QString MessengerState::appName() const {
    return m_collaborators.settings ? m_collaborators.settings->appName() : QString();
}

} // namespace zanth::messenger
