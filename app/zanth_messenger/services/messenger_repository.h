#pragma once

#include "matrix_api_ext.h"
#include "messenger_sync_mixin.h"
#include "repository_frame.h"

#include "zanth_common/models/load_result.h"

#include <boost/json/object.hpp>

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace zanth {

class MessengerStateReader;

// A room's notification state, kept on the server as push rules whose id is the room id.
enum class RoomPushRuleState { notify, mentionsOnly, dontNotify };

// The local part of a new room's alias: the name, "-" and a fresh UUID, trimmed, lower case, blanks
// as "-".
QString generateAliasIdentifierByName(const QString& name);

// The one gateway from the messenger's stores to the homeserver. It keeps nothing between calls: each
// operation takes the client registered at that moment and runs inside the repository frame, so no
// failure reaches the caller.
class MessengerRepository : public MessengerSyncMixin {
public:
    // The client of the registered MatrixApiExtWrapper (null when none is), and the root store.
    using ClientProvider = std::function<MatrixApiExt*()>;
    using StateProvider = std::function<const MessengerStateReader*()>;

    MessengerRepository(ClientProvider client, StateProvider state);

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
    QCoro::Task<void> setRoomReadMarker(QString eventId, QString roomId);

    // Messages.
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
    QCoro::Task<LoadResult<QStringList>> fetchRoomPinnedEventIds(QString roomId);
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
                                                   QStringList members, QStringList moderators,
                                                   QString rules);
    QCoro::Task<LoadResult<QString>> createGroup(QString name, QString topic, QStringList invitees);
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

    // Folders and the white list.
    QCoro::Task<LoadResult<bool>> createFolders(QList<QPair<QString, QStringList>> folders);
    QCoro::Task<LoadResult<bool>> editFolder(std::optional<QStringList> roomsToAdd,
                                             std::optional<QStringList> roomsToRemove, QString name,
                                             std::optional<QString> newName);
    QCoro::Task<LoadResult<bool>> deleteRoomsFromFolder(QString name, QStringList roomIds);
    QCoro::Task<LoadResult<bool>> deleteFolder(QString name);
    QCoro::Task<LoadResult<QStringList>> fetchWhiteListIds();
    QCoro::Task<LoadResult<bool>> addUsersToWhiteList(QStringList userIds);
    QCoro::Task<LoadResult<bool>> removeUserFromWhiteList(QString userId);

    // Reactions and votes.
    QCoro::Task<LoadResult<QString>> removeReaction(QString reactionId, QString eventId, QString roomId);
    // True when every redaction succeeded (also for none); all run at once.
    QCoro::Task<bool> removeReactions(QStringList reactionIds, QString eventId, QString roomId);
    QCoro::Task<LoadResult<QString>> retractVoteWithId(QString voteEventId, QString pollEventId,
                                                       QString roomId);

    // Runs work in the frame with the client of this moment; "no client" is a failure of the work.
    template <typename T>
    QCoro::Task<LoadResult<T>> framed(RepositoryFrame frame,
                                      std::function<QCoro::Task<T>(MatrixApiExt&)> work,
                                      std::optional<QString> extraId = {});

private:
    MatrixApiExt& client() const;
    QString currentUserId() const;
    QCoro::Task<LoadResult<QString>> createRoom(RepositoryFrame frame, boost::json::object body);
    QCoro::Task<LoadResult<QString>> putState(RepositoryFrame frame, QString roomId, QString type,
                                              boost::json::object content);
    QCoro::Task<LoadResult<bool>> folderChange(QString failureText, QByteArray method, QString path,
                                               boost::json::object body);

    ClientProvider m_client;
    StateProvider m_state;
};

template <typename T>
QCoro::Task<LoadResult<T>> MessengerRepository::framed(RepositoryFrame frame,
                                                       std::function<QCoro::Task<T>(MatrixApiExt&)> work,
                                                       std::optional<QString> extraId) {
    return frame.run<T>([this, work = std::move(work)]() { return work(client()); }, std::move(extraId));
}

} // namespace zanth
