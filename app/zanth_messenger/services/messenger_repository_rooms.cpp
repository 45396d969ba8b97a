// Room creation, settings, membership, invite links, notifications and pins of the repository.
#include "messenger_repository.h"

#include "matrix_exception_ext.h"
#include "matrix_paths.h"
#include "repository_json.h"

#include "zanth_messenger/models/room.h"

#include "zanth_common/models/base_response.h"
#include "zanth_common/utils/helpers.h"

#include <QDateTime>
#include <QUuid>

#include <stdexcept>

namespace zanth {

namespace rj = repository_json;

namespace {

QString v3RoomPath(const QString& roomId, const QString& rest) {
    return QStringLiteral("_matrix/client/v3/rooms/") + pathSegment(roomId) + rest;
}

boost::json::object stateEvent(const char* type, boost::json::object content) {
    return boost::json::object{{"content", std::move(content)}, {"type", type}};
}

QString pushRulePath(const char* kind, const QString& roomId) {
    return QStringLiteral("_matrix/client/v3/pushrules/global/") + QLatin1String(kind) + QLatin1Char('/') +
           pathSegment(roomId);
}

} // namespace

QString generateAliasIdentifierByName(const QString& name) {
    QString alias =
        (name + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces)).trimmed().toLower();
    QString cleaned;
    cleaned.reserve(alias.size());
    for (const QChar c : alias) {
        // The alias grammar takes no ":" (it ends the local part) and no control characters.
        if (c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            continue;
        cleaned.append(c.isSpace() ? QLatin1Char('-') : c);
    }
    return cleaned;
}

QCoro::Task<LoadResult<QString>> MessengerRepository::getServiceChannelId() {
    return framed<QString>(RepositoryFrame(QStringLiteral("Не удалось получить сервисных пользователей"),
                                           FrameVariant::CaughtTextAndFailureText),
                           [](MatrixApiExt& matrix) { return matrix.getServiceChannelId(); });
}

QCoro::Task<LoadResult<QString>> MessengerRepository::createRoom(RepositoryFrame frame,
                                                                 boost::json::object body) {
    auto work = [body](MatrixApiExt& matrix) -> QCoro::Task<QString> {
        auto creating =
            matrix.sendForObject({"POST", QStringLiteral("_matrix/client/v3/createRoom"), {}, body});
        const boost::json::object reply = co_await std::move(creating);
        const std::optional<QString> roomId = rj::textAt(reply, "room_id");
        if (!roomId)
            throw std::runtime_error("the createRoom reply has no room_id");
        co_return *roomId;
    };
    return framed<QString>(std::move(frame), std::move(work));
}

QCoro::Task<std::optional<boost::json::object>>
MessengerRepository::uploadAndCreateRoomAvatarStateEvent(QString path) {
    auto reading = messenger::MessengerImageFile::fromFile(path);
    const std::optional<messenger::MessengerImageFile> file = co_await std::move(reading);
    if (!file)
        co_return std::nullopt;
    auto uploading = uploadImageFile(*file);
    const LoadResult<QUrl> url = co_await std::move(uploading);
    if (!url.isSuccess() || !url.data)
        co_return std::nullopt;
    co_return stateEvent("m.room.avatar", {{"url", rj::utf8(url.data->toString())}});
}

QCoro::Task<LoadResult<QString>>
MessengerRepository::createChannel(QString name, QString topic, bool conversationAllowed, QStringList members,
                                   QStringList moderators, QString rules, std::optional<QString> avatarPath) {
    const QString failureText = QStringLiteral("Не удалось создать канал");
    auto looking = getServiceChannelId();
    const LoadResult<QString> service = co_await std::move(looking);
    std::optional<boost::json::object> avatar;
    if (avatarPath) {
        auto preparing = uploadAndCreateRoomAvatarStateEvent(*avatarPath);
        avatar = co_await std::move(preparing);
    }
    if (!service.isSuccess())
        co_return LoadResult<QString>::failure(failureText + QLatin1Char('\n') + service.errorMessage());
    const QString serviceId = *service.data;
    const QString me = currentUserId();

    boost::json::array initialState;
    if (avatar)
        initialState.push_back(std::move(*avatar));
    initialState.push_back(stateEvent("m.room.room_creator_id", {{"room_creator_id", rj::utf8(me)}}));
    initialState.push_back(stateEvent("m.room.guest_access", {{"guest_access", "can_join"}}));
    initialState.push_back(stateEvent("m.room.join_rules", {{"join_rule", "public"}}));
    initialState.push_back(stateEvent("m.room.room_rules", {{"room_rules", rj::utf8(rules)}}));
    QStringList invite = members;
    invite << serviceId;
    // Later entries for the same id replace earlier ones, in place.
    boost::json::object users;
    users[rj::utf8(serviceId)] = 100;
    users[rj::utf8(me)] = 100;
    for (const QString& member : members)
        users[rj::utf8(member)] = moderators.contains(member) ? 50 : 0;
    boost::json::object powerLevels{{"users", std::move(users)}};
    if (!conversationAllowed)
        powerLevels["events_default"] = 50;
    boost::json::object body;
    body["initial_state"] = std::move(initialState);
    body["invite"] = rj::array(invite);
    body["is_direct"] = false;
    body["name"] = rj::utf8(name);
    body["power_level_content_override"] = std::move(powerLevels);
    body["preset"] = "public_chat";
    body["room_alias_name"] = rj::utf8(generateAliasIdentifierByName(name));
    body["topic"] = rj::utf8(topic);
    body["visibility"] = "public";
    auto creating =
        createRoom(RepositoryFrame(failureText, FrameVariant::CaughtTextAndFailureText), std::move(body));
    co_return co_await std::move(creating);
}

QCoro::Task<LoadResult<QString>> MessengerRepository::createGroup(QString name, QString topic,
                                                                  QStringList invitees,
                                                                  std::optional<QString> avatarPath) {
    boost::json::array initialState;
    if (avatarPath) {
        auto preparing = uploadAndCreateRoomAvatarStateEvent(*avatarPath);
        std::optional<boost::json::object> avatar = co_await std::move(preparing);
        if (avatar)
            initialState.push_back(std::move(*avatar));
    }
    initialState.push_back(stateEvent("m.room.join_rules", {{"join_rule", "invite"}}));
    boost::json::object body;
    body["initial_state"] = std::move(initialState);
    body["invite"] = rj::array(invitees);
    body["name"] = rj::utf8(name);
    body["power_level_content_override"] = boost::json::object{{"invite", 50}};
    body["preset"] = "private_chat";
    body["room_alias_name"] = rj::utf8(generateAliasIdentifierByName(name));
    body["topic"] = rj::utf8(topic);
    body["visibility"] = "private";
    auto creating = createRoom(
        RepositoryFrame(QStringLiteral("Не удалось создать группу"), FrameVariant::CaughtTextAndFailureText),
        std::move(body));
    co_return co_await std::move(creating);
}

QCoro::Task<LoadResult<QString>> MessengerRepository::createDirectChat(QString userId) {
    auto checking = checkIfUserExists(userId);
    const LoadResult<bool> exists = co_await std::move(checking);
    if (!exists.isSuccess() || !exists.data || !*exists.data)
        co_return LoadResult<QString>::failure(exists.errorMessage());
    boost::json::object body;
    body["invite"] = rj::array({userId});
    body["is_direct"] = true;
    body["preset"] = "trusted_private_chat";
    auto creating = createRoom(RepositoryFrame(QStringLiteral("Не удалось создать чат с пользователем"),
                                               FrameVariant::CaughtTextAndFailureText),
                               std::move(body));
    co_return co_await std::move(creating);
}

QCoro::Task<LoadResult<bool>>
MessengerRepository::updateAccountDataDirectChats(boost::json::object directChats, QString userId) {
    auto work = [directChats, userId](MatrixApiExt& matrix) -> QCoro::Task<bool> {
        auto writing = matrix.send({"PUT",
                                    QStringLiteral("_matrix/client/v3/user/") + pathSegment(userId) +
                                        QStringLiteral("/account_data/m.direct"),
                                    {},
                                    directChats});
        co_await std::move(writing);
        co_return true;
    };
    auto running =
        framed<bool>(RepositoryFrame(QStringLiteral("Не удалось обновить данные пользователя в matrix"),
                                     FrameVariant::FailureTextAndCaughtText | FrameVariant::NoCrashReport),
                     std::move(work));
    LoadResult<bool> result = co_await std::move(running);
    if (!result.isSuccess())
        result.data = false;
    co_return result;
}

QCoro::Task<LoadResult<QString>> MessengerRepository::fetchRoomIdByAlias(QString alias) {
    auto work = [alias](MatrixApiExt& matrix) -> QCoro::Task<QString> {
        MatrixApiExt::Call call{"GET",
                                QStringLiteral("_matrix/client/v3/directory/room/") + pathSegment(alias),
                                {},
                                std::nullopt};
        call.bare = true;
        auto looking = matrix.sendForObject(std::move(call));
        const boost::json::object reply = co_await std::move(looking);
        const std::optional<QString> roomId = rj::textAt(reply, "room_id");
        if (!roomId)
            throw std::runtime_error("the directory answer has no room_id");
        co_return *roomId;
    };
    return framed<QString>(RepositoryFrame(QStringLiteral("Не удалось найти чат по указанному псевдониму"),
                                           FrameVariant::FailureTextAndCaughtText),
                           std::move(work));
}

QCoro::Task<LoadResult<QString>> MessengerRepository::putState(RepositoryFrame frame, QString roomId,
                                                               QString type, boost::json::object content) {
    auto work = [roomId, type, content](MatrixApiExt& matrix) -> QCoro::Task<QString> {
        auto writing = matrix.sendForObject(
            {"PUT",
             v3RoomPath(roomId, QStringLiteral("/state/") + pathSegment(type) + QLatin1Char('/')),
             {},
             content});
        const boost::json::object reply = co_await std::move(writing);
        co_return rj::textAt(reply, "event_id").value_or(QString());
    };
    return framed<QString>(std::move(frame), std::move(work));
}

namespace {

template <typename T> LoadResult<bool> asFlag(const LoadResult<T>& result) {
    if (!result.isSuccess()) {
        LoadResult<bool> failed;
        static_cast<BaseLoadResult&>(failed) = result;
        return failed;
    }
    LoadResult<bool> done = LoadResult<bool>::success(true);
    done.relatedId = result.relatedId;
    return done;
}

} // namespace

QCoro::Task<LoadResult<bool>> MessengerRepository::setRoomName(QString roomId, QString name) {
    auto writing = putState(RepositoryFrame(QStringLiteral("Не удалось сменить имя комнаты на ") + name,
                                            FrameVariant::CaughtTextAndFailureText),
                            roomId, QStringLiteral("m.room.name"), {{"name", rj::utf8(name)}});
    co_return asFlag(co_await std::move(writing));
}

QCoro::Task<LoadResult<QString>> MessengerRepository::setRoomTopic(QString roomId, QString topic) {
    return putState(RepositoryFrame(QStringLiteral("Не удалось сменить описание комнаты"),
                                    FrameVariant::CaughtTextAndFailureText),
                    roomId, QStringLiteral("m.room.topic"), {{"topic", rj::utf8(topic)}});
}

QCoro::Task<LoadResult<bool>> MessengerRepository::setRoomRules(QString roomId, QString rules) {
    auto writing = putState(RepositoryFrame(QStringLiteral("Не удалось сменить правила комнаты"),
                                            FrameVariant::CaughtTextAndFailureText),
                            roomId, QStringLiteral("m.room.room_rules"), {{"room_rules", rj::utf8(rules)}});
    co_return asFlag(co_await std::move(writing));
}

QCoro::Task<LoadResult<QString>> MessengerRepository::setRoomPinnedEvents(QStringList eventIds,
                                                                          QString roomId) {
    return putState(RepositoryFrame(QStringLiteral("Не удалось закрепить сообщение"),
                                    FrameVariant::FailureTextAndCaughtText),
                    roomId, QStringLiteral("m.room.pinned_events"), {{"pinned", rj::array(eventIds)}});
}

QCoro::Task<LoadResult<bool>>
MessengerRepository::changeRoomPowerLevels(QString roomId, std::optional<boost::json::object> current,
                                           std::int64_t eventsDefault) {
    // Every key of the current content stays, so a change of one level drops no other right.
    boost::json::object content = current.value_or(boost::json::object{{"events", boost::json::object()}});
    content["events_default"] = eventsDefault;
    auto writing = putState(RepositoryFrame(QStringLiteral("Не удалось сменить уровни доступа комнаты"),
                                            FrameVariant::FailureTextAndCaughtText),
                            roomId, QStringLiteral("m.room.power_levels"), std::move(content));
    co_return asFlag(co_await std::move(writing));
}

QCoro::Task<LoadResult<QString>> MessengerRepository::setRoomPowerLevels(boost::json::object powerLevels,
                                                                         QString roomId) {
    return putState(
        RepositoryFrame(QStringLiteral("Не удалось обновить конфигурации по правам пользователей в комнате")),
        roomId, QStringLiteral("m.room.power_levels"), std::move(powerLevels));
}

namespace {

QCoro::Task<bool> postRoom(MatrixApiExt& matrix, QString path, boost::json::object body) {
    auto posting = matrix.send({"POST", path, {}, std::move(body)});
    co_await std::move(posting);
    co_return true;
}

} // namespace

QCoro::Task<LoadResult<bool>> MessengerRepository::inviteToRoom(QString roomId, QString userId) {
    return framed<bool>(RepositoryFrame(QStringLiteral("Не удалось отправить приглашение"),
                                        FrameVariant::CaughtTextAndFailureText),
                        [roomId, userId](MatrixApiExt& matrix) {
                            return postRoom(matrix, v3RoomPath(roomId, QStringLiteral("/invite")),
                                            {{"user_id", rj::utf8(userId)}});
                        });
}

QCoro::Task<LoadResult<bool>> MessengerRepository::kickFromRoom(QString roomId, QString userId) {
    return framed<bool>(RepositoryFrame(QStringLiteral("Не удалось исключить пользователя из чата"),
                                        FrameVariant::CaughtTextAndFailureText),
                        [roomId, userId](MatrixApiExt& matrix) {
                            return postRoom(
                                matrix, v3RoomPath(roomId, QStringLiteral("/kick")),
                                {{"reason", "Администратор исключил вас"}, {"user_id", rj::utf8(userId)}});
                        });
}

QCoro::Task<LoadResult<bool>> MessengerRepository::leaveRoomById(QString roomId) {
    return framed<bool>(
        RepositoryFrame(QStringLiteral("Не удалось покинуть чат"), FrameVariant::CaughtTextAndFailureText),
        [roomId](MatrixApiExt& matrix) {
            return postRoom(matrix, v3RoomPath(roomId, QStringLiteral("/leave")), {});
        });
}

QCoro::Task<LoadResult<QString>> MessengerRepository::joinRoomById(QString roomIdOrAlias) {
    auto work = [roomIdOrAlias](MatrixApiExt& matrix) -> QCoro::Task<QString> {
        auto joining = matrix.sendForObject(
            {"POST", v3RoomPath(roomIdOrAlias, QStringLiteral("/join")), {}, boost::json::object()});
        const boost::json::object reply = co_await std::move(joining);
        co_return rj::textAt(reply, "room_id").value_or(QString());
    };
    return framed<QString>(
        RepositoryFrame(QStringLiteral("Не удалось присоединиться к комнате, возможно она была удалена"),
                        FrameVariant::FailureTextLast),
        std::move(work));
}

QCoro::Task<LoadResult<bool>> MessengerRepository::deleteRoom(QString roomId, QString roomTitle) {
    auto work = [roomId](MatrixApiExt& matrix) -> QCoro::Task<BaseResponse> {
        auto deleting = matrix.sendForObject(
            {"POST",
             QStringLiteral("_matrix/client/api/v1/rooms/") + pathSegment(roomId) + QStringLiteral("/delete"),
             {},
             std::nullopt});
        const boost::json::value reply = co_await std::move(deleting);
        co_return BaseResponse::fromJson(&reply);
    };
    auto running = framed<BaseResponse>(
        RepositoryFrame(QStringLiteral("Не удалось удалить комнату ") + roomTitle), std::move(work));
    const LoadResult<BaseResponse> answered = co_await std::move(running);
    if (!answered.isSuccess())
        co_return asFlag(answered);
    if (!answered.data->success)
        co_return LoadResult<bool>::failure(answered.data->errorMessages());
    co_return LoadResult<bool>::success(true);
}

QCoro::Task<LoadResult<QString>> MessengerRepository::generateInviteLink(std::optional<QDate> expiresOn,
                                                                         QString roomId) {
    const QString failureText =
        QStringLiteral("Невозможно сгенерировать ссылку. Попробуйте ещё раз. Если ошибка "
                       "повторяется, пожалуйста, обратитесь в поддержку");
    boost::json::object body{{"is_expirable", expiresOn.has_value()}};
    if (expiresOn)
        body["expire_ts_millis"] = QDateTime(*expiresOn, QTime(23, 59, 59)).toMSecsSinceEpoch();
    auto work = [roomId, body](MatrixApiExt& matrix) -> QCoro::Task<QString> {
        auto posting =
            matrix.sendForObject({"POST", v3RoomPath(roomId, QStringLiteral("/generate_link")), {}, body});
        const boost::json::object reply = co_await std::move(posting);
        co_return rj::textAt(reply, "link_id").value_or(QString());
    };
    auto running =
        framed<QString>(RepositoryFrame(failureText, FrameVariant::TransportWithoutRequestId |
                                                         FrameVariant::MatrixErrorWithoutRequestId |
                                                         FrameVariant::NoCrashReport),
                        std::move(work));
    LoadResult<QString> result = co_await std::move(running);
    if (result.isSuccess() && result.data->trimmed().isEmpty())
        co_return LoadResult<QString>::failure(failureText);
    co_return result;
}

QCoro::Task<LoadResult<CheckLinkResponse>> MessengerRepository::checkInviteLink(QString linkId) {
    const QString failureText = QStringLiteral("Не удалось проверить ссылку");
    if (!isSafeSegment(linkId))
        co_return LoadResult<CheckLinkResponse>::failure(failureText);
    auto work = [linkId](MatrixApiExt& matrix) -> QCoro::Task<CheckLinkResponse> {
        auto checking = matrix.sendForObject(
            {"GET", QStringLiteral("_matrix/client/v3/link/") + pathSegment(linkId), {}, std::nullopt});
        const boost::json::object reply = co_await std::move(checking);
        co_return CheckLinkResponse::fromJson(reply);
    };
    auto running =
        framed<CheckLinkResponse>(RepositoryFrame(failureText, FrameVariant::TransportWithoutRequestId |
                                                                   FrameVariant::MatrixErrorWithoutRequestId |
                                                                   FrameVariant::NoCrashReport),
                                  std::move(work));
    LoadResult<CheckLinkResponse> result = co_await std::move(running);
    if (result.isSuccess() && result.data->isExpired(QDateTime::currentMSecsSinceEpoch()))
        co_return LoadResult<CheckLinkResponse>::failure(QStringLiteral("Текущая ссылка неактуальна"));
    co_return result;
}

QCoro::Task<LoadResult<bool>> MessengerRepository::joinExternalRoom(QString linkId) {
    const QString failureText = QStringLiteral("Не удалось присоединиться к комнате через ссылку");
    if (!isSafeSegment(linkId))
        co_return LoadResult<bool>::failure(failureText);
    auto work = [linkId](MatrixApiExt& matrix) -> QCoro::Task<bool> {
        auto joining = matrix.sendForObject(
            {"POST", QStringLiteral("_matrix/client/v3/link/") + pathSegment(linkId), {}, std::nullopt});
        co_await std::move(joining);
        co_return true;
    };
    auto running = framed<bool>(RepositoryFrame(failureText, FrameVariant::TransportWithoutRequestId |
                                                                 FrameVariant::MatrixErrorWithoutRequestId |
                                                                 FrameVariant::NoCrashReport),
                                std::move(work));
    co_return co_await std::move(running);
}

QCoro::Task<LoadResult<boost::json::object>> MessengerRepository::fetchRoom(QString roomId) {
    const QString failureText = QStringLiteral("Не удалось загрузить чат ") + roomId;
    auto work = [roomId, failureText](MatrixApiExt& matrix) -> QCoro::Task<boost::json::object> {
        auto reading =
            matrix.sendForObject({"GET", v3RoomPath(roomId, QStringLiteral("/sync")), {}, std::nullopt});
        const boost::json::object reply = co_await std::move(reading);
        if (reply.empty() || !reply.begin()->value().is_object())
            throw std::runtime_error(failureText.toStdString());
        co_return reply.begin()->value().get_object();
    };
    auto running = framed<boost::json::object>(
        RepositoryFrame(failureText, FrameVariant::CaughtTextAndFailureText), std::move(work));
    LoadResult<boost::json::object> result = co_await std::move(running);
    // The room that is not there is the operation's own failure, not a crash.
    if (!result.isSuccess() && result.error == failureText + QLatin1Char(' ') + failureText)
        result.error = failureText;
    co_return result;
}

QCoro::Task<LoadResult<boost::json::object>> MessengerRepository::fetchRoomStateWithType(QString roomId,
                                                                                         QString userId) {
    return framed<boost::json::object>(
        RepositoryFrame(QString(), FrameVariant::NoTransportBranch | FrameVariant::NoMatrixBranch |
                                       FrameVariant::NoCrashReport),
        [roomId, userId](MatrixApiExt& matrix) {
            return matrix.sendForObject(
                {"GET",
                 v3RoomPath(roomId, QStringLiteral("/state/m.room.member/") + pathSegment(userId)),
                 {},
                 std::nullopt});
        });
}

QCoro::Task<LoadResult<boost::json::object>>
MessengerRepository::searchPublicRooms(std::optional<QString> term, std::int64_t limit,
                                       std::optional<QString> since) {
    boost::json::object body;
    if (term && !term->isEmpty())
        body["filter"] = boost::json::object{{"generic_search_term", rj::utf8(*term)}};
    body["limit"] = limit;
    if (since)
        body["since"] = rj::utf8(*since);
    return framed<boost::json::object>(
        RepositoryFrame(QStringLiteral("Не удалось найти комнату"), FrameVariant::CaughtTextAndFailureText),
        [body](MatrixApiExt& matrix) {
            return matrix.sendForObject({"POST", QStringLiteral("_matrix/client/v3/publicRooms"), {}, body});
        });
}

QCoro::Task<void> MessengerRepository::setRoomPushRule(RoomPushRuleState target, RoomPushRuleState current,
                                                       QString roomId) {
    using S = RoomPushRuleState;
    MatrixApiExt& matrix = client();
    const auto remove = [&](const char* kind) {
        return matrix.send({"DELETE", pushRulePath(kind, roomId), {}, std::nullopt});
    };
    const boost::json::object muteOverride{
        {"actions", boost::json::array{"dont_notify"}},
        {"conditions", boost::json::array{boost::json::object{
                           {"kind", "event_match"}, {"key", "room_id"}, {"pattern", rj::utf8(roomId)}}}}};
    const boost::json::object muteRoom{{"actions", boost::json::array{"dont_notify"}}};
    if (target == S::dontNotify) {
        if (current == S::mentionsOnly) {
            auto removing = remove("room");
            co_await std::move(removing);
        }
        auto putting = matrix.send({"PUT", pushRulePath("override", roomId), {}, muteOverride});
        co_await std::move(putting);
    } else if (target == S::mentionsOnly) {
        if (current == S::mentionsOnly)
            co_return;
        if (current == S::dontNotify) {
            auto removing = remove("override");
            co_await std::move(removing);
        }
        auto putting = matrix.send({"PUT", pushRulePath("room", roomId), {}, muteRoom});
        co_await std::move(putting);
    } else if (current == S::dontNotify) {
        auto removing = remove("override");
        co_await std::move(removing);
    } else if (current == S::mentionsOnly) {
        auto removing = remove("room");
        co_await std::move(removing);
    }
}

QCoro::Task<LoadResult<bool>> MessengerRepository::toggleRoomMute(QString roomId, RoomPushRuleState current) {
    const RoomPushRuleState target =
        current == RoomPushRuleState::dontNotify ? RoomPushRuleState::notify : RoomPushRuleState::dontNotify;
    auto work = [this, roomId, current, target](MatrixApiExt&) -> QCoro::Task<bool> {
        auto changing = setRoomPushRule(target, current, roomId);
        co_await std::move(changing);
        co_return true;
    };
    return framed<bool>(
        RepositoryFrame(QStringLiteral("Не удалось изменить настройки режима \"Не беспокоить\""),
                        FrameVariant::CaughtTextAndFailureText),
        std::move(work));
}

QCoro::Task<LoadResult<bool>> MessengerRepository::setRoomPinned(bool pinned, QString roomId) {
    auto work = [this, pinned, roomId](MatrixApiExt& matrix) -> QCoro::Task<bool> {
        const QString path = QStringLiteral("_matrix/client/v3/user/") + pathSegment(currentUserId()) +
                             QStringLiteral("/rooms/") + pathSegment(roomId) +
                             QStringLiteral("/tags/m.favourite");
        if (pinned) {
            auto tagging = matrix.send({"PUT", path, {}, boost::json::object()});
            co_await std::move(tagging);
        } else {
            auto untagging = matrix.send({"DELETE", path, {}, std::nullopt});
            co_await std::move(untagging);
        }
        co_return true;
    };
    return framed<bool>(
        RepositoryFrame(QStringLiteral("Не удалось ") +
                            (pinned ? QStringLiteral("закрепить") : QStringLiteral("открепить")) +
                            QStringLiteral(" комнату ") + roomId,
                        FrameVariant::FailureTextAndCaughtText),
        std::move(work));
}

QCoro::Task<LoadResult<QString>> MessengerRepository::setRoomAvatar(QString path, QString roomId) {
    const QString failureText = QStringLiteral("Не удалось задать аватар для комнаты");
    auto reading = messenger::MessengerImageFile::fromFile(path);
    const std::optional<messenger::MessengerImageFile> file = co_await std::move(reading);
    if (!file)
        co_return LoadResult<QString>::failure(failureText);
    auto uploading = uploadImageFile(*file);
    const LoadResult<QUrl> url = co_await std::move(uploading);
    if (!url.isSuccess() || !url.data)
        co_return LoadResult<QString>::failure(failureText);
    boost::json::object content{{"url", rj::utf8(url.data->toString())}};
    if (const std::optional<QString> hash = helpers::blurhashFromBytes(file->bytes()))
        content["blurhash"] = rj::utf8(*hash);
    auto writing = putState(RepositoryFrame(failureText, FrameVariant::FailureTextAndCaughtText), roomId,
                            QStringLiteral("m.room.avatar"), std::move(content));
    co_return co_await std::move(writing);
}

QCoro::Task<LoadResult<bool>> MessengerRepository::removeRoomAvatar(QString roomId, bool hasAvatar) {
    const QString failureText = QStringLiteral("Не удалось задать удалить текущую аватарку комнаты");
    if (!hasAvatar)
        co_return LoadResult<bool>::success(true);
    auto writing = putState(RepositoryFrame(failureText, FrameVariant::FailureTextAndCaughtText), roomId,
                            QStringLiteral("m.room.avatar"), {{"url", nullptr}, {"blurhash", nullptr}});
    const LoadResult<QString> written = co_await std::move(writing);
    if (!written.isSuccess())
        co_return asFlag(written);
    if (!written.data || written.data->isEmpty())
        co_return LoadResult<bool>::failure(failureText);
    co_return LoadResult<bool>::success(true);
}

QCoro::Task<LoadResult<bool>> MessengerRepository::setRoleForUser(messenger::MatrixProfile profile,
                                                                  messenger::Room& room) {
    auto writing = room.setPower(profile.userId, 0);
    const LoadResult<QString> written = co_await std::move(writing);
    co_return asFlag(written);
}

QCoro::Task<LoadResult<bool>> MessengerRepository::setRoleForUsers(QList<messenger::MatrixProfile> profiles,
                                                                   messenger::Room& room) {
    QStringList ids;
    for (const auto& profile : profiles)
        ids << profile.userId;
    auto writing = room.setPowerToUsers(ids, 50);
    const LoadResult<QString> written = co_await std::move(writing);
    co_return asFlag(written);
}

QCoro::Task<LoadResult<boost::json::object>>
MessengerRepository::fetchPublicRoomById(QString roomId, std::optional<QString> name) {
    const QString failureText =
        QStringLiteral("Не удалось получить публичную комнату ") + name.value_or(roomId);
    auto work = [roomId, name,
                 failureText](MatrixApiExt& matrix) -> QCoro::Task<LoadResult<boost::json::object>> {
        auto reading = matrix.sendForObject(
            {"GET",
             QStringLiteral("_matrix/client/v3/directory/list/room/") + pathSegment(roomId),
             {},
             std::nullopt});
        const boost::json::object reply = co_await std::move(reading);
        if (rj::textAt(reply, "visibility") != QStringLiteral("public"))
            co_return LoadResult<boost::json::object>::failure(failureText);
        boost::json::object entry;
        entry["room_id"] = rj::utf8(roomId);
        if (name)
            entry["name"] = rj::utf8(*name);
        entry["join_rule"] = "public";
        entry["guest_can_join"] = true;
        entry["world_readable"] = true;
        entry["num_joined_members"] = 0;
        co_return LoadResult<boost::json::object>::success(std::move(entry));
    };
    auto running = framed<LoadResult<boost::json::object>>(
        RepositoryFrame(failureText, FrameVariant::CaughtTextAndFailureText), std::move(work));
    const LoadResult<LoadResult<boost::json::object>> outer = co_await std::move(running);
    if (!outer.isSuccess() || !outer.data) {
        LoadResult<boost::json::object> failed;
        static_cast<BaseLoadResult&>(failed) = outer;
        co_return failed;
    }
    co_return *outer.data;
}

} // namespace zanth
