#pragma once

#include "media_message_state.h"
#include "music_state.h"
#include "room_history_state.h"
#include "room_sub_states.h"
#include "room_voice_state.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/text_field/focus_node.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/services/messenger_repository.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QProperty>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace zanth::messenger {

class MessengerState;
class Room;
class RoomMembershipState;
class RoomPinsState;
class RoomPollActions;
class RoomSelectionState;

using NetworkStateMap = QHash<QString, NetworkState*>;

// The store of one open room, shared by the chat screen, its input and search bars and the room's
// details, members and moderators pages. The root store keeps one per room id until logout, so a
// draft typed in a room is there again when the room is opened again.
class RoomState : public NetworkState {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTypingCoolDown{2000};
    static constexpr std::chrono::milliseconds kTypingTimeout{30000};

    RoomState(QString roomId, MessengerState& root, QObject* parent = nullptr);
    ~RoomState() override;

    // Plain fields.
    const QString& roomId() const { return m_roomId; }
    TextEditingController& inputController() { return *m_inputController; }
    bool hasSyncEventsSubscription() const { return bool(m_syncEventsSubscription); }
    bool isDisposed() const { return m_disposed; }

    // Sub-stores, owned.
    RoomVoiceState& voicesState() { return *m_voicesState; }
    MusicState& musicState() { return *m_musicState; }
    RoomAttachedContentsState& attachedContentsState() { return *m_attachedContentsState; }
    ReactionsState& reactionsState() { return *m_reactionsState; }
    RoomHistoryState* historyState() const { return m_historyState; }
    QBindable<RoomHistoryState*> bindableHistoryState() { return &m_historyState; }
    FocusNode& searchInputFocus() { return *m_searchInputFocus; }
    FocusNode& inputFocus() { return *m_inputFocus; }
    NetworkState& joiningNetworkState() { return *m_joiningNetworkState; }
    NetworkState& fetchDirectPresenceNetworkState() { return *m_fetchDirectPresenceNetworkState; }
    NetworkStateMap kickingUsersNetworkState() const { return m_kickingUsersNetworkState; }
    NetworkStateMap pollVotingNetworkState() const { return m_pollVotingNetworkState; }
    NetworkStateMap pollRetractingNetworkState() const { return m_pollRetractingNetworkState; }
    NetworkStateMap pollStopingNetworkState() const { return m_pollStopingNetworkState; }

    // What the user does to messages and members, each group in an object of its own over the
    // observables of this store.
    RoomSelectionState& selection() { return *m_selection; }
    const RoomSelectionState& selection() const { return *m_selection; }
    RoomPinsState& pins() { return *m_pins; }
    const RoomPinsState& pins() const { return *m_pins; }
    RoomMembershipState& membership() { return *m_membership; }
    const RoomMembershipState& membership() const { return *m_membership; }
    RoomPollActions& polls() { return *m_polls; }

    // Observables.
    std::shared_ptr<Room> room() const { return m_room; }
    QBindable<std::shared_ptr<Room>> bindableRoom() { return &m_room; }
    bool isInitializing() const { return m_isInitializing; }
    QBindable<bool> bindableIsInitializing() { return &m_isInitializing; }
    std::optional<Event> replyEvent() const { return m_replyEvent; }
    QBindable<std::optional<Event>> bindableReplyEvent() { return &m_replyEvent; }
    std::optional<Event> editEvent() const { return m_editEvent; }
    QBindable<std::optional<Event>> bindableEditEvent() { return &m_editEvent; }
    QList<Event> foundEvents() const { return m_foundEvents; }
    QBindable<QList<Event>> bindableFoundEvents() { return &m_foundEvents; }
    QList<Event> pinnedEvents() const { return m_pinnedEvents; }
    QBindable<QList<Event>> bindablePinnedEvents() { return &m_pinnedEvents; }
    int searchingModeIndex() const { return m_searchingModeIndex; }
    QBindable<int> bindableSearchingModeIndex() { return &m_searchingModeIndex; }
    bool selectMode() const { return m_selectMode; }
    QBindable<bool> bindableSelectMode() { return &m_selectMode; }
    std::optional<QString> selectedUserForAction() const { return m_selectedUserForAction; }
    QBindable<std::optional<QString>> bindableSelectedUserForAction() { return &m_selectedUserForAction; }
    bool roomMembersChanging() const { return m_roomMembersChanging; }
    QBindable<bool> bindableRoomMembersChanging() { return &m_roomMembersChanging; }
    bool isSearchingMode() const { return m_isSearchingMode; }
    QBindable<bool> bindableIsSearchingMode() { return &m_isSearchingMode; }
    QString inputText() const { return m_inputText; }
    QBindable<QString> bindableInputText() { return &m_inputText; }
    bool currentlyTyping() const { return m_currentlyTyping; }
    QList<SendMessageRequest> sendingRequests() const { return m_sendingRequests; }
    QBindable<QList<SendMessageRequest>> bindableSendingRequests() { return &m_sendingRequests; }
    bool isSearchingMessages() const { return m_isSearchingMessages; }
    bool isKeyboardOpened() const { return m_isKeyboardOpened; }
    QBindable<bool> bindableIsKeyboardOpened() { return &m_isKeyboardOpened; }
    QList<Event> selectedEvents() const { return m_selectedEvents; }
    QBindable<QList<Event>> bindableSelectedEvents() { return &m_selectedEvents; }
    void setSelectedEvents(const QList<Event>& events) { m_selectedEvents = events; }
    bool isKickedFromRoom() const { return m_isKickedFromRoom; }
    QBindable<bool> bindableIsKickedFromRoom() { return &m_isKickedFromRoom; }
    bool setKickedFromRoom(bool value);

    // The timeline, through the timeline store (empty or false without one).
    QList<Event> events() const;
    QList<Event> newestEvents() const;
    bool isLoadingAround() const;
    bool showScrollDownButton() const;
    bool hasHistoryEvents() const;
    std::int64_t notificationCount() const;
    bool canLoadHistory() const { return isJoined(); }
    // The room's members as the room already loaded them; none before that. Others (a call)
    // read them here instead of asking the server again.
    std::optional<QList<User>> loadedMembers() const;

    // Life cycle and sync.
    QCoro::Task<void> initialize(std::optional<QString> initialEventId = std::nullopt,
                                 std::optional<QString> initialName = std::nullopt, bool loadHistory = false);
    QCoro::Task<void> initializeHistoryState(std::optional<QString> initialEventId);
    void subscribeSyncEvents();
    void refreshRoom();
    void handleUnread();
    QCoro::Task<void> syncMessenger();
    QCoro::Task<void> scrollToEventId(QString eventId);
    void unfold(const QString& eventId);
    void onBack();
    QCoro::Task<void> dispose();

    // Composing.
    bool isEditMode() const { return m_editEvent.value().has_value(); }
    bool isSendMusicMode() const { return m_musicState->hasAudio(); }
    bool showSendButton() const { return !m_inputText.value().isEmpty() || isSendMusicMode() || isEditMode(); }
    bool canAttachFilesToMessage() const { return !isEditMode(); }
    bool showAttachToMessageButton() const { return false; }
    bool canSendOnBehalfOfChannel() const;
    bool canAllowThread() const;
    bool onBehalfOfChannelAllowed() const { return m_onBehalfOfChannelCheckboxState && canSendOnBehalfOfChannel(); }
    bool threadAllowed() const { return m_threadAllowedCheckboxState && canAllowThread(); }
    void onInputBarChanged(const QString& text);
    void setInputText(const std::optional<QString>& text);
    void resetInput() { setInputText(std::nullopt); }
    void replyAction(const Event& event);
    void editSelectedEventAction();
    void cancelReplyEventAction();
    bool isMessageEditable(const Event& event) const;
    bool isEventEdited(const Event& event) const { return event.isEdited(); }
    bool canReplyToEvent(const Event& event) const;
    bool toggleBehalfOfChannelCheckbox();
    bool toggleAllowCommentsCheckbox();
    QCoro::Task<LoadResult<Event>> sendText();
    QCoro::Task<LoadResult<Event>> sendAlbums(QList<std::shared_ptr<const MessengerFile>> photos, QString caption);
    QCoro::Task<LoadResult<Event>> sendMusic();
    QCoro::Task<LoadResult<Event>> sendVoice();
    QCoro::Task<LoadResult<Event>> sendMessage(SendMessageRequest request);
    // "Отменить" on a failed send: its placeholder, its request and what the cache keeps of it go.
    void cancelFailedSend(const QString& transactionId);
    // The sends an earlier run left unconfirmed, shown failed with their requests ready for a
    // retry; each once.
    void showKeptSends();

    // Status and permissions.
    bool isRoomInitialized() const { return m_room.value() != nullptr; }
    QString roomTitle() const;
    QString title() const;
    std::optional<QString> topic() const;
    bool isDirectChat() const;
    bool isNotDirectChat() const { return !isDirectChat(); }
    bool isGroup() const;
    bool isChannel() const;
    bool isChatBot() const;
    bool isFavoriteRoom() const;
    bool isArchiveRoom() const;
    bool isServiceRoom() const { return isFavoriteRoom() || isChatBot() || isArchiveRoom(); }
    bool isRoomAvailable() const;
    bool isJoined() const;
    bool isInvited() const;
    bool isBanned() const;
    std::optional<QString> alertText() const;
    bool hasRules() const;
    std::optional<QString> statusOrTyping() const;
    std::optional<QString> directStatusOrTyping() const;
    std::optional<Event> lastEvent() const;
    bool hasNotification() const { return notificationCount() > 0; }
    std::int64_t othersUnreadNotificationsCount() const;
    bool isAdmin() const;
    bool isAdminOrModerator() const;
    bool canSendMessages() const;
    bool canCurUserSendMessages() const { return canSendMessages() || canSendOnBehalfOfChannel(); }
    bool isReadonly() const { return !canCurUserSendMessages() || m_selectMode.value(); }
    bool canReply() const { return canCurUserSendMessages() && !isChatBot() && !isArchiveRoom(); }
    bool canCreatePoll() const;
    bool canShowReadUsers() const;
    bool canGoToDetails() const;
    bool canPushToRoomDetail() const { return !isChatBot() && !isArchiveRoom(); }
    bool isVoipAvailable() const { return false; }
    bool canDeleteMessage(const Event& event) const;

    // Playback: the room's voice and music messages in timeline order, and one of them played
    // with the rest as the playlist.
    QList<PlayableMedia> medias() const;
    QCoro::Task<void> playMedia(PlayableMedia media);

private:
    friend class RoomMembershipState;
    friend class RoomPinsState;
    friend class RoomPollActions;
    friend class RoomSelectionState;

    void handleSyncBatch(const MessengerSyncEvents& batch);
    void sendTyping();
    QCoro::Task<LoadResult<Event>> prepareAndSendMessage(QString messageType,
                                                         QList<std::shared_ptr<const MessengerFile>> attachments = {});
    void sendFakeMessage(std::int64_t timeMs, const SendMessageRequest& request, EventStatus status);
    MessengerRepository* repository() const;
    QCoro::Task<void> startAssistantIfQuiet();

    QString m_roomId;
    MessengerState& m_root;
    TextEditingController* m_inputController;
    std::optional<QMetaObject::Connection> m_syncEventsSubscription;
    std::optional<QMetaObject::Connection> m_focusListener;
    bool m_disposed = false;
    bool m_assistantStarting = false;

    RoomVoiceState* m_voicesState;
    MusicState* m_musicState;
    RoomAttachedContentsState* m_attachedContentsState;
    ReactionsState* m_reactionsState;
    NetworkState* m_joiningNetworkState;
    NetworkState* m_fetchDirectPresenceNetworkState;
    FocusNode* m_searchInputFocus;
    FocusNode* m_inputFocus;
    NetworkStateMap m_kickingUsersNetworkState;
    NetworkStateMap m_pollVotingNetworkState;
    NetworkStateMap m_pollRetractingNetworkState;
    NetworkStateMap m_pollStopingNetworkState;
    RoomSelectionState* m_selection;
    RoomPinsState* m_pins;
    RoomMembershipState* m_membership;
    RoomPollActions* m_polls;
    Lifetime::TimerHandle m_typingCoolDown;
    Lifetime::TimerHandle m_typingTimeout;

    QProperty<std::shared_ptr<Room>> m_room;
    QProperty<RoomHistoryState*> m_historyState{nullptr};
    QProperty<bool> m_isInitializing{false};
    QProperty<std::optional<Event>> m_replyEvent;
    QProperty<std::optional<Event>> m_editEvent;
    QProperty<QList<Event>> m_foundEvents;
    QProperty<QList<Event>> m_pinnedEvents;
    QProperty<int> m_searchingModeIndex{0};
    QProperty<bool> m_selectMode{false};
    QProperty<bool> m_onBehalfOfChannelCheckboxState{true};
    QProperty<bool> m_threadAllowedCheckboxState{true};
    QProperty<std::optional<QString>> m_selectedUserForAction;
    QProperty<bool> m_roomMembersChanging{false};
    QProperty<bool> m_isSearchingMode{false};
    QProperty<QString> m_inputText;
    QProperty<bool> m_currentlyTyping{false};
    QProperty<QList<SendMessageRequest>> m_sendingRequests;
    QProperty<bool> m_isSearchingMessages{false};
    QProperty<bool> m_isKeyboardOpened{false};
    QProperty<QList<Event>> m_selectedEvents;
    QProperty<bool> m_isKickedFromRoom{false};

    Lifetime m_lifetime;
};

} // namespace zanth::messenger
