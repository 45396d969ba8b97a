#include "messenger_repository.h"

#include "matrix_exception_ext.h"
#include "matrix_paths.h"
#include "messenger_state_reader.h"
#include "repository_json.h"

#include "zanth_common/models/base_response.h"

#include "zanth_messenger/models/transaction_id.h"

#include <QLoggingCategory>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcMessengerRepository, "lumo.messenger.repository")

namespace zanth {

namespace rj = repository_json;

namespace {

QString roomPath(const QString& version, const QString& roomId, const QString& rest) {
    return QStringLiteral("_matrix/client/") + version + QStringLiteral("/rooms/") + pathSegment(roomId) +
           rest;
}

QString newTxnId() {
    return messenger::generateUniqueTransactionId();
}

const QString kHistoryFilter = QStringLiteral(
    R"({"types":["m.room.message","m.poll.start","m.room.create","m.call.hangup","m.call.reject","m.call.select_answer"],"lazy_load_members":true})");

} // namespace

MessengerRepository::MessengerRepository(ClientProvider client, StateProvider state)
    : MessengerSyncMixin(client), m_client(std::move(client)), m_state(std::move(state)) {}

MatrixApiExt& MessengerRepository::client() const {
    MatrixApiExt* current = m_client ? m_client() : nullptr;
    if (!current)
        throw std::logic_error("MatrixApiExtWrapper is not registered");
    return *current;
}

QString MessengerRepository::currentUserId() const {
    const MessengerStateReader* state = m_state ? m_state() : nullptr;
    return state ? state->currentUserId() : QString();
}

QCoro::Task<LoadResult<MatrixSettings>> MessengerRepository::getMatrixSettings() {
    return framed<MatrixSettings>(RepositoryFrame(QStringLiteral("Не удалось обновить настройка Matrix"),
                                                  FrameVariant::FailureTextLast),
                                  [](MatrixApiExt& matrix) { return matrix.getMatrixSettings(); });
}

QCoro::Task<LoadResult<WhoAmIResponse>> MessengerRepository::getWhoAmI() {
    const QString failureText =
        QStringLiteral("Не удалось получить данные текущего пользователя на стороне Matrix");
    auto running = framed<WhoAmIResponse>(
        RepositoryFrame(failureText, FrameVariant::DetailsAndFailureText | FrameVariant::FailureTextLast),
        [](MatrixApiExt& matrix) { return matrix.getWhoAmI(); });
    LoadResult<WhoAmIResponse> result = co_await std::move(running);
    if (result.isSuccess() && !result.data->isValidData())
        co_return LoadResult<WhoAmIResponse>::failure(failureText);
    co_return result;
}

QCoro::Task<void> MessengerRepository::setRoomReadMarker(QString eventId, QString roomId) {
    const QString key = currentUserId() + QLatin1Char('\n') + roomId;
    if (m_readMarkers.value(key) == eventId)
        co_return;
    // Taken at once, so that a second call while this one runs sends nothing either.
    m_readMarkers.insert(key, eventId);
    try {
        auto sending = client().send(
            {"POST",
             roomPath(QStringLiteral("v3"), roomId, QStringLiteral("/read_markers")),
             {},
             boost::json::object{{"m.fully_read", eventId.toStdString()}, {"m.read", eventId.toStdString()}}});
        co_await std::move(sending);
    } catch (...) {
        if (m_readMarkers.value(key) == eventId)
            m_readMarkers.remove(key);
        throw;
    }
}

QCoro::Task<LoadResult<QString>> MessengerRepository::sendEventContent(boost::json::object content,
                                                                       QString failureText, QString roomId,
                                                                       QString eventType, QString txnId,
                                                                       bool threadAllowed) {
    auto sending =
        sendContent(std::move(content), std::move(failureText), std::move(roomId), std::move(eventType),
                    std::nullopt, std::nullopt, false, threadAllowed, std::move(txnId));
    const LoadResult<messenger::Event> sent = co_await std::move(sending);
    LoadResult<QString> result;
    static_cast<BaseLoadResult&>(result) = sent;
    if (sent.data)
        result.data = sent.data->eventId();
    co_return result;
}

QCoro::Task<LoadResult<QString>> MessengerRepository::removeEvent(QString eventId, QString roomId,
                                                                  std::optional<QString> reason,
                                                                  std::optional<QString> relatedTo) {
    auto work = [eventId, roomId, reason, relatedTo](MatrixApiExt& matrix) -> QCoro::Task<QString> {
        boost::json::object body;
        if (reason)
            body["reason"] = rj::utf8(*reason);
        boost::json::object additional;
        if (relatedTo)
            additional["relatedTo"] = rj::utf8(*relatedTo);
        body["additional"] = std::move(additional);
        const QString path = roomPath(QStringLiteral("v3"), roomId,
                                      QStringLiteral("/redact/") + pathSegment(eventId) + QLatin1Char('/') +
                                          pathSegment(newTxnId()));
        auto sending = matrix.sendForObject({"PUT", path, {}, std::move(body)});
        const boost::json::object reply = co_await std::move(sending);
        co_return rj::textAt(reply, "event_id").value_or(QString());
    };
    auto running = framed<QString>(RepositoryFrame(QStringLiteral("Не удалось удалить сообщение ") + eventId +
                                                   QStringLiteral(" в комнату ") + roomId),
                                   std::move(work));
    LoadResult<QString> result = co_await std::move(running);
    if (result.isSuccess() && result.data->isEmpty())
        result.data.reset();
    co_return result;
}

QCoro::Task<void> MessengerRepository::setTyping(bool typing, QString roomId,
                                                 std::optional<std::int64_t> timeoutMs, QString userId) {
    boost::json::object body;
    if (timeoutMs)
        body["timeout"] = *timeoutMs;
    body["typing"] = typing;
    auto sending = client().send(
        {"PUT",
         roomPath(QStringLiteral("v3"), roomId, QStringLiteral("/typing/") + pathSegment(userId)),
         {},
         std::move(body)});
    co_await std::move(sending);
}

QCoro::Task<LoadResult<QStringList>>
MessengerRepository::sendContentsToRooms(QList<boost::json::object> contents, QStringList roomIds) {
    auto work = [contents, roomIds](MatrixApiExt& matrix) -> QCoro::Task<QStringList> {
        std::vector<QCoro::Task<QStringList>> sends;
        for (const boost::json::object& content : contents)
            sends.push_back(matrix.sendContentToRooms(content, roomIds));
        QStringList ids;
        for (auto& pending : sends) {
            auto send = std::move(pending);
            ids << co_await std::move(send);
        }
        co_return ids;
    };
    return framed<QStringList>(RepositoryFrame(QStringLiteral("Не удалось отправить сообщение"),
                                               FrameVariant::CaughtTextAndFailureText),
                               std::move(work));
}

QCoro::Task<LoadResult<boost::json::object>> MessengerRepository::fetchMessages(bool backwards, QString from,
                                                                                QString roomId) {
    auto work = [backwards, from, roomId](MatrixApiExt& matrix) {
        return matrix.sendForObject(MatrixApiExt::Call{
            "GET",
            roomPath(QStringLiteral("v3"), roomId, QStringLiteral("/messages")),
            {{QStringLiteral("from"), from},
             {QStringLiteral("dir"), backwards ? QStringLiteral("b") : QStringLiteral("f")},
             {QStringLiteral("limit"), QStringLiteral("100")},
             {QStringLiteral("filter"), kHistoryFilter}},
            std::nullopt});
    };
    return framed<boost::json::object>(
        RepositoryFrame(QStringLiteral("Не удалось загрузить сообщения"),
                        FrameVariant::NoTransportBranch | FrameVariant::FailureTextAndCaughtText),
        std::move(work));
}

QCoro::Task<LoadResult<QStringList>> MessengerRepository::fetchRoomPinnedEventIds(QString roomId) {
    auto work = [roomId](MatrixApiExt& matrix) -> QCoro::Task<QStringList> {
        auto reading = matrix.sendForObject(
            {"GET",
             roomPath(QStringLiteral("v3"), roomId, QStringLiteral("/state/m.room.pinned_events/")),
             {},
             std::nullopt});
        const boost::json::object content = co_await std::move(reading);
        co_return rj::textList(content.if_contains("pinned"));
    };
    return framed<QStringList>(
        RepositoryFrame(QString(), FrameVariant::DescriptionOnly | FrameVariant::NoTransportBranch),
        std::move(work));
}

QCoro::Task<void> MessengerRepository::setRoomReadUnreadFlag(QString userId, std::optional<QString> eventId,
                                                             QString roomId, bool unread) {
    const QString path = QStringLiteral("_matrix/client/v3/user/") + pathSegment(userId) +
                         QStringLiteral("/rooms/") + pathSegment(roomId) +
                         QStringLiteral("/account_data/m.room.mark_as_unread");
    auto flagging = client().send({"PUT", path, {}, boost::json::object{{"unread", unread}}});
    co_await std::move(flagging);
    if (!unread && eventId) {
        auto marking = setRoomReadMarker(*eventId, roomId);
        co_await std::move(marking);
    }
}

QCoro::Task<LoadResult<bool>>
MessengerRepository::setUnreadForRoom(QString roomId, std::optional<QString> lastEventId, bool unread) {
    auto work = [this, roomId, lastEventId, unread](MatrixApiExt&) -> QCoro::Task<bool> {
        auto flagging = setRoomReadUnreadFlag(currentUserId(), lastEventId, roomId, unread);
        co_await std::move(flagging);
        co_return true;
    };
    return framed<bool>(
        RepositoryFrame(QStringLiteral("Не удалось пометить сообщения в чате как ") +
                            (unread ? QStringLiteral("непрочитанные") : QStringLiteral("прочитанные")),
                        FrameVariant::CaughtTextAndFailureText),
        std::move(work));
}

QCoro::Task<LoadResult<bool>> MessengerRepository::folderChange(QString failureText, QByteArray method,
                                                                QString path, boost::json::object body) {
    auto work = [method, path, body](MatrixApiExt& matrix) -> QCoro::Task<BaseResponse> {
        auto sending = matrix.sendForObject({method, path, {}, body});
        const boost::json::object reply = co_await std::move(sending);
        const boost::json::value answer = reply;
        co_return BaseResponse::fromJson(&answer);
    };
    auto running = framed<BaseResponse>(RepositoryFrame(std::move(failureText), FrameVariant::NoCrashReport),
                                        std::move(work));
    const LoadResult<BaseResponse> answered = co_await std::move(running);
    if (!answered.isSuccess()) {
        LoadResult<bool> failed;
        static_cast<BaseLoadResult&>(failed) = answered;
        co_return failed;
    }
    if (!answered.data->success)
        co_return LoadResult<bool>::failure(answered.data->errorMessages());
    co_return LoadResult<bool>::success(true);
}

QCoro::Task<LoadResult<bool>> MessengerRepository::createFolders(QList<QPair<QString, QStringList>> folders) {
    QStringList names;
    boost::json::object rooms;
    for (const auto& [name, roomIds] : folders) {
        names << name;
        rooms[rj::utf8(name)] = rj::array(roomIds);
    }
    return folderChange(
        QStringLiteral("Не удалось создать папку"), "PUT", QStringLiteral("_matrix/client/api/v1/folders"),
        boost::json::object{{"folders", rj::array(names)}, {"rooms_to_append", std::move(rooms)}});
}

QCoro::Task<LoadResult<bool>> MessengerRepository::editFolder(std::optional<QStringList> roomsToAdd,
                                                              std::optional<QStringList> roomsToRemove,
                                                              QString name, std::optional<QString> newName) {
    // A failed removal ends the edit: the rest would leave the folder half changed.
    if (roomsToRemove && !roomsToRemove->isEmpty()) {
        auto removing = deleteRoomsFromFolder(name, *roomsToRemove);
        LoadResult<bool> removed = co_await std::move(removing);
        if (!removed.isSuccess())
            co_return removed;
    }
    boost::json::object change;
    if (roomsToAdd && !roomsToAdd->isEmpty())
        change["rooms"] = rj::array(*roomsToAdd);
    change["new_name"] = newName ? boost::json::value(rj::utf8(*newName)) : boost::json::value(nullptr);
    auto editing = folderChange(QStringLiteral("Не удалось отредактировать папку"), "POST",
                                QStringLiteral("_matrix/client/api/v1/folders/rooms"),
                                boost::json::object{{rj::utf8(name), std::move(change)}});
    co_return co_await std::move(editing);
}

QCoro::Task<LoadResult<bool>> MessengerRepository::deleteRoomsFromFolder(QString name, QStringList roomIds) {
    return folderChange(QStringLiteral("Не удалось удалить чаты из папки"), "DELETE",
                        QStringLiteral("_matrix/client/api/v1/folders/rooms"),
                        boost::json::object{{rj::utf8(name), rj::array(roomIds)}});
}

QCoro::Task<LoadResult<bool>> MessengerRepository::deleteFolder(QString name) {
    return folderChange(QStringLiteral("Не удалось удалить папку"), "DELETE",
                        QStringLiteral("_matrix/client/api/v1/folders"),
                        boost::json::object{{"folders", rj::array({name})}});
}

QCoro::Task<LoadResult<QStringList>> MessengerRepository::fetchWhiteListIds() {
    auto work = [](MatrixApiExt& matrix) -> QCoro::Task<QStringList> {
        auto reading = matrix.sendForObject(
            {"GET", QStringLiteral("_matrix/client/api/v1/whitelist"), {}, std::nullopt});
        const boost::json::object reply = co_await std::move(reading);
        co_return rj::textList(reply.if_contains("users"));
    };
    return framed<QStringList>(
        RepositoryFrame(
            QStringLiteral("Не удалось получить пользователей из white-листа текущего пользователя"),
            FrameVariant::NoCrashReport),
        std::move(work));
}

QCoro::Task<LoadResult<bool>> MessengerRepository::addUsersToWhiteList(QStringList userIds) {
    auto work = [userIds](MatrixApiExt& matrix) -> QCoro::Task<bool> {
        auto sending = matrix.sendForObject({"PUT",
                                             QStringLiteral("_matrix/client/api/v1/whitelist"),
                                             {},
                                             boost::json::object{{"users", rj::array(userIds)}}});
        co_await std::move(sending);
        co_return true;
    };
    return framed<bool>(RepositoryFrame(QStringLiteral("Не удалось добавить пользователей в белый список"),
                                        FrameVariant::NoCrashReport),
                        std::move(work));
}

QCoro::Task<LoadResult<bool>> MessengerRepository::removeUserFromWhiteList(QString userId) {
    auto work = [userId](MatrixApiExt& matrix) -> QCoro::Task<bool> {
        auto sending = matrix.sendForObject({"DELETE",
                                             QStringLiteral("_matrix/client/api/v1/whitelist"),
                                             {},
                                             boost::json::object{{"user_id", rj::utf8(userId)}}});
        co_await std::move(sending);
        co_return true;
    };
    return framed<bool>(
        RepositoryFrame(
            QStringLiteral("Не удалось удалить пользователя из white-листа текущего пользователя"),
            FrameVariant::NoCrashReport),
        std::move(work));
}

QCoro::Task<LoadResult<QString>> MessengerRepository::removeReaction(QString reactionId, QString eventId,
                                                                     QString roomId) {
    return removeEvent(reactionId, roomId, QStringLiteral("removing reaction"), eventId);
}

QCoro::Task<bool> MessengerRepository::removeReactions(QStringList reactionIds, QString eventId,
                                                       QString roomId) {
    std::vector<QCoro::Task<LoadResult<QString>>> redactions;
    for (const QString& id : reactionIds)
        redactions.push_back(removeReaction(id, eventId, roomId));
    bool all = true;
    for (auto& pending : redactions) {
        auto redaction = std::move(pending);
        const LoadResult<QString> result = co_await std::move(redaction);
        all = all && result.isSuccess();
    }
    co_return all;
}

QCoro::Task<LoadResult<QString>> MessengerRepository::retractVoteWithId(QString voteEventId,
                                                                        QString pollEventId, QString roomId) {
    return removeEvent(voteEventId, roomId, QStringLiteral("retracting vote"), pollEventId);
}

} // namespace zanth
