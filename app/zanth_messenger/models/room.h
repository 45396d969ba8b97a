#pragma once

#include "cached_history.h"
#include "event.h"
#include "power_levels.h"
#include "room_enums.h"
#include "sync_events.h"
#include "user.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/stores/base/network_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QProperty>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <boost/json/object.hpp>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zanth::messenger {

class MessagePoll;

// One reader of the last displayed message.
struct MessageSeenByUser {
    User user;
    QDateTime seenAt;
    bool operator==(const MessageSeenByUser&) const = default;
};

// A tag of the room ("m.tag"): its order and its other keys.
struct RoomTag {
    std::optional<double> order;
    boost::json::object other;
    bool operator==(const RoomTag&) const = default;
};

using RoomTags = QMap<QString, RoomTag>;
using AccountDataMap = QMap<QString, AccountDataEvent>;
using UserNetworkStates = QMap<QString, NetworkState*>;
using UserList = QList<User>;
using SeenByList = QList<MessageSeenByUser>;

// The computed views of a room: type, name and the Capitalised name of its bindable accessor.
// Each is bound on the first read and then kept for the room's life; a view nobody reads costs
// nothing when the room changes.
#define ZANTH_ROOM_VIEWS(X)                                                                                  \
    X(QString, currentUserId, CurrentUserId)                                                                 \
    X(bool, isChatBot, IsChatBot)                                                                            \
    X(bool, isFavorite, IsFavorite)                                                                          \
    X(bool, isNameExists, IsNameExists)                                                                      \
    X(std::optional<QString>, directChatMatrixId, DirectChatMatrixId)                                        \
    X(bool, isDirectChat, IsDirectChat)                                                                      \
    X(bool, isNotDirectChat, IsNotDirectChat)                                                                \
    X(std::optional<QString>, directUser, DirectUser)                                                        \
    X(std::optional<User>, directChatInterlocutor, DirectChatInterlocutor)                                   \
    X(RoomType, type, Type)                                                                                  \
    X(bool, isChat, IsChat)                                                                                  \
    X(bool, isGroup, IsGroup)                                                                                \
    X(bool, isChannel, IsChannel)                                                                            \
    X(QString, title, Title)                                                                                 \
    X(bool, isInvited, IsInvited)                                                                            \
    X(bool, isJoined, IsJoined)                                                                              \
    X(bool, isLeft, IsLeft)                                                                                  \
    X(bool, isBanned, IsBanned)                                                                              \
    X(bool, isArchived, IsArchived)                                                                          \
    X(bool, canGoToDetails, CanGoToDetails)                                                                  \
    X(std::optional<QString>, shouldJoinAlertText, ShouldJoinAlertText)                                      \
    X(bool, hasRules, HasRules)                                                                              \
    X(RoomTags, tags, Tags)                                                                                  \
    X(std::optional<RoomTag>, pinnedTag, PinnedTag)                                                          \
    X(bool, isPinned, IsPinned)                                                                              \
    X(bool, markedUnread, MarkedUnread)                                                                      \
    X(std::optional<QString>, fullyReadId, FullyReadId)                                                      \
    X(std::int64_t, badge, Badge)                                                                            \
    X(PushRuleState, pushRuleState, PushRuleState)                                                           \
    X(bool, isMuted, IsMuted)                                                                                \
    X(bool, isMuteChanging, IsMuteChanging)                                                                  \
    X(std::int64_t, ownPowerLevel, OwnPowerLevel)                                                            \
    X(UserList, members, Members)                                                                            \
    X(UserList, admins, Admins)                                                                              \
    X(UserList, moderators, Moderators)                                                                      \
    X(UserList, moderatorsWithAdmins, ModeratorsWithAdmins)                                                  \
    X(qsizetype, membersCount, MembersCount)                                                                 \
    X(qsizetype, membersExceptUs, MembersExceptUs)                                                           \
    X(qsizetype, onlineUsersCount, OnlineUsersCount)                                                         \
    X(UserList, participantsExceptUs, ParticipantsExceptUs)                                                  \
    X(QStringList, participantsIds, ParticipantsIds)                                                         \
    X(bool, isOnline, IsOnline)                                                                              \
    X(bool, isRoomCreator, IsRoomCreator)                                                                    \
    X(UserList, typingUsers, TypingUsers)                                                                    \
    X(bool, isSomeoneElseTyping, IsSomeoneElseTyping)                                                        \
    X(std::optional<QString>, typingText, TypingText)                                                        \
    X(std::optional<Event>, lastDisplayedEvent, LastDisplayedEvent)                                          \
    X(QDateTime, lasEventTimeCreated, LasEventTimeCreated)                                                   \
    X(std::optional<QString>, humanizedLastMessageDate, HumanizedLastMessageDate)                            \
    X(bool, isLastEventMine, IsLastEventMine)                                                                \
    X(SeenByList, lastMessageSeenByUsers, LastMessageSeenByUsers)                                            \
    X(UserList, lastMessageReadUsers, LastMessageReadUsers)                                                  \
    X(UserList, lastMessageReadUsersExceptUs, LastMessageReadUsersExceptUs)                                  \
    X(std::optional<EventOutgoingStatus>, lastEventOutgoingStatus, LastEventOutgoingStatus)                  \
    X(bool, requireShowOutgoingStatus, RequireShowOutgoingStatus)                                            \
    X(std::optional<QUrl>, avatarUri, AvatarUri)                                                             \
    X(bool, canSendMessages, CanSendMessages)                                                                \
    X(bool, canInvite, CanInvite)                                                                            \
    X(bool, canKick, CanKick)                                                                                \
    X(bool, canBan, CanBan)                                                                                  \
    X(bool, canRedact, CanRedact)                                                                            \
    X(bool, canSendDefaultStates, CanSendDefaultStates)                                                      \
    X(bool, conversationAllowed, ConversationAllowed)                                                        \
    X(bool, canEdit, CanEdit)                                                                                \
    X(bool, canChangeAvatar, CanChangeAvatar)                                                                \
    X(bool, canChangeJoinRules, CanChangeJoinRules)                                                          \
    X(bool, canChangePowerLevel, CanChangePowerLevel)                                                        \
    X(bool, canChangePowerLevels, CanChangePowerLevels)                                                      \
    X(bool, canDeleteRoom, CanDeleteRoom)                                                                    \
    X(bool, canGenerateLink, CanGenerateLink)                                                                \
    X(bool, canCreatePoll, CanCreatePoll)                                                                    \
    X(bool, canSendOnBehalfOfChannel, CanSendOnBehalfOfChannel)                                              \
    X(bool, canAllowThread, CanAllowThread)                                                                  \
    X(bool, threadAllowed, ThreadAllowed)                                                                    \
    X(bool, canSeeParticipants, CanSeeParticipants)

// The messenger's model of one Matrix room, shared by reference and updated in place by each
// sync batch. Every operation that changes it is one property-update group, so an observer
// hears one change per operation.
class Room : public QObject {
    Q_OBJECT
public:
    struct Init {
        QString id;
        std::optional<QString> avatar = std::nullopt;
        std::int64_t highlightCount = 0;
        Membership membership = Membership::knock;
        std::optional<QString> name = std::nullopt;
        bool nonAuditable = false;
        std::int64_t notificationCount = 0;
        std::optional<QString> prevBatch = QString();
        RoomSummary summary = {{}, 0, 0};
        std::optional<QString> topic = std::nullopt;
        std::optional<QString> knownTitle = std::nullopt;
    };

    explicit Room(Init init);
    explicit Room(const QString& id) : Room(Init{id}) {}
    ~Room() override;

    // The cache form. A "summary" that is missing, not an object or holds values of the wrong
    // kind throws json::ReadError.
    static std::shared_ptr<Room> fromJson(const boost::json::object& json);
    boost::json::object toJson() const;
    static std::shared_ptr<Room> fromPublicRoomChunk(const boost::json::object& chunk);
    static std::shared_ptr<Room> fromRoomUpdate(const RoomUpdate& update);

    // Rooms are equal by id.
    bool sameRoom(const Room& other) const { return m_id == other.m_id; }

    // Plain fields.
    const QString& id() const { return m_id; }
    const std::optional<QString>& alias() const { return m_alias; }
    const std::optional<HistoryVisibility>& historyVisibility() const { return m_historyVisibility; }
    const std::optional<QString>& prevBatch() const { return m_prevBatch; }
    bool nonAuditable() const { return m_nonAuditable; }
    bool participantsFetched() const { return m_participantsFetched; }

    // Observable fields.
    std::optional<Event> roomCreatedEvent() const { return m_roomCreatedEvent; }
    QBindable<std::optional<Event>> bindableRoomCreatedEvent() { return &m_roomCreatedEvent; }
    std::int64_t notificationCount() const { return m_notificationCount; }
    void setNotificationCount(std::int64_t count) { m_notificationCount = count; }
    QBindable<std::int64_t> bindableNotificationCount() { return &m_notificationCount; }
    QList<Event> initialEvents() const { return m_initialEvents; }
    QBindable<QList<Event>> bindableInitialEvents() { return &m_initialEvents; }
    QList<Event> repliedEvents() const { return m_repliedEvents; }
    QBindable<QList<Event>> bindableRepliedEvents() { return &m_repliedEvents; }
    QStringList pinnedEventIds() const { return m_pinnedEventIds; }
    QBindable<QStringList> bindablePinnedEventIds() { return &m_pinnedEventIds; }
    std::optional<QString> roomCreatorId() const { return m_roomCreatorId; }
    QBindable<std::optional<QString>> bindableRoomCreatorId() { return &m_roomCreatorId; }
    QStringList typingUsersIds() const { return m_typingUsersIds; }
    QBindable<QStringList> bindableTypingUsersIds() { return &m_typingUsersIds; }
    AccountDataMap roomAccountData() const { return m_roomAccountData; }
    QBindable<AccountDataMap> bindableRoomAccountData() { return &m_roomAccountData; }
    UserNetworkStates requestUserNetworkStates() const { return m_requestUserNetworkStates; }
    QBindable<UserNetworkStates> bindableRequestUserNetworkStates() { return &m_requestUserNetworkStates; }
    ReceiptMap readReceipts() const { return m_readReceipts; }
    QBindable<ReceiptMap> bindableReadReceipts() { return &m_readReceipts; }
    PowerLevelsPtr powerLevels() const { return m_powerLevels; }
    QBindable<PowerLevelsPtr> bindablePowerLevels() { return &m_powerLevels; }
    bool isParticipantsLoading() const { return m_isParticipantsLoading; }
    void setParticipantsLoading(bool loading) { m_isParticipantsLoading = loading; }
    QBindable<bool> bindableIsParticipantsLoading() { return &m_isParticipantsLoading; }
    QList<User> participants() const { return m_participants; }
    QBindable<QList<User>> bindableParticipants() { return &m_participants; }
    std::optional<QString> name() const { return m_name; }
    void setName(const std::optional<QString>& name) { m_name = name; }
    QBindable<std::optional<QString>> bindableName() { return &m_name; }
    // What the user last knew the room by, for a room the server now names no longer: a declined
    // direct invitation has no name, no heroes and no members the user may still see, yet was its
    // inviter's. Read by the title only while the room has no name of its own.
    std::optional<QString> knownTitle() const { return m_knownTitle; }
    void setKnownTitle(const std::optional<QString>& title) { m_knownTitle = title; }
    std::optional<MessengerGuestAccess> guestAccess() const { return m_guestAccess; }
    QBindable<std::optional<MessengerGuestAccess>> bindableGuestAccess() { return &m_guestAccess; }
    std::optional<QString> topic() const { return m_topic; }
    void setTopic(const std::optional<QString>& topic) { m_topic = topic; }
    QBindable<std::optional<QString>> bindableTopic() { return &m_topic; }
    std::optional<QString> avatar() const { return m_avatar; }
    void setAvatar(const std::optional<QString>& avatar) { m_avatar = avatar; }
    QBindable<std::optional<QString>> bindableAvatar() { return &m_avatar; }
    std::optional<QString> avatarBlurhash() const { return m_avatarBlurhash; }
    QBindable<std::optional<QString>> bindableAvatarBlurhash() { return &m_avatarBlurhash; }
    QString rules() const { return m_rules; }
    QBindable<QString> bindableRules() { return &m_rules; }
    std::optional<JoinRules> joinRules() const { return m_joinRules; }
    void setJoinRules(std::optional<JoinRules> rules) { m_joinRules = rules; }
    QBindable<std::optional<JoinRules>> bindableJoinRules() { return &m_joinRules; }
    Membership membership() const { return m_membership; }
    void setMembership(Membership membership) { m_membership = membership; }
    QBindable<Membership> bindableMembership() { return &m_membership; }
    std::int64_t highlightCount() const { return m_highlightCount; }
    void setHighlightCount(std::int64_t count) { m_highlightCount = count; }
    QBindable<std::int64_t> bindableHighlightCount() { return &m_highlightCount; }
    RoomSummary summary() const { return m_summary; }
    QBindable<RoomSummary> bindableSummary() { return &m_summary; }

    // Operations, each one action.
    void updateFromRoomUpdate(const RoomUpdate& update);
    void composeSyncEvents(const MessengerSyncEvents& batch);
    void parseStateEvents(const QList<Event>& events);
    void updateAccountData(const std::optional<QList<AccountDataEvent>>& events);
    void setEphemerals(const MessengerEphemerals& ephemerals);
    void handleParticipants(const QList<User>& users);
    void handleReplies(const QList<Event>& events);
    void addOrUpdateEventAtInitial(const Event& event);
    // A whole page at once: one merge and one change heard, however long the page.
    void addOrUpdateEventsAtInitial(const QList<Event>& events);
    void removeEventId(const QString& eventId);
    // The member with that id; a new placeholder (and, in a joined room, a fetch of the member
    // started after the current turn) when the room has none.
    User getParticipantById(const QString& userId) const;

    // The room's older history as the cache keeps it, read when its timeline asks for it (its
    // first open, paging back): the next `count` cached events older than what the room read of
    // the cache go into initialEvents, one entry per event id. The number of events read; 0 once
    // nothing older is cached.
    QCoro::Task<LoadResult<int>> loadOlderCached(int count);
    bool hasOlderCached() const { return m_cachedOlder.has_value(); }
    // Where the cache's older events of this room start; the restore sets it.
    void setCachedOlder(std::optional<CachedEventsCursor> cursor) { m_cachedOlder = std::move(cursor); }
    const std::optional<CachedEventsCursor>& cachedOlder() const { return m_cachedOlder; }
    // Keeps the whole history the room has read resident while the holder lives (its timeline is
    // open); holders of one room share one hold.
    std::shared_ptr<void> holdHistory();
    bool isHistoryHeld() const { return !m_historyHold.expired(); }
    // A room whose timeline is not open keeps only its newest `keep` events (and the others of the
    // oldest kept one's millisecond) in memory; the rest is read back from the cache, which holds
    // it, when the timeline asks. True when events were let go.
    bool trimCachedHistory(int keep);

    // Asynchronous operations; they never fail.
    QCoro::Task<void> fetchParticipants();
    // Takes the members an earlier read of this room knew, under the ones this read brought, so
    // that names stay while this read's own members are asked for.
    void carryParticipantsFrom(const Room& previous);
    QCoro::Task<void> fetchUser(QString userId);
    // Server operations; a failure puts the local levels back.
    QCoro::Task<LoadResult<QString>> setPower(QString userId, std::int64_t level);
    QCoro::Task<LoadResult<QString>> setPowerToUsers(QStringList userIds, std::int64_t level);
    // Sends the typing notice without waiting for it.
    void setTyping(bool typing, std::optional<int> timeoutMs = std::nullopt);

    // Computed views (see ZANTH_ROOM_VIEWS).
#define ZANTH_ROOM_VIEW_GETTER(Type, name, Name)                                                             \
    Type name() const;                                                                                       \
    QBindable<Type> bindable##Name() const;
    ZANTH_ROOM_VIEWS(ZANTH_ROOM_VIEW_GETTER)
#undef ZANTH_ROOM_VIEW_GETTER

    // Plain getters, evaluated on each call.
    bool isPublic() const {
        return m_joinRules.value() == JoinRules::public_;
    }
    bool hasNotifications() const {
        return m_notificationCount.value() > 0;
    }
    bool isUnread() const {
        return hasNotifications() || markedUnread();
    }
    bool isAdmin() const {
        return ownPowerLevel() == 100;
    }
    bool isModerator() const {
        return ownPowerLevel() == 50;
    }
    bool isAdminOrModerator() const {
        return isAdmin() || isModerator();
    }
    QString link() const;
    std::int64_t getPowerLevelByUserId(const QString& userId) const;
    std::optional<QUrl> avatarThumbnailUri(double width, double height) const;
    bool canDeleteMessage(const Event& event) const;
    boost::json::object roomPowerLevelsSettings() const;
    bool canStopPoll(const MessagePoll& poll) const;
    bool canSeePollFullResult(const MessagePoll& poll) const;

    // Every observable field and computed view, each as its name and value ("_Room.title: …").
    QString toString() const;
    // The diagnostic names of the observable fields and the computed views, in that order.
    static QStringList diagnosticNames();

    // How many computed views were evaluated in this process (for the benchmarks).
    static std::int64_t viewEvaluations();

protected:
    struct ExternalTag {};
    Room(Init init, ExternalTag);

private:
    // Each view by its place in ZANTH_ROOM_VIEWS.
    enum class ViewId : std::uint8_t {
#define ZANTH_ROOM_VIEW_ID(Type, name, Name) name,
        ZANTH_ROOM_VIEWS(ZANTH_ROOM_VIEW_ID)
#undef ZANTH_ROOM_VIEW_ID
    };
    struct BoundView {
        virtual ~BoundView() = default;
    };
    template <typename T> struct BoundViewOf final : BoundView { QProperty<T> property; };
    // The view's property once bound, else null.
    template <typename T> QProperty<T>* boundView(ViewId id) const;
    // readsFew: the view reads at most kInlineDependencies properties and takes no reserve
    // (utils/binding_guard.h).
    template <typename T>
    QProperty<T>& view(ViewId id, T (Room::*compute)() const, bool readsFew) const;

#define ZANTH_ROOM_VIEW_COMPUTE(Type, name, Name) Type compute##Name() const;
    ZANTH_ROOM_VIEWS(ZANTH_ROOM_VIEW_COMPUTE)
#undef ZANTH_ROOM_VIEW_COMPUTE
    // The views bound so far: a room binds a dozen or so of its views, so it keeps a short list of
    // them, not a slot for each (that was 600 bytes a room, mostly empty, over thousands of rooms).
    // Each property lives on its own, so a view bound while another binds keeps its place.
    mutable std::vector<std::pair<ViewId, std::unique_ptr<BoundView>>> m_views;

    void handleReceipts(const ReceiptMap& receipts);
    void applyStateEvent(const Event& event);
    void scheduleFetchUser(const QString& userId) const;
    // A room the user left: the server still gives its members as they were, once.
    void scheduleFetchLeftMembers() const;
    // The member in a list read once, so that a view depends on the list once.
    User participantIn(const QList<User>& participants, Membership membership, const QString& userId) const;
    bool adminOrModeratorTest() const;
    QList<User> candidateMembers() const;
    QCoro::Task<LoadResult<QString>> sendPowerLevels(QStringList userIds, std::int64_t level);

    QString m_id;
    std::optional<QString> m_alias;
    std::optional<HistoryVisibility> m_historyVisibility;
    std::optional<QString> m_prevBatch;
    bool m_nonAuditable = false;
    bool m_participantsFetched = false;
    std::optional<CachedEventsCursor> m_cachedOlder;
    std::weak_ptr<void> m_historyHold;
    // When the last failed member lookup of each user ended; retried a minute later.
    QMap<QString, QDateTime> m_userFetchFailedAt;
    // The users whose lookup is queued for the next turn.
    mutable QSet<QString> m_pendingFetches;
    mutable bool m_leftMembersAsked = false;

    // Plain QProperty members: Qt 6.4 keeps the binding data of object-bindable properties in one
    // table per object, which may move while a property-update group ends.
    QProperty<std::optional<Event>> m_roomCreatedEvent;
    QProperty<std::int64_t> m_notificationCount;
    QProperty<QList<Event>> m_initialEvents;
    QProperty<QList<Event>> m_repliedEvents;
    QProperty<QStringList> m_pinnedEventIds;
    QProperty<std::optional<QString>> m_roomCreatorId;
    QProperty<QStringList> m_typingUsersIds;
    QProperty<AccountDataMap> m_roomAccountData;
    QProperty<UserNetworkStates> m_requestUserNetworkStates;
    QProperty<ReceiptMap> m_readReceipts;
    QProperty<PowerLevelsPtr> m_powerLevels;
    QProperty<bool> m_isParticipantsLoading{false};
    QProperty<QList<User>> m_participants;
    QProperty<std::optional<QString>> m_name;
    QProperty<std::optional<QString>> m_knownTitle;
    QProperty<std::optional<MessengerGuestAccess>> m_guestAccess;
    QProperty<std::optional<QString>> m_topic;
    QProperty<std::optional<QString>> m_avatar;
    QProperty<std::optional<QString>> m_avatarBlurhash;
    QProperty<QString> m_rules;
    QProperty<std::optional<JoinRules>> m_joinRules;
    QProperty<Membership> m_membership{Membership::knock};
    QProperty<std::int64_t> m_highlightCount;
    QProperty<RoomSummary> m_summary;
};

using RoomPtr = std::shared_ptr<Room>;

// A room reached through an invite link.
class ExternalRoom : public Room {
    Q_OBJECT
public:
    ExternalRoom(QString id, std::optional<QString> name, std::optional<QString> topic,
                 std::optional<QString> avatar, std::optional<QDateTime> expiresAt, QString linkId);

    const std::optional<QDateTime>& expiresAt() const { return m_expiresAt; }
    const QString& linkId() const { return m_linkId; }
    bool isExpired() const;

private:
    std::optional<QDateTime> m_expiresAt;
    QString m_linkId;
};

} // namespace zanth::messenger
