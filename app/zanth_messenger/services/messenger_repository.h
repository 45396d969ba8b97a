#pragma once

#include "matrix_api_ext.h"
#include "messenger_reply_types.h"
#include "messenger_sync_mixin.h"
#include "repository_frame.h"

#include "zanth_messenger/models/messenger_file.h"
#include "zanth_messenger/models/polls.h"
#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/models/transaction_id.h"

#include "zanth_common/models/load_result.h"

#include <boost/json/object.hpp>

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <QHash>

#include <functional>

namespace zanth {

class MessengerStateReader;

namespace messenger {
class MessengerFolder;
class Room;
} // namespace messenger

// A room's notification state, kept on the server as push rules whose id is the room id.
enum class RoomPushRuleState { notify, mentionsOnly, dontNotify };

// One message to send; a request sent again keeps its transaction id.
struct SendMessageRequest {
    std::optional<QString> text;
    QString roomId;
    QString messageType = QStringLiteral("m.text");
    QList<std::shared_ptr<const messenger::MessengerFile>> attachments;
    std::optional<messenger::Event> replyTo;
    std::optional<messenger::Event> editTo;
    bool onBehalfOfChannel = false;
    bool threadAllowed = true;
    std::optional<QString> errorMessage;
    QString transactionId;

    SendMessageRequest(std::optional<QString> text, QString roomId)
        : text(std::move(text)), roomId(std::move(roomId)), transactionId(messenger::generateUniqueTransactionId()) {}
    QString failureText() const;
};

// The local part of a new room's alias: the name, "-" and a fresh UUID, trimmed, lower case, blanks
// as "-".
QString generateAliasIdentifierByName(const QString& name);

// The one gateway from the messenger's stores to the homeserver. It keeps nothing between calls: each
// operation takes the client registered at that moment and runs inside the repository frame, so no
// failure reaches the caller.
class MessengerRepository : public messenger::MediaUploader, public MessengerSyncMixin {
public:
    // The client of the registered MatrixApiExtWrapper (null when none is), and the root store.
    using ClientProvider = std::function<MatrixApiExt*()>;
    using StateProvider = std::function<const MessengerStateReader*()>;

    MessengerRepository(ClientProvider client, StateProvider state);

    // POST _matrix/media/v3/upload?filename=…; the content URI.
    QCoro::Task<LoadResult<QUrl>> upload(QByteArray bytes, QString fileName, QString mimeType,
                                         QString failureText) override;

    // GET _matrix/client/api/v1/config; "Не удалось обновить настройка Matrix", failure text last.
    QCoro::Task<LoadResult<MatrixSettings>> getMatrixSettings();
    // Who-am-i, valid only with a user id and its server part.
    QCoro::Task<LoadResult<WhoAmIResponse>> getWhoAmI();

    // The send step of a message: PUT .../rooms/{roomId}/send/{eventType}/{txnId} with the content,
    // then (not awaited) comments allowed on the new event and the read markers moved to it. Data:
    // the new event id.
    QCoro::Task<LoadResult<QString>> sendEventContent(boost::json::object content, QString failureText,
                                                      QString roomId, QString eventType, QString txnId,
                                                      bool threadAllowed = true);
    // POST .../rooms/{roomId}/read_markers with both markers at the event; failures reach the caller.
    // Once per event: the markers already at the event (the send and the timeline both move them
    // to a new message) send nothing.
    QCoro::Task<void> setRoomReadMarker(QString eventId, QString roomId);

    // Messages.
    // The content by the message type (uploads first), then sendContent with the request's text.
    QCoro::Task<LoadResult<messenger::Event>> sendMessage(SendMessageRequest request);
    // The content completed for an edit or a reply, sent; then comments allowed and the read markers
    // moved, neither awaited. Data: the local copy of the sent event, or for an edit the event read
    // again (the edited copy built here when that read fails).
    QCoro::Task<LoadResult<messenger::Event>>
    sendContent(boost::json::object content, QString failureText, QString roomId,
                QString eventType = QStringLiteral("m.room.message"),
                std::optional<messenger::Event> editTo = std::nullopt,
                std::optional<messenger::Event> replyTo = std::nullopt, bool onBehalfOfChannel = false,
                bool threadAllowed = true, std::optional<QString> txnId = std::nullopt);
    QCoro::Task<LoadResult<messenger::Event>> sendChatBotMessage(QString body, QString messageType,
                                                                 QString roomId);
    // Photos and music one after the other; failed uploads are left out.
    QCoro::Task<boost::json::array>
    uploadFilesAndGenExtras(QList<std::shared_ptr<const messenger::MessengerFile>> attachments);
    QCoro::Task<LoadResult<boost::json::object>>
    uploadImageAndGenerateContent(messenger::MessengerImageFile image);
    QCoro::Task<LoadResult<QUrl>> uploadImageFile(messenger::MessengerImageFile image);
    QCoro::Task<LoadResult<boost::json::object>>
    uploadMusicAndGenerateContent(messenger::MessengerFile music);
    QCoro::Task<LoadResult<QUrl>> uploadMusicFile(messenger::MessengerFile music);
    // The photo prepared on a worker; throws AppException when the worker gives no image.
    QCoro::Task<messenger::MessengerImageFile> resizeImage(messenger::MessengerImageFile image);
    // POST .../thread_status/{eventId}; on success the thread-status-changed event, not awaited.
    QCoro::Task<LoadResult<messenger::Event>> allowThreads(bool allowed, QString eventId, QString roomId);
    // The event's content unchanged into the saved-messages room.
    QCoro::Task<LoadResult<QString>> saveEventToFavorites(messenger::Event event);
    QCoro::Task<LoadResult<messenger::Event>> sendComment(QString text, QString roomId, QString rootEventId);
    // Fails unless the server names one event per room.
    QCoro::Task<LoadResult<QStringList>> forwardMessage(messenger::Event event, QStringList roomIds);
    // Oldest first, one after the other, every one attempted.
    QCoro::Task<LoadResult<QStringList>> forwardMessages(QList<messenger::Event> events, QStringList roomIds);
    // PUT .../redact/{eventId}/{txnId} with {"reason"?, "additional": {"relatedTo"?}}; the redaction's id
    // (absent when the reply names none).
    QCoro::Task<LoadResult<QString>> removeEvent(QString eventId, QString roomId,
                                                 std::optional<QString> reason = {},
                                                 std::optional<QString> relatedTo = {});
    // PUT .../typing/{userId}; failures reach the caller.
    QCoro::Task<void> setTyping(bool typing, QString roomId, std::optional<std::int64_t> timeoutMs,
                                QString userId);
    // Every content to every room through the server's multi-room send, all at once; the ids content
    // after content.
    QCoro::Task<LoadResult<QStringList>> sendContentsToRooms(QList<boost::json::object> contents,
                                                             QStringList roomIds);

    // Reading state.
    QCoro::Task<LoadResult<boost::json::object>> fetchMessages(bool backwards, QString from, QString roomId);
    QCoro::Task<LoadResult<messenger::MessengerEventContext>> fetchRoomEventsAroundEvent(QString eventId,
                                                                                         QString roomId);
    // Every result carries transactionId as its extra id.
    QCoro::Task<LoadResult<messenger::Event>> fetchEventById(QString eventId, QString roomId,
                                                             std::optional<QString> transactionId = {});
    QCoro::Task<LoadResult<QStringList>> fetchRoomPinnedEventIds(QString roomId);
    // The pinned events that still load, in the order of the ids.
    QCoro::Task<ListLoadResult<messenger::Event>> fetchRoomPinnedEvents(QString roomId);
    QCoro::Task<LoadResult<RelationsEventsResponse>>
    fetchComments(bool backwards, std::optional<QString> from, QString roomId, QString threadEventId);
    QCoro::Task<LoadResult<SearchEventsResponse>> searchEvents(QString searchTerm,
                                                               std::optional<QStringList> eventTypes = {},
                                                               std::int64_t limit = 1000,
                                                               std::optional<QStringList> roomIds = {});
    QCoro::Task<LoadResult<QList<messenger::Event>>> fetchAttachedContent(std::int64_t from, QString roomId,
                                                                          AttachedContentType kind);
    // The file of an mxc address, whatever it holds, as "audio/mpeg".
    QCoro::Task<LoadResult<messenger::MessengerFile>> downloadFile(QString mxcUri, QString name);
    // The unread flag, then (when read and an event is given) both read markers; failures reach the caller.
    QCoro::Task<void> setRoomReadUnreadFlag(QString userId, std::optional<QString> eventId, QString roomId,
                                            bool unread);
    QCoro::Task<LoadResult<bool>> setUnreadForRoom(QString roomId, std::optional<QString> lastEventId,
                                                   bool unread);

    // Rooms.
    QCoro::Task<LoadResult<QString>> getServiceChannelId();
    // A public channel; ordinary members write only when conversation is allowed. The avatar step
    // waits for the messenger's image files.
    QCoro::Task<LoadResult<QString>> createChannel(QString name, QString topic, bool conversationAllowed,
                                                   QStringList members, QStringList moderators, QString rules,
                                                   std::optional<QString> avatarPath = std::nullopt);
    QCoro::Task<LoadResult<QString>> createGroup(QString name, QString topic, QStringList invitees,
                                                 std::optional<QString> avatarPath = std::nullopt);
    // Only for a user whose profile the server knows.
    QCoro::Task<LoadResult<QString>> createDirectChat(QString userId);
    // The uploaded picture as an initial "m.room.avatar" event; none when the upload fails. A file
    // that cannot be read gives none as well.
    QCoro::Task<std::optional<boost::json::object>> uploadAndCreateRoomAvatarStateEvent(QString path);
    QCoro::Task<LoadResult<bool>> updateAccountDataDirectChats(boost::json::object directChats,
                                                               QString userId);
    QCoro::Task<LoadResult<QString>> fetchRoomIdByAlias(QString alias);
    QCoro::Task<LoadResult<bool>> setRoomName(QString roomId, QString name);
    QCoro::Task<LoadResult<QString>> setRoomTopic(QString roomId, QString topic);
    QCoro::Task<LoadResult<bool>> setRoomRules(QString roomId, QString rules);
    QCoro::Task<LoadResult<QString>> setRoomPinnedEvents(QStringList eventIds, QString roomId);
    // The room's whole power-level content with "events_default" set to the level.
    QCoro::Task<LoadResult<bool>> changeRoomPowerLevels(QString roomId,
                                                        std::optional<boost::json::object> current,
                                                        std::int64_t eventsDefault);
    QCoro::Task<LoadResult<QString>> setRoomPowerLevels(boost::json::object powerLevels, QString roomId);
    // The picture's address and its BlurHash as the room's avatar; the new state event's id.
    QCoro::Task<LoadResult<QString>> setRoomAvatar(QString path, QString roomId);
    // Nothing is sent for a room without an avatar.
    QCoro::Task<LoadResult<bool>> removeRoomAvatar(QString roomId, bool hasAvatar);
    // Through the room's own power-level write: a member back to 0, or several to moderators (50).
    QCoro::Task<LoadResult<bool>> setRoleForUser(messenger::MatrixProfile profile, messenger::Room& room);
    QCoro::Task<LoadResult<bool>> setRoleForUsers(QList<messenger::MatrixProfile> profiles,
                                                  messenger::Room& room);
    // A directory entry built here when the room is listed as public.
    QCoro::Task<LoadResult<boost::json::object>> fetchPublicRoomById(QString roomId,
                                                                     std::optional<QString> name = {});
    QCoro::Task<LoadResult<bool>> inviteToRoom(QString roomId, QString userId);
    QCoro::Task<LoadResult<bool>> kickFromRoom(QString roomId, QString userId);
    QCoro::Task<LoadResult<bool>> leaveRoomById(QString roomId);
    QCoro::Task<LoadResult<QString>> joinRoomById(QString roomIdOrAlias);
    // The server's room deletion; the envelope's error messages, each followed by "\n", on refusal.
    QCoro::Task<LoadResult<bool>> deleteRoom(QString roomId, QString roomTitle);
    // With a date: expiring at 23:59:59 local time of that day.
    QCoro::Task<LoadResult<QString>> generateInviteLink(std::optional<QDate> expiresOn, QString roomId);
    QCoro::Task<LoadResult<CheckLinkResponse>> checkInviteLink(QString linkId);
    QCoro::Task<LoadResult<bool>> joinExternalRoom(QString linkId);
    // The server's single-room sync: the room's joined-room section.
    QCoro::Task<LoadResult<boost::json::object>> fetchRoom(QString roomId);
    QCoro::Task<LoadResult<boost::json::object>> fetchRoomStateWithType(QString roomId, QString userId);
    // The push-rule requests from one state to another, in order; failures reach the caller.
    // POST publicRooms with "limit", "since" when given and a filter only for a term that is not empty;
    // the directory page as answered.
    QCoro::Task<LoadResult<boost::json::object>> searchPublicRooms(std::optional<QString> term = {},
                                                                   std::int64_t limit = 100,
                                                                   std::optional<QString> since = {});
    QCoro::Task<void> setRoomPushRule(RoomPushRuleState target, RoomPushRuleState current, QString roomId);
    // Muted (dontNotify) becomes notify, anything else dontNotify.
    QCoro::Task<LoadResult<bool>> toggleRoomMute(QString roomId, RoomPushRuleState current);
    QCoro::Task<LoadResult<bool>> setRoomPinned(bool pinned, QString roomId);

    // People.
    QCoro::Task<LoadResult<messenger::User>> fetchUser(QString roomId, QString userId);
    // The root store's known profiles first, then the server.
    QCoro::Task<LoadResult<messenger::MatrixProfile>> fetchUserProfile(QString userId);
    QCoro::Task<LoadResult<bool>> checkIfUserExists(QString userId);
    QCoro::Task<LoadResult<std::shared_ptr<messenger::MessengerPresence>>> fetchUserPresence(QString userId);
    QCoro::Task<LoadResult<QList<messenger::User>>> fetchRoomParticipants(QString roomId);
    // Every result carries requestId as its extra id.
    QCoro::Task<LoadResult<MessengerSearchUsersResponse>> searchUsers(std::optional<QString> branch,
                                                                      std::optional<QString> department,
                                                                      std::optional<QString> title,
                                                                      QString searchTerm, QString requestId);
    // The rooms left, read by a one-off sync that skips the first 40 known rooms.
    QCoro::Task<LoadResult<QList<std::shared_ptr<messenger::Room>>>>
    loadArchiveRooms(QStringList knownRoomIds);

    // Folders and the white list.
    // In the server's order.
    QCoro::Task<ListLoadResult<std::shared_ptr<messenger::MessengerFolder>>> loadUserFolders();
    QCoro::Task<LoadResult<bool>> createFolders(QList<QPair<QString, QStringList>> folders);
    QCoro::Task<LoadResult<bool>> editFolder(std::optional<QStringList> roomsToAdd,
                                             std::optional<QStringList> roomsToRemove, QString name,
                                             std::optional<QString> newName);
    QCoro::Task<LoadResult<bool>> deleteRoomsFromFolder(QString name, QStringList roomIds);
    QCoro::Task<LoadResult<bool>> deleteFolder(QString name);
    QCoro::Task<LoadResult<QStringList>> fetchWhiteListIds();
    QCoro::Task<LoadResult<bool>> addUsersToWhiteList(QStringList userIds);
    QCoro::Task<LoadResult<bool>> removeUserFromWhiteList(QString userId);
    // The profiles of the white list's ids, one after the other; ids without a profile are skipped.
    QCoro::Task<LoadResult<QList<messenger::MatrixProfile>>> fetchWhiteListUsers();

    // Reactions and votes.
    QCoro::Task<LoadResult<QString>> removeReaction(QString reactionId, QString eventId, QString roomId);
    // True when every redaction succeeded (also for none); all run at once.
    QCoro::Task<bool> removeReactions(QStringList reactionIds, QString eventId, QString roomId);
    QCoro::Task<LoadResult<QString>> retractVoteWithId(QString voteEventId, QString pollEventId,
                                                       QString roomId);
    // Sent as sendContent sends it, without a crash report for what goes wrong.
    QCoro::Task<LoadResult<messenger::Event>> sendPoll(bool onBehalfOfChannel, messenger::ComposedPoll poll,
                                                       std::optional<messenger::Event> replyTo,
                                                       QString roomId);
    // The vote, then the poll as the server now sums it up.
    QCoro::Task<LoadResult<messenger::Event>> votePoll(QStringList answerIds, messenger::Event poll,
                                                       QString roomId);
    QCoro::Task<LoadResult<messenger::Event>> stopPoll(messenger::Event poll, QString roomId);
    // Our votes redacted; the poll without them, or unchanged when a redaction failed.
    QCoro::Task<LoadResult<messenger::Event>> retractPollVote(QString pollEventId, QString roomId);
    // One page of at most 30000 votes, newest first.
    QCoro::Task<LoadResult<RelationsEventsResponse>> fetchPollResult(QString pollEventId, QString roomId);
    // The toggle of one reaction: our reactions on the message redacted, then the key sent unless it
    // was ours. Data: the message with its groups after the toggle; none with no error when the
    // message cannot be read. Every result carries txnId.
    QCoro::Task<LoadResult<messenger::Event>> sendReaction(QString eventId, QString key, QString roomId,
                                                           QString txnId);

    // Runs work in the frame with the client of this moment; "no client" is a failure of the work.
    template <typename T>
    QCoro::Task<LoadResult<T>> framed(RepositoryFrame frame,
                                      std::function<QCoro::Task<T>(MatrixApiExt&)> work,
                                      std::optional<QString> extraId = {});

private:
    MatrixApiExt& client() const;
    QString currentUserId() const;
    // sendContent in a frame with these variants.
    QCoro::Task<LoadResult<messenger::Event>>
    sendContentFramed(FrameVariant variants, boost::json::object content, QString failureText, QString roomId,
                      QString eventType, std::optional<messenger::Event> editTo,
                      std::optional<messenger::Event> replyTo, bool onBehalfOfChannel, bool threadAllowed,
                      std::optional<QString> txnId);
    QCoro::Task<LoadResult<QString>> createRoom(RepositoryFrame frame, boost::json::object body);
    QCoro::Task<LoadResult<QString>> putState(RepositoryFrame frame, QString roomId, QString type,
                                              boost::json::object content);
    // After a send: comments allowed (when asked), then the read markers; neither awaited.
    void startFollowUps(QString eventId, QString roomId, bool threadAllowed);
    QCoro::Task<LoadResult<QString>> sendEvent(RepositoryFrame frame, QString roomId, QString eventType,
                                               boost::json::object content);
    QCoro::Task<LoadResult<bool>> folderChange(QString failureText, QByteArray method, QString path,
                                               boost::json::object body);

    ClientProvider m_client;
    StateProvider m_state;
    // Where this run last moved each room's read markers, by user and room.
    QHash<QString, QString> m_readMarkers;
};

template <typename T>
QCoro::Task<LoadResult<T>> MessengerRepository::framed(RepositoryFrame frame,
                                                       std::function<QCoro::Task<T>(MatrixApiExt&)> work,
                                                       std::optional<QString> extraId) {
    return frame.run<T>([this, work = std::move(work)]() { return work(client()); }, std::move(extraId));
}

} // namespace zanth
