#pragma once

#include "zanth_common/utils/async/lifetime.h"

#include "messenger_actions_state.h"
#include "messenger_archived_state.h"
#include "messenger_external_room_state.h"
#include "messenger_folders_state.h"
#include "messenger_global_search_state.h"
#include "messenger_medias_state.h"
#include "messenger_sync_state.h"
#include "messenger_threads_state.h"
#include "messenger_white_list_state.h"
#include "pending_sends.h"
#include "public_channels_state.h"
#include "room_state.h"

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/desktop/window_size_lock_state.h"
#include "zanth_common/stores/base/search_actions.h"
#include "zanth_common/utils/completer.h"
#include "zanth_common/utils/timers.h"
#include "zanth_messenger/models/messenger_root.h"
#include "zanth_messenger/services/messenger_state_reader.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QProperty>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zanth {
class MatrixApiExt;
class VoiceRecordState;
class Settings;
} // namespace zanth

namespace zanth::messenger {

class MessengerVirtualAssistantState;

// The messenger's root store, from start-up to logout: the login to the homeserver with the app's
// own token, who the user is there, the sync store and the archive it owns, the room lists and
// counters the screens show, the cache of open-room stores and the direct chats. It is what the
// repository reads of the messenger (MessengerStateReader) and what the models read
// (MessengerRoot).
class MessengerState : public NetworkState,
                       public MessengerStateReader,
                       public MessengerRoot,
                       public SearchActions {
    Q_OBJECT
public:
    struct Collaborators {
        Settings* settings = nullptr;
        std::function<MessengerRepository*()> repository;
        // Points the registered homeserver client at the stored token and address, registering
        // one when there is none; then the client (null when there is still none).
        std::function<void()> prepareClient;
        std::function<MatrixApiExt*()> client;
        MessengerStorage* storage = nullptr;
        std::function<bool()> isCachingAvailable;
        std::function<WindowStatusState*()> windowStatus;
        // The tray icon (the window-size store's); empty while that store is not registered.
        std::function<void(SystemTrayIcon)> setTrayIcon;
        // The virtual assistant's room id.
        std::function<std::optional<QString>()> chatBotRoomId;
        // Creates the direct chat with a user (the repository's): the new room id.
        std::function<QCoro::Task<LoadResult<QString>>(QString userId)> createDirectChatRoom;
        // The token refresh when the access token has expired.
        std::function<QCoro::Task<void>()> relogin;
        // The flavour's own link prefix.
        QString webLinkBase;
        // The folders store (a registry singleton of its own); empty or null: none.
        std::function<MessengerFoldersState*()> folders;
        // The assistant's room lookup at the first connection; empty in a flavour without one.
        std::function<QCoro::Task<void>()> initializeAssistant;
        // Hangs up the current call when the store goes (the call service's handleEndCall).
        std::function<void()> endCall;
        // The player of each voice and music message (the host's plug-in); empty: silent.
        std::function<std::unique_ptr<AudioPlayer>()> makeAudioPlayer;
        // The app-wide voice recorder every open room records through; empty or null: none.
        std::function<VoiceRecordState*()> voiceRecorder;
        // The virtual assistant's store, for the start message of its quiet room; empty or null:
        // none in this flavour.
        std::function<MessengerVirtualAssistantState*()> assistant;
    };

    static constexpr std::chrono::seconds kConfigUpdatePeriod{3600};

    explicit MessengerState(Collaborators collaborators, QObject* parent = nullptr);
    ~MessengerState() override;

    MessengerSyncState& syncState() { return *m_syncState; }
    // The sends the server has not confirmed, kept across restarts.
    PendingSends& pendingSends() { return m_pendingSends; }
    MessengerArchivedState& archivedState() { return *m_archivedState; }
    NetworkState& directChatNetworkState() { return *m_directChatNetworkState; }
    MessengerActionsState& actionsState() { return *m_actionsState; }
    // The one player of the messenger's voice and music messages.
    MessengerMediasState& mediasState() { return *m_mediasState; }
    MessengerFoldersState* folderState() const;

    // Observables.
    bool isConnecting() const { return m_isConnecting; }
    QBindable<bool> bindableIsConnecting() { return &m_isConnecting; }
    bool isConfigUpdated() const { return m_isConfigUpdated; }
    bool isVoipBusy() const { return m_isVoipBusy; }
    QBindable<bool> bindableIsVoipBusy() { return &m_isVoipBusy; }
    bool isMenuOpened() const { return m_isMenuOpened; }
    QBindable<bool> bindableIsMenuOpened() { return &m_isMenuOpened; }
    QString currentUserType() const { return m_currentUserType; }
    std::optional<QString> createdDirectChatId() const { return m_createdDirectChatId; }
    QList<RoomState*> roomStates() const { return m_roomStates; }

    // Computed values.
    bool isLogged() const { return m_isLogged; }
    QBindable<bool> bindableIsLogged() { return &m_isLogged; }
    bool isRestoring() const { return m_isRestoring; }
    bool isSyncing() const { return m_isSyncing; }
    bool roomsWasLoaded() const { return m_roomsWasLoaded; }
    bool isReady() const { return m_isReady; }
    QBindable<bool> bindableIsReady() { return &m_isReady; }
    bool showSkeletons() const { return m_showSkeletons; }
    QBindable<bool> bindableShowSkeletons() { return &m_showSkeletons; }
    bool showError() const { return m_showError; }
    QBindable<bool> bindableShowError() { return &m_showError; }
    bool showEmptyRooms() const { return m_showEmptyRooms; }
    QBindable<bool> bindableShowEmptyRooms() { return &m_showEmptyRooms; }
    // The messenger page's title.
    QString pageTitle() const { return m_pageTitle; }
    QBindable<QString> bindablePageTitle() { return &m_pageTitle; }
    bool isUserVip() const { return m_currentUserType.value() == QLatin1String("VIP"); }

    QList<RoomPtr> rooms() const { return m_rooms; }
    QBindable<QList<RoomPtr>> bindableRooms() { return &m_rooms; }
    QList<RoomPtr> joinedRooms() const override { return m_joinedRooms; }
    QBindable<QList<RoomPtr>> bindableJoinedRooms() { return &m_joinedRooms; }
    QStringList joinedRoomIds() const { return m_joinedRoomIds; }
    QList<RoomPtr> channels() const override { return m_channels; }
    QList<RoomPtr> writableRooms() const { return m_writableRooms; }
    QBindable<QList<RoomPtr>> bindableWritableRooms() { return &m_writableRooms; }
    QList<RoomPtr> roomInvitations() const { return m_roomInvitations; }
    QBindable<QList<RoomPtr>> bindableRoomInvitations() { return &m_roomInvitations; }
    int invitationsCount() const { return m_invitationsCount; }
    QBindable<int> bindableInvitationsCount() { return &m_invitationsCount; }
    bool showInvitations() const { return m_invitationsCount.value() > 0; }
    std::int64_t unreadNotificationsCount() const { return m_unreadNotificationsCount; }
    std::int64_t markedUnreadRoomCount() const { return m_markedUnreadRoomCount; }
    std::int64_t bottomBarUnreadCount() const { return m_bottomBarUnreadCount; }
    std::int64_t unreadBadgeCount() const { return m_unreadBadgeCount; }
    QBindable<std::int64_t> bindableUnreadBadgeCount() { return &m_unreadBadgeCount; }
    std::int64_t notificationBadge() const { return m_notificationBadge; }
    QBindable<std::int64_t> bindableNotificationBadge() { return &m_notificationBadge; }
    std::optional<QString> chatBotRoomId() const;
    QString chatBotAllias() const;
    QStringList knownRoomIds() const;

    // Connection and life cycle.
    QCoro::Task<void> connect();
    QCoro::Task<void> pingWhoAmI();
    QCoro::Task<void> updateMatrixSettings();
    QCoro::Task<void> initialize(bool isRefreshing = false);
    QCoro::Task<void> refresh();
    void pauseSync();
    void resumeSync();
    void setVoipBusy(bool busy);
    QCoro::Task<void> reset();
    // Ends the token's logins on the homeserver, then resets; a failed request reaches the caller.
    QCoro::Task<void> logout();
    QCoro::Task<void> dispose();
    void closeMenu();
    bool toggleMenuOpened();
    // The lists and counters again; the assistant's store calls it when its room id changes.
    void recomputeRooms() { recompute(); }

    // Rooms.
    RoomState* getRoomState(const QString& roomId);
    // Keeps the room's store through a refresh while the handle lives: the list and the open chat
    // share this window, so the chat must go on working while the list is read again.
    std::shared_ptr<void> holdRoomState(const QString& roomId);
    bool isRoomStateHeld(const QString& roomId) const { return m_heldRoomIds.value(roomId) > 0; }
    // Whether a store of this room is there now (none until a page asks, none after a disposal).
    bool hasRoomState(const QString& roomId) const;
    std::optional<QString> getDirectChatFromUserId(const QString& userId) const;
    // Finds or creates the direct chat; the id lands in createdDirectChatId. A second call while
    // one runs waits for it and finds what it made.
    QCoro::Task<void> createDirectChat(QString userId);
    bool isRoomKnown(const QString& roomId) const { return getRoomFromKnown(roomId) != nullptr; }
    RoomPtr getRoomFromKnown(const QString& roomId) const;

    // Room actions, folders and the archive.
    // The folder tabs show: the user has folders, and the messenger neither connects nor cold-syncs.
    bool showFolders() const { return m_showFolders; }
    QBindable<bool> bindableShowFolders() { return &m_showFolders; }
    // Hands over to the sync store: one user's presence into its presences.
    QCoro::Task<void> fetchUserPresences(QString userId);
    // A public room the user opens but neither the sync nor the archive knows: its directory
    // entry joins the public channels, and getRoomById makes a room of it. A room that is not
    // public adds nothing.
    QCoro::Task<void> fetchPublicRoom(QString roomId, std::optional<QString> name);
    // The white list, the global search, invite links and thread stores (messenger_state_search.cpp).
    MessengerWhiteListState& whiteListState() { return *m_whiteListState; }
    MessengerExternalRoomState& externalRoomState() { return *m_externalRoomState; }
    // The server's public directory, page by page, and the public rooms found elsewhere.
    PublicChannelsState& publicChannelsState() { return *m_publicChannelsState; }
    MessengerThreadsState& threadsState() { return *m_threadsState; }
    // What the open rooms' stores and the pages' stores reach through the root; each null while
    // there is none.
    MessengerRepository* repository() const;
    VoiceRecordState* voiceRecorder() const;
    MessengerVirtualAssistantState* assistant() const;
    // Present only while a global search runs.
    MessengerGlobalSearchState* globalSearchState() const { return m_globalSearchState; }
    QBindable<MessengerGlobalSearchState*> bindableGlobalSearchState() { return &m_globalSearchState; }
    bool isSearchingMode() const { return m_globalSearchState.value() != nullptr; }
    bool isSearchInputLoading() const;
    // The assistant can be opened: its room is known and synced, and the user is not of the
    // Corvane domain family.
    bool isChatBotReady() const;
    // The search field's term, trimmed and lower-cased, goes to the global search; an empty one
    // ends it.
    QCoro::Task<void> search() override;
    QCoro::Task<void> disposeGlobalSearch();
    QCoro::Task<void> disposeThreadsState();

    // MessengerStateReader and MessengerRoot.
    QString currentUserId() const override { return m_currentUserId; }
    QString serverId() const override { return m_serverId; }
    QString favoriteRoomId() const override;
    RoomPtr getRoomById(const QString& roomId) const override;
    bool isArchivedRoom(const QString& roomId) const override;
    std::optional<QString> virtualAssistantRoomId() const override { return chatBotRoomId(); }
    std::optional<boost::json::object> globalAccountData(const QString& type) const override;
    std::shared_ptr<MessengerPresence> presence(const QString& userId) const override;
    QSet<QString> onlineUserIds() const override;
    bool isMuteChanging(const QString& roomId) const override {
        return m_actionsState->isMuteChanging(roomId);
    }
    int redactionTimeoutMs() const override;
    QString webLinkBase() const override { return m_collaborators.webLinkBase; }
    QUrl baseMatrixUri() const override;
    QString appName() const override;

Q_SIGNALS:
    // At the start of every initialize, always in a later turn of the event loop.
    void initializationEvent(zanth::messenger::MessengerStateInitializationEvent event);

private:
    QCoro::Task<void> startConfigUpdateObserver();
    // With keepHeld, the stores held by an open page stay (a refresh); otherwise all go.
    QCoro::Task<void> disposeRoomStates(bool keepHeld = false);
    // The refresh's cold sync, then the kept stores take the rooms it read.
    QCoro::Task<void> refreshSync();
    void recompute();
    void installUnreadBadgeReaction();
    QCoro::Task<void> restoreKeptSends();
    QString matrixUpn() const;

    Collaborators m_collaborators;
    PendingSends m_pendingSends{[this] { return m_collaborators.storage; }};
    MessengerSyncState* m_syncState;
    MessengerArchivedState* m_archivedState;
    MessengerActionsState* m_actionsState;
    MessengerMediasState* m_mediasState = nullptr;
    QPointer<MessengerFoldersState> m_wiredFolders;
    NetworkState* m_directChatNetworkState;
    TimerPtr m_configUpdateTimer;
    std::optional<QPropertyNotifier> m_unreadBadgeReaction;
    std::optional<SystemTrayIcon> m_trayIcon;
    QPropertyNotifier m_roomsReaction;
    QList<RoomState*> m_roomStates;
    // How many open pages hold each room's store.
    QHash<QString, int> m_heldRoomIds;
    // The direct chat being made for each user, so a second call waits for the first.
    QHash<QString, std::shared_ptr<Completer>> m_directChatsInProgress;

    QProperty<bool> m_isConfigUpdated{false};
    QProperty<QString> m_currentUserId;
    QProperty<QString> m_currentUserType{QStringLiteral("base")};
    QProperty<QString> m_serverId;
    QProperty<bool> m_isVoipBusy{false};
    QProperty<bool> m_isConnecting{false};
    QProperty<MessengerLoginState> m_loginState{MessengerLoginState::loggedOut};
    QProperty<bool> m_isMenuOpened{false};
    std::optional<QString> m_createdDirectChatId;

    QProperty<QList<RoomPtr>> m_rooms;
    QProperty<QList<RoomPtr>> m_joinedRooms;
    QProperty<QStringList> m_joinedRoomIds;
    QProperty<QList<RoomPtr>> m_channels;
    QProperty<QList<RoomPtr>> m_writableRooms;
    QProperty<QList<RoomPtr>> m_roomInvitations;
    QProperty<int> m_invitationsCount{0};
    QProperty<std::int64_t> m_unreadNotificationsCount{0};
    QProperty<std::int64_t> m_markedUnreadRoomCount{0};
    QProperty<std::int64_t> m_bottomBarUnreadCount{0};
    QProperty<std::int64_t> m_unreadBadgeCount{0};
    QProperty<std::int64_t> m_notificationBadge{0};

    QProperty<bool> m_isLogged;
    QProperty<bool> m_isRestoring;
    QProperty<bool> m_isSyncing;
    QProperty<bool> m_roomsWasLoaded;
    QProperty<bool> m_isReady;
    QProperty<bool> m_showSkeletons;
    QProperty<bool> m_showError;
    QProperty<bool> m_showEmptyRooms;
    QProperty<QString> m_pageTitle;
    QProperty<bool> m_showFolders;

    void createSearchStores();
    MessengerWhiteListState* m_whiteListState = nullptr;
    MessengerExternalRoomState* m_externalRoomState = nullptr;
    PublicChannelsState* m_publicChannelsState = nullptr;
    MessengerThreadsState* m_threadsState = nullptr;
    QProperty<MessengerGlobalSearchState*> m_globalSearchState{nullptr};

    // What the lists and counters read of each room, kept from one recompute to the next: a room
    // is read again only once one of these changed, so a reply that changes one room of thousands
    // reads one. Declared after the properties the views read, so its notifiers go first.
    struct ListedRoom {
        RoomPtr room;
        QString id;
        Membership membership = Membership::knock;
        std::int64_t notificationCount = 0;
        bool markedUnread = false;
        bool isChannel = false;
        bool canSendMessages = false;
        bool stale = true;
        quint64 seen = 0;
        std::vector<QPropertyNotifier> watches;
    };
    // The room's entry, its values read again if they changed since.
    ListedRoom& listedRoom(const RoomPtr& room);
    QHash<const Room*, std::shared_ptr<ListedRoom>> m_listedRooms;
    quint64 m_recomputeSerial = 0;

private:
    // The store's runs: an action that awaited past a dispose or the store's end stops there.
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
