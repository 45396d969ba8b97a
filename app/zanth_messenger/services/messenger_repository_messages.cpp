// Sending, history, search, read markers, polls and reactions of the repository.
#include "messenger_repository.h"

#include "image_preparation.h"
#include "matrix_exception_ext.h"
#include "matrix_paths.h"
#include "messenger_state_reader.h"
#include "repository_json.h"

#include "zanth_messenger/models/content_formats.h"
#include "zanth_messenger/models/media_links.h"
#include "zanth_messenger/models/polls.h"
#include "zanth_messenger/models/transaction_id.h"
#include "zanth_messenger/utils/reactions_helpers.h"

#include "zanth_common/utils/async/spawn.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QStringBuilder>
#include <QUuid>

#include <algorithm>
#include <stdexcept>

// Turns the messenger's sends, reads, searches, poll actions and reaction toggles into homeserver
// requests. A method typically packs its request into a work lambda and passes it to framed, which
// supplies the current client and turns exceptions into a failed LoadResult. Messages go from
// sendMessage, which uploads files and builds the content, through sendContent to
// sendContentFramed, which sends it and starts background follow-ups. Polls and reactions are sent
// first or redacted first, and the caller then gets the event as the server or a local update
// shows it. Steps that return a LoadResult inside a frame produce a nested result, which flatten
// reduces to one.
Q_DECLARE_LOGGING_CATEGORY(lcMessengerRepository)

namespace zanth {

namespace rj = repository_json;
using messenger::Event;

namespace {

// Built in one allocation: every read and send of a room passes here.
QString roomPathOf(const char* version, const QString& roomId, const QString& rest) {
    // Only the version and the room id are handled here. The rest is appended as it stands, so
    // callers start it with a slash and pass its variable parts through pathSegment themselves.
    return QLatin1String("_matrix/client/") % QLatin1String(version) % QLatin1String("/rooms/") %
           pathSegment(roomId) % rest;
}

// For type "m.comment" and transaction "t1" the path ends in "/send/m.comment/t1". The transaction
// id is what lets a homeserver recognise a repeated PUT, so a retry must reuse the id and a new
// message must not.
QString sendPath(const QString& roomId, const QString& eventType, const QString& txnId) {
    return roomPathOf("v3", roomId,
                      QStringLiteral("/send/") + pathSegment(eventType) + QLatin1Char('/') +
                          pathSegment(txnId));
}

// Sent as text in the "filter" query parameter, so it has to stay valid JSON. An event type that
// is not listed here does not come back from the context read, even when it lies next to the
// requested event.
const QString kHistoryFilterText = QStringLiteral(
    R"({"types":["m.room.message","m.poll.start","m.room.create","m.call.hangup","m.call.reject","m.call.select_answer"],"lazy_load_members":true})");

// A picture the worker could not prepare; inside an upload frame it is an unexpected failure.
class ImageResizeError : public std::runtime_error {
public:
    ImageResizeError() : std::runtime_error("Не удалось уменьшить размер изображения") {}
};

// UTC milliseconds by this device's clock. It stamps the local copy of a sent event, so it can
// differ from the time the server records.
std::int64_t nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// The result of a step that may fail without throwing, inside a frame that may catch.
template <typename T> LoadResult<T> flatten(const LoadResult<LoadResult<T>>& outer) {
    // The frame itself failed, so there is no inner result to unwrap. Only the base part is
    // copied, which moves the error and related id over to the other result type and leaves data
    // empty.
    if (!outer.isSuccess() || !outer.data) {
        LoadResult<T> failed;
        static_cast<BaseLoadResult&>(failed) = outer;
        return failed;
    }
    // A successful frame only means that the work returned without throwing. The inner result
    // decides from here on and may itself be a failure.
    LoadResult<T> inner = *outer.data;
    // An id set by the inner step wins; the frame's id fills in only where the inner step left
    // none.
    if (!inner.relatedId)
        inner.relatedId = outer.relatedId;
    return inner;
}

// Carries an error over to a result of another type. Data stays empty, so callers use it only
// after they have checked that the given result is not a success.
template <typename T, typename U> LoadResult<T> failureOf(const LoadResult<U>& result) {
    LoadResult<T> failed;
    static_cast<BaseLoadResult&>(failed) = result;
    return failed;
}

// A failure that may still carry data, for example the event as it was last read. Callers must
// therefore decide by isSuccess and not by the presence of data.
template <typename T>
LoadResult<T> failedWith(QString text, std::optional<QString> relatedId = {}, std::optional<T> data = {}) {
    LoadResult<T> failed = LoadResult<T>::failure(std::move(text));
    failed.relatedId = std::move(relatedId);
    failed.data = std::move(data);
    return failed;
}

} // namespace

// The request's own text wins when it is set, as sendChatBotMessage does; otherwise the general
// send failure text is used.
QString SendMessageRequest::failureText() const {
    return errorMessage.value_or(QStringLiteral("Не удалось отправить сообщение"));
}

// Uploads.

QCoro::Task<LoadResult<QUrl>> MessengerRepository::upload(QByteArray bytes, QString fileName,
                                                          QString mimeType, QString failureText) {
    // The lambda owns the bytes and is not a coroutine itself: it hands back the client's task for
    // the frame to await. Voice files reach this method too, because sendMessage passes the
    // repository to them as their uploader.
    auto work = [bytes = std::move(bytes), fileName, mimeType](MatrixApiExt& matrix) {
        return matrix.uploadMedia(bytes, fileName, mimeType);
    };
    return framed<QUrl>(RepositoryFrame(std::move(failureText)), std::move(work));
}

// The type is sent as "image/jpeg" whatever the image says of itself, and nothing is converted
// here. uploadImageAndGenerateContent therefore runs resizeImage first.
QCoro::Task<LoadResult<QUrl>> MessengerRepository::uploadImageFile(messenger::MessengerImageFile image) {
    return upload(image.bytes(), image.name(), QStringLiteral("image/jpeg"),
                  QStringLiteral("Не удалось загрузить фото"));
}

// Unlike a photo, music is uploaded with its own bytes and its own MIME type.
QCoro::Task<LoadResult<QUrl>> MessengerRepository::uploadMusicFile(messenger::MessengerFile music) {
    return upload(music.bytes(), music.name(), music.mimeType(),
                  QStringLiteral("Не удалось загрузить аудио"));
}

// An empty answer from the worker becomes an exception, so the caller has no optional to check.
// uploadImageAndGenerateContent calls this inside its frame, where the throw ends as a failed
// result; a caller without a frame has to catch it.
QCoro::Task<messenger::MessengerImageFile>
MessengerRepository::resizeImage(messenger::MessengerImageFile image) {
    auto preparing = prepareImageOnWorker(image.bytes(), image.name());
    std::optional<messenger::MessengerImageFile> prepared = co_await std::move(preparing);
    if (!prepared)
        throw ImageResizeError();
    co_return std::move(*prepared);
}

QCoro::Task<LoadResult<boost::json::object>>
MessengerRepository::uploadImageAndGenerateContent(messenger::MessengerImageFile image) {
    const QString failureText = QStringLiteral("Не удалось загрузить фото");
    // The work can fail in two ways: resizeImage throws, while uploadImageFile has its own frame
    // and returns a failed result. Returning a LoadResult from inside the frame covers both, and
    // flatten joins them at the end.
    auto work = [this, image, failureText](MatrixApiExt&) -> QCoro::Task<LoadResult<boost::json::object>> {
        auto resizing = resizeImage(image);
        const messenger::MessengerImageFile resized = co_await std::move(resizing);
        auto uploading = uploadImageFile(resized);
        const LoadResult<QUrl> url = co_await std::move(uploading);
        // The upload's own error details are dropped here and replaced by the plain photo text.
        if (!url.isSuccess() || !url.data)
            co_return LoadResult<boost::json::object>::failure(failureText);
        // The content is built from the resized image, not from the one passed in, so that it
        // describes the bytes that were uploaded.
        co_return LoadResult<boost::json::object>::success(
            messenger::messengerFileToContent(resized, url.data->toString()));
    };
    auto running = framed<LoadResult<boost::json::object>>(RepositoryFrame(failureText), std::move(work));
    co_return flatten(co_await std::move(running));
}

QCoro::Task<LoadResult<boost::json::object>>
MessengerRepository::uploadMusicAndGenerateContent(messenger::MessengerFile music) {
    const QString failureText = QStringLiteral("Не удалось загрузить аудио");
    // The same shape as the photo upload without the preparing step: the file that was passed in
    // is both uploaded and described.
    auto work = [this, music, failureText](MatrixApiExt&) -> QCoro::Task<LoadResult<boost::json::object>> {
        auto uploading = uploadMusicFile(music);
        const LoadResult<QUrl> url = co_await std::move(uploading);
        if (!url.isSuccess() || !url.data)
            co_return LoadResult<boost::json::object>::failure(failureText);
        co_return LoadResult<boost::json::object>::success(
            messenger::messengerFileToContent(music, url.data->toString()));
    };
    auto running = framed<LoadResult<boost::json::object>>(RepositoryFrame(failureText), std::move(work));
    co_return flatten(co_await std::move(running));
}

// Each upload is awaited before the next begins, so the entries keep the order of the attachments.
// With three photos of which the second fails, the array holds the first and the third, and the
// caller is not told of the gap.
QCoro::Task<boost::json::array> MessengerRepository::uploadFilesAndGenExtras(
    QList<std::shared_ptr<const messenger::MessengerFile>> attachments) {
    boost::json::array extras;
    for (const auto& attachment : attachments) {
        LoadResult<boost::json::object> entry;
        // The kind is decided by the object's real class and not by its MIME type.
        if (const auto* image = dynamic_cast<const messenger::MessengerImageFile*>(attachment.get())) {
            auto uploading = uploadImageAndGenerateContent(*image);
            entry = co_await std::move(uploading);
        } else if (const auto* music = dynamic_cast<const messenger::MessengerMusicFile*>(attachment.get())) {
            auto uploading = uploadMusicAndGenerateContent(*music);
            entry = co_await std::move(uploading);
        } else {
            // Other kinds, such as a voice file, are skipped without counting as a failure.
            continue;
        }
        if (entry.isSuccess() && entry.data)
            extras.push_back(std::move(*entry.data));
    }
    co_return extras;
}

// Sending.

QCoro::Task<LoadResult<Event>> MessengerRepository::sendMessage(SendMessageRequest request) {
    // The text is worked out once, so the early exits below and the final send report the same
    // failure.
    const QString failureText = request.failureText();
    const QString type = request.messageType;
    boost::json::object content;
    if (type == u"m.audio") {
        // Only the first voice file among the attachments is sent. The raw pointer stays valid
        // across the awaits because the request, held by this coroutine, keeps the shared pointer
        // alive.
        const messenger::MessengerVoiceFile* voice = nullptr;
        for (const auto& attachment : request.attachments) {
            voice = dynamic_cast<const messenger::MessengerVoiceFile*>(attachment.get());
            if (voice)
                break;
        }
        // Without a voice file nothing is requested. The transaction id goes back with the failure
        // so that the caller can match it to its pending message.
        if (!voice)
            co_return failedWith<Event>(failureText, request.transactionId);
        auto uploading = voice->upload(*this);
        const LoadResult<QUrl> url = co_await std::move(uploading);
        if (!url.isSuccess() || !url.data)
            co_return failedWith<Event>(failureText, request.transactionId);
        // The content comes from the voice file alone; the request's text is not part of it.
        content = messenger::messengerFileToContent(*voice, url.data->toString());
    } else if (type == u"m.multiphotos" || type == u"m.music" || type == u"m.text" ||
               type == u"m.button_selected") {
        // Tells a message without files apart from one whose files all failed, since both give
        // empty extras. Plain text has uploads false and is sent; two photos that both fail stop
        // the send; if one of the two succeeds, the message goes out with that one.
        const bool uploads =
            std::any_of(request.attachments.begin(), request.attachments.end(), [](const auto& f) {
                return dynamic_cast<const messenger::MessengerImageFile*>(f.get()) ||
                       dynamic_cast<const messenger::MessengerMusicFile*>(f.get());
            });
        auto uploading = uploadFilesAndGenExtras(request.attachments);
        const boost::json::array extras = co_await std::move(uploading);
        // Files that all failed leave nothing worth sending: the message would lose them silently.
        if (uploads && extras.empty())
            co_return failedWith<Event>(failureText, request.transactionId);
        content = messenger::messageToContent(request.text, type, std::nullopt,
                                              extras.empty() ? std::nullopt : std::optional(extras));
    } else {
        // For the remaining types the content is built from the text only, and attachments are not
        // looked at.
        content = messenger::messageToContent(request.text, type);
    }
    // The request's own transaction id is passed on, so sending the same request again repeats the
    // id instead of creating a second message.
    auto sending = sendContent(std::move(content), failureText, request.roomId,
                               QStringLiteral("m.room.message"), request.editTo, request.replyTo,
                               request.onBehalfOfChannel, request.threadAllowed, request.transactionId);
    co_return co_await std::move(sending);
}

QCoro::Task<LoadResult<Event>>
MessengerRepository::sendContent(boost::json::object content, QString failureText, QString roomId,
                                 QString eventType, std::optional<Event> editTo, std::optional<Event> replyTo,
                                 bool onBehalfOfChannel, bool threadAllowed, std::optional<QString> txnId) {
    // Ordinary sends use the frame without variants. sendPoll enters sendContentFramed directly
    // because it needs a different one.
    return sendContentFramed(FrameVariant::None, std::move(content), std::move(failureText),
                             std::move(roomId), std::move(eventType), std::move(editTo), std::move(replyTo),
                             onBehalfOfChannel, threadAllowed, std::move(txnId));
}

QCoro::Task<LoadResult<Event>> MessengerRepository::sendContentFramed(
    FrameVariant variants, boost::json::object content, QString failureText, QString roomId,
    QString eventType, std::optional<Event> editTo, std::optional<Event> replyTo, bool onBehalfOfChannel,
    bool threadAllowed, std::optional<QString> txnId) {
    // Fixed before the work starts, so the send path and the later read of an edited event use the
    // same id. A caller that passes none gets a new id on each call, which the server treats as a
    // new message.
    const QString txn = txnId.value_or(messenger::generateUniqueTransactionId());
    // The completed content serves twice, as the request body and as the content of the local
    // copy, so the caller sees what was actually sent.
    boost::json::object completed =
        messenger::parseMessageContent(std::move(content), editTo, replyTo, onBehalfOfChannel);
    auto work = [this, completed, roomId, eventType, editTo, threadAllowed,
                 txn](MatrixApiExt& matrix) -> QCoro::Task<Event> {
        auto sending = matrix.sendForObject({"PUT", sendPath(roomId, eventType, txn), {}, completed});
        const boost::json::object reply = co_await std::move(sending);
        // A reply without an id counts as a failed send: the throw ends in the frame, and neither
        // the follow-ups nor the local copy are made.
        const std::optional<QString> eventId = rj::textAt(reply, "event_id");
        if (!eventId)
            throw std::runtime_error("the send reply has no event_id");
        // Started before the edited event is read again, so a slow or failed read does not hold
        // the follow-ups back. For an edit they concern the new edit event and not the message
        // being edited.
        startFollowUps(*eventId, roomId, threadAllowed);
        // A new message is not read back. The copy takes its id from the reply, its sender from
        // the current user and its time from the local clock.
        if (!editTo) {
            messenger::EventInit init;
            init.content = completed;
            init.eventId = *eventId;
            init.originServerTsMs = nowMs();
            init.senderId = currentUserId();
            init.type = eventType;
            init.status = messenger::EventStatus::SENT;
            init.roomId = roomId;
            co_return Event(std::move(init));
        }
        // An edit is shown through the message it changes, so the original's id is read here and
        // not the id of the edit event just created.
        auto reading = fetchEventById(editTo->eventId(), roomId, txn);
        const LoadResult<Event> reread = co_await std::move(reading);
        if (reread.isSuccess() && reread.data)
            co_return *reread.data;
        // Reached when the edit was accepted but the message could not be read, so this is still a
        // success. The relation is removed, and the replacement is preferred when there is one: a
        // content with body "* hi" and an "m.new_content" with body "hi" is shown as "hi".
        boost::json::object local = completed;
        local.erase("m.relates_to");
        boost::json::object shown = local;
        // The pointer refers into local, so local has to stay untouched while shown is assigned;
        // that is why they are two separate objects.
        if (const auto* replaced = local.if_contains("m.new_content"); replaced && replaced->is_object())
            shown = replaced->get_object();
        // The copy is made from the original message and marked TIMELINE, not SENT like a new
        // message, because it stands for an event that was already there.
        co_return editTo->copyWith(std::move(shown), std::nullopt, messenger::EventStatus::TIMELINE);
    };
    return framed<Event>(RepositoryFrame(std::move(failureText), variants), std::move(work));
}

// Returns without waiting for the work it starts. That work uses this object, so the repository
// has to outlive it.
void MessengerRepository::startFollowUps(QString eventId, QString roomId, bool threadAllowed) {
    // Neither step decides the send: they run on their own, comments first, and fail quietly.
    spawn(
        nullptr,
        [this, eventId, roomId, threadAllowed]() -> QCoro::Task<void> {
            // The result is not looked at: allowThreads runs in its own frame and reports failure
            // in its LoadResult, so a refusal does not keep the read markers from moving.
            if (threadAllowed) {
                auto allowing = allowThreads(true, eventId, roomId);
                co_await std::move(allowing);
            }
            // setRoomReadMarker passes its failures on, unlike allowThreads, so they are caught
            // and logged here.
            try {
                auto marking = setRoomReadMarker(eventId, roomId);
                co_await std::move(marking);
            } catch (const std::exception& e) {
                qCDebug(lcMessengerRepository) << "read marker not moved:" << e.what();
            }
        },
        "MessengerRepository::sendContent");
}

// The request's constructor supplies the transaction id, and the message type picks the branch in
// sendMessage. With "m.button_selected", for instance, the text is sent with no attachments.
QCoro::Task<LoadResult<Event>> MessengerRepository::sendChatBotMessage(QString body, QString messageType,
                                                                       QString roomId) {
    SendMessageRequest request(std::move(body), std::move(roomId));
    request.messageType = std::move(messageType);
    request.errorMessage = QStringLiteral("Не удалось отправить ответ");
    return sendMessage(std::move(request));
}

QCoro::Task<LoadResult<Event>> MessengerRepository::allowThreads(bool allowed, QString eventId,
                                                                 QString roomId) {
    // This id is not part of the request. It only goes back to the caller as the result's extra
    // id.
    const QString txn = messenger::generateUniqueTransactionId();
    auto work = [this, allowed, eventId, roomId](MatrixApiExt& matrix) -> QCoro::Task<Event> {
        auto posting =
            matrix.send({"POST",
                         roomPathOf("v3", roomId, QStringLiteral("/thread_status/") + pathSegment(eventId)),
                         {},
                         boost::json::object{{"thread_allowed", allowed}}});
        const boost::json::value reply = co_await std::move(posting);
        // Started once the POST has succeeded and before the reply is checked, so the notice goes
        // out even when the reply turns out to be unreadable. It holds the provider and not this
        // object, and asks for the client again when it runs; with no client it ends quietly.
        spawn(
            nullptr,
            [provider = m_client, eventId, roomId]() -> QCoro::Task<void> {
                MatrixApiExt* client = provider ? provider() : nullptr;
                if (!client)
                    co_return;
                try {
                    auto notifying = client->sendEventUpdated(eventId, roomId);
                    co_await std::move(notifying);
                } catch (const std::exception& e) {
                    qCDebug(lcMessengerRepository) << "thread status notice not sent:" << e.what();
                }
            },
            "MatrixApiExt::sendEventUpdated");
        if (!reply.is_object())
            throw parseException();
        co_return Event::fromJson(reply.get_object(), roomId);
    };
    // The verb follows the flag: true gives "Не удалось разрешить комментирование", false gives
    // the same text with "запретить".
    return framed<Event>(
        RepositoryFrame(QStringLiteral("Не удалось ") +
                            (allowed ? QStringLiteral("разрешить") : QStringLiteral("запретить")) +
                            QStringLiteral(" комментирование"),
                        FrameVariant::NoCrashReport),
        std::move(work), txn);
}

// The target room is read from the root store before the request starts. Each call takes a new
// transaction id, so saving the same event twice puts two copies into the room.
QCoro::Task<LoadResult<QString>> MessengerRepository::saveEventToFavorites(Event event) {
    const MessengerStateReader* state = m_state ? m_state() : nullptr;
    const QString favorites = state ? state->favoriteRoomId() : QString();
    auto work = [event, favorites](MatrixApiExt& matrix) -> QCoro::Task<QString> {
        auto sending =
            matrix.sendForObject({"PUT",
                                  sendPath(favorites, event.type(), messenger::generateUniqueTransactionId()),
                                  {},
                                  event.content()});
        const boost::json::object reply = co_await std::move(sending);
        // A reply without an id is still a success here, with an empty string as data, whereas
        // sendContentFramed treats it as a failure.
        co_return rj::textAt(reply, "event_id").value_or(QString());
    };
    return framed<QString>(RepositoryFrame(QString(), FrameVariant::NoMatrixBranch), std::move(work));
}

// A comment goes the whole way of a message, only with its own event type. The follow-ups
// therefore run for it as well, with threads allowed by default, and the data is the local copy.
QCoro::Task<LoadResult<Event>> MessengerRepository::sendComment(QString text, QString roomId,
                                                                QString rootEventId) {
    return sendContent(messenger::commentContent(text, rootEventId),
                       QStringLiteral("Не удалось отправить комментарий"), std::move(roomId),
                       QStringLiteral("m.comment"));
}

QCoro::Task<LoadResult<QStringList>> MessengerRepository::forwardMessage(Event event, QStringList roomIds) {
    const qsizetype rooms = roomIds.size();
    auto work = [event, roomIds](MatrixApiExt& matrix) { return matrix.forwardMessage(event, roomIds); };
    auto running = framed<QStringList>(RepositoryFrame(QStringLiteral("Не удалось переслать сообщение"),
                                                       FrameVariant::CaughtTextAndFailureText),
                                       std::move(work));
    LoadResult<QStringList> result = co_await std::move(running);
    // One request covers all rooms, so the number of ids shows whether each room was reached.
    // Three rooms and two ids give a failure, although two rooms may already hold the message;
    // their ids are not returned.
    if (result.isSuccess() && result.data->size() != rooms)
        co_return LoadResult<QStringList>::failure(QStringLiteral("Не смогли отправить во все комнаты"));
    co_return result;
}

QCoro::Task<LoadResult<QStringList>> MessengerRepository::forwardMessages(QList<Event> events,
                                                                          QStringList roomIds) {
    // The sort is stable, so events with the same timestamp keep the order in which the caller
    // gave them.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.originServerTsMs() < b.originServerTsMs();
    });
    bool allSent = true;
    QStringList ids;
    // Each forward is awaited before the next starts, which keeps the messages in order in the
    // target rooms. The ids are grouped by event: two events to three rooms give six ids, the
    // first event's three first.
    for (const Event& event : events) {
        auto forwarding = forwardMessage(event, roomIds);
        const LoadResult<QStringList> forwarded = co_await std::move(forwarding);
        if (!forwarded.isSuccess())
            allSent = false;
        else if (forwarded.data)
            ids << *forwarded.data;
    }
    // Checked only after the loop. If the second of three events fails, the third has still been
    // forwarded, yet the result is a failure without ids. An empty list of events is a success
    // with no ids.
    if (!allSent)
        co_return LoadResult<QStringList>::failure(QStringLiteral("Не удалось переслать все сообщений"));
    co_return LoadResult<QStringList>::success(ids);
}

// Reading.

QCoro::Task<LoadResult<Event>> MessengerRepository::fetchEventById(QString eventId, QString roomId,
                                                                   std::optional<QString> transactionId) {
    auto work = [eventId, roomId](MatrixApiExt& matrix) -> QCoro::Task<Event> {
        auto reading =
            matrix.sendForObject({"GET",
                                  roomPathOf("v3", roomId, QLatin1String("/event/") % pathSegment(eventId)),
                                  {},
                                  std::nullopt});
        boost::json::object reply = co_await std::move(reading);
        // The room named in the reply wins over the one asked for. It has to be read before the
        // next line moves the reply away.
        const QString eventRoomId = rj::textAt(reply, "room_id").value_or(roomId);
        co_return Event::fromMatrixEvent(std::move(reply), eventRoomId);
    };
    // The transaction id is not sent to the server; it only labels the result, whether success or
    // failure.
    return framed<Event>(
        RepositoryFrame(QStringLiteral("Не удалось загрузить эвент"), FrameVariant::FailureTextAndCaughtText),
        std::move(work), std::move(transactionId));
}

QCoro::Task<LoadResult<messenger::MessengerEventContext>>
MessengerRepository::fetchRoomEventsAroundEvent(QString eventId, QString roomId) {
    auto work = [eventId, roomId](MatrixApiExt& matrix) -> QCoro::Task<messenger::MessengerEventContext> {
        // The limit of 80 covers the events before and after the requested one together, not each
        // side.
        auto reading = matrix.sendForObject(
            {"GET",
             roomPathOf("v3", roomId, QStringLiteral("/context/") + pathSegment(eventId)),
             {{QStringLiteral("limit"), QStringLiteral("80")},
              {QStringLiteral("filter"), kHistoryFilterText}},
             std::nullopt});
        const boost::json::object reply = co_await std::move(reading);
        co_return messenger::MessengerEventContext::fromEventContext(reply, roomId);
    };
    return framed<messenger::MessengerEventContext>(
        RepositoryFrame(QStringLiteral("Не удалось загрузить сообщения"),
                        FrameVariant::NoTransportBranch | FrameVariant::FailureTextAndCaughtText),
        std::move(work));
}

QCoro::Task<ListLoadResult<Event>> MessengerRepository::fetchRoomPinnedEvents(QString roomId) {
    auto listing = fetchRoomPinnedEventIds(roomId);
    const LoadResult<QStringList> ids = co_await std::move(listing);
    // Without the list of ids there is nothing to show, so this is a failure. A single event that
    // cannot be read, further down, is not.
    if (!ids.isSuccess() || !ids.data)
        co_return ListLoadResult<Event>::failure(
            QStringLiteral("Не удалось загрузить закрепленные сообщения"));
    // QCoro tasks start when they are created, so filling the vector sets the reads going
    // together. Awaiting them in vector order keeps the order of the ids: for A, B and C with B
    // unreadable, the result is a success holding A and C.
    std::vector<QCoro::Task<LoadResult<Event>>> reads;
    for (const QString& id : *ids.data)
        reads.push_back(fetchEventById(id, roomId));
    QList<Event> events;
    for (auto& pending : reads) {
        auto read = std::move(pending);
        const LoadResult<Event> loaded = co_await std::move(read);
        if (loaded.isSuccess() && loaded.data)
            events << *loaded.data;
    }
    co_return ListLoadResult<Event>::success(events);
}

QCoro::Task<LoadResult<RelationsEventsResponse>>
MessengerRepository::fetchComments(bool backwards, std::optional<QString> from, QString roomId,
                                   QString threadEventId) {
    // Asks for one page of at most 100 comments of the thread; from is the position to continue
    // at, and leaving it out starts a new listing.
    auto work = [backwards, from, roomId, threadEventId](MatrixApiExt& matrix) {
        return matrix.fetchRelations(backwards, QStringLiteral("m.comment"), from, 100, threadEventId,
                                     QStringLiteral("m.thread"), roomId);
    };
    return framed<RelationsEventsResponse>(
        RepositoryFrame(QStringLiteral("Не удалось получить комментарии по треду ") + threadEventId,
                        FrameVariant::TransportWithoutRequestId | FrameVariant::MatrixErrorWithoutRequestId),
        std::move(work));
}

QCoro::Task<LoadResult<SearchEventsResponse>>
MessengerRepository::searchEvents(QString searchTerm, std::optional<QStringList> eventTypes,
                                  std::int64_t limit, std::optional<QStringList> roomIds) {
    // Types and rooms enter the filter only when the caller gives them. A list that is given but
    // empty is still sent as an empty array, which is not the same as leaving it out.
    boost::json::object filter{{"limit", limit}};
    if (eventTypes)
        filter["types"] = rj::array(*eventTypes);
    if (roomIds)
        filter["rooms"] = rj::array(*roomIds);
    boost::json::object roomEvents;
    // Asks for one neighbouring event on each side of a match, together with the sender profiles,
    // so a hit can be shown in its context.
    roomEvents["event_context"] =
        boost::json::object{{"before_limit", 1}, {"after_limit", 1}, {"include_profile", true}};
    roomEvents["filter"] = std::move(filter);
    // Orders the matches by time, newest first, instead of by how well they match the term.
    roomEvents["order_by"] = "recent";
    roomEvents["search_term"] = rj::utf8(searchTerm);
    boost::json::object body{
        {"search_categories", boost::json::object{{"room_events", std::move(roomEvents)}}}};
    auto work = [body](MatrixApiExt& matrix) -> QCoro::Task<SearchEventsResponse> {
        auto searching = matrix.sendForObject({"POST", QStringLiteral("_matrix/client/v3/search"), {}, body});
        const boost::json::object reply = co_await std::move(searching);
        co_return SearchEventsResponse::fromSearchReply(reply);
    };
    return framed<SearchEventsResponse>(
        RepositoryFrame(QStringLiteral("Не удалось найти сообщения"),
                        FrameVariant::NoTransportBranch | FrameVariant::CaughtTextAndFailureText),
        std::move(work));
}

QCoro::Task<LoadResult<QList<Event>>>
MessengerRepository::fetchAttachedContent(std::int64_t from, QString roomId, AttachedContentType kind) {
    auto work = [from, roomId, kind](MatrixApiExt& matrix) {
        return matrix.fetchAttachedContent(from, roomId, kind);
    };
    // The frame gets an empty failure text, so a caller that wants its own wording has to add it.
    return framed<QList<Event>>(RepositoryFrame(QString(), FrameVariant::MatrixErrorWithoutRequestId |
                                                               FrameVariant::NoTransportBranch |
                                                               FrameVariant::FailureTextAndCaughtText),
                                std::move(work));
}

QCoro::Task<LoadResult<messenger::MessengerFile>> MessengerRepository::downloadFile(QString mxcUri,
                                                                                    QString name) {
    auto work = [mxcUri, name](MatrixApiExt& matrix) -> QCoro::Task<messenger::MessengerFile> {
        // Refused before any request: a link outside the grammar would take the token elsewhere.
        const std::optional<messenger::MxcLink> link = messenger::parseMxcLink(QUrl(mxcUri));
        if (!link)
            throw std::invalid_argument("not an mxc address: " + mxcUri.toStdString());
        const QString path = QStringLiteral("_matrix/media/r0/download/") + pathSegment(link->serverName) +
                             QLatin1Char('/') + link->mediaId;
        MatrixApiExt::Call call{"GET", path, {}, std::nullopt};
        call.bare = true;
        auto downloading = matrix.sendForBytes(std::move(call));
        const QByteArray bytes = co_await std::move(downloading);
        // The MIME type is fixed and not taken from the reply, so callers must not use it to find
        // out what the file holds.
        co_return messenger::MessengerFile(bytes, QStringLiteral("audio/mpeg"), name);
    };
    return framed<messenger::MessengerFile>(RepositoryFrame(QStringLiteral("Не удалось скачать файл"),
                                                            FrameVariant::TransportWithoutRequestId |
                                                                FrameVariant::MatrixErrorWithoutRequestId |
                                                                FrameVariant::CaughtTextAndFailureText),
                                            std::move(work));
}

// Polls and reactions.

QCoro::Task<LoadResult<QString>> MessengerRepository::sendEvent(RepositoryFrame frame, QString roomId,
                                                                QString eventType,
                                                                boost::json::object content) {
    // The short way to send, used for poll votes and poll ends: a new transaction id, no
    // follow-ups and no local copy. A reply without an id succeeds with an empty string.
    auto work = [roomId, eventType, content](MatrixApiExt& matrix) -> QCoro::Task<QString> {
        auto sending = matrix.sendForObject(
            {"PUT", sendPath(roomId, eventType, messenger::generateUniqueTransactionId()), {}, content});
        const boost::json::object reply = co_await std::move(sending);
        co_return rj::textAt(reply, "event_id").value_or(QString());
    };
    return framed<QString>(std::move(frame), std::move(work));
}

QCoro::Task<LoadResult<Event>> MessengerRepository::sendPoll(bool onBehalfOfChannel,
                                                             messenger::ComposedPoll poll,
                                                             std::optional<Event> replyTo, QString roomId) {
    // Without a given transaction id each call creates a new poll. Threads are allowed, so the
    // same follow-ups run as after a message.
    return sendContentFramed(FrameVariant::NoCrashReport, poll.toJson(),
                             QStringLiteral("Не удалось создать опрос"), std::move(roomId),
                             QStringLiteral("m.poll.start"), std::nullopt, std::move(replyTo),
                             onBehalfOfChannel, true, std::nullopt);
}

QCoro::Task<LoadResult<Event>> MessengerRepository::votePoll(QStringList answerIds, Event poll,
                                                             QString roomId) {
    // The vote points at the poll through an "m.vote" relation and carries its choices under
    // "poll.response", for example {"answers": ["a"]}. fetchPollResult asks for this same event
    // type and relation, so the two have to change together.
    boost::json::object content = messenger::generateRelatedToMap(poll.eventId(), QStringLiteral("m.vote"));
    content["poll.response"] = boost::json::object{{"answers", rj::array(answerIds)}};
    auto voting = sendEvent(
        RepositoryFrame(QStringLiteral("Не удалось проголосовать на опросе"), FrameVariant::NoCrashReport),
        roomId, QStringLiteral("poll.response"), std::move(content));
    const LoadResult<QString> voted = co_await std::move(voting);
    // A failed vote returns its own error, and the poll is not read again.
    if (!voted.isSuccess())
        co_return failureOf<Event>(voted);
    // The updated poll is taken from the server and not worked out here. If this read fails the
    // result is a failure, although the vote has already been accepted.
    auto reading = fetchEventById(poll.eventId(), roomId);
    co_return co_await std::move(reading);
}

QCoro::Task<LoadResult<Event>> MessengerRepository::stopPoll(Event poll, QString roomId) {
    const QString failureText = QStringLiteral("Не удалось остановить голосование");
    // An event of any other type is refused before a request is made.
    if (poll.type() != u"m.poll.start")
        co_return LoadResult<Event>::failure(failureText);
    // The end event uses the same "m.vote" relation as a vote; only its type "poll.end" tells the
    // two apart.
    auto ending = sendEvent(RepositoryFrame(failureText, FrameVariant::NoCrashReport), roomId,
                            QStringLiteral("poll.end"),
                            messenger::generateRelatedToMap(poll.eventId(), QStringLiteral("m.vote")));
    const LoadResult<QString> ended = co_await std::move(ending);
    if (!ended.isSuccess())
        co_return failureOf<Event>(ended);
    auto reading = fetchEventById(poll.eventId(), roomId);
    co_return co_await std::move(reading);
}

QCoro::Task<LoadResult<Event>> MessengerRepository::retractPollVote(QString pollEventId, QString roomId) {
    const QString failureText = QStringLiteral("Не удалось отменить голос по голосованию");
    // The poll is read again first, so the votes to take back come from the server's present state
    // and not from a copy the caller may have held for a while.
    auto work = [this, pollEventId, roomId, failureText](MatrixApiExt&) -> QCoro::Task<LoadResult<Event>> {
        auto reading = fetchEventById(pollEventId, roomId);
        const LoadResult<Event> fetched = co_await std::move(reading);
        if (!fetched.isSuccess() || !fetched.data || fetched.data->type() != u"m.poll.start")
            co_return LoadResult<Event>::failure(failureText);
        const std::optional<messenger::MessagePoll> poll = messenger::readPoll(*fetched.data);
        if (!poll)
            co_return LoadResult<Event>::failure(failureText);
        const QStringList ours = poll->ourIds();
        // The redactions are set going together and then each one is awaited, also after a
        // failure, so the outcome of all of them is known before the poll is returned.
        std::vector<QCoro::Task<LoadResult<QString>>> redactions;
        for (const QString& id : ours)
            redactions.push_back(retractVoteWithId(id, pollEventId, roomId));
        bool all = true;
        for (auto& pending : redactions) {
            auto redaction = std::move(pending);
            const LoadResult<QString> done = co_await std::move(redaction);
            all = all && done.isSuccess();
        }
        // With no votes of ours the loop does not run and this still holds, so the call succeeds.
        // On success the votes are taken out of the event already read, which saves a second read.
        if (all)
            co_return LoadResult<Event>::success(messenger::updatePollAndRetractVotes(*fetched.data));
        // Votes already taken back stay so; the poll as read tells the caller what is left.
        co_return failedWith<Event>(failureText, std::nullopt, fetched.data);
    };
    auto running =
        framed<LoadResult<Event>>(RepositoryFrame(failureText, FrameVariant::NoCrashReport), std::move(work));
    co_return flatten(co_await std::move(running));
}

QCoro::Task<LoadResult<RelationsEventsResponse>> MessengerRepository::fetchPollResult(QString pollEventId,
                                                                                      QString roomId) {
    auto work = [pollEventId, roomId](MatrixApiExt& matrix) {
        // The first argument asks for the newest votes first. A poll with more than 30000 votes is
        // not covered completely, since no further page is requested here.
        return matrix.fetchRelations(true, QStringLiteral("poll.response"), std::nullopt, 30000, pollEventId,
                                     QStringLiteral("m.vote"), roomId);
    };
    return framed<RelationsEventsResponse>(
        RepositoryFrame(QStringLiteral("Не удалось загрузить данные"), FrameVariant::NoCrashReport),
        std::move(work));
}

QCoro::Task<LoadResult<Event>> MessengerRepository::sendReaction(QString eventId, QString key, QString roomId,
                                                                 QString txnId) {
    auto work = [this, eventId, key, roomId, txnId](MatrixApiExt& matrix) -> QCoro::Task<LoadResult<Event>> {
        auto reading = fetchEventById(eventId, roomId);
        const LoadResult<Event> fetched = co_await std::move(reading);
        // A message that cannot be read ends the toggle before anything is changed.
        if (!fetched.isSuccess() || !fetched.data)
            co_return LoadResult<Event>();
        const Event event = *fetched.data;
        const messenger::ReactionGroups groups = event.storedReactions();
        // The plan says which of our reactions to take back and whether to send the key. If ours
        // is A and the key is B, A is revoked and B sent; if the key is A, it is revoked and
        // nothing is sent.
        const messenger::ReactionsContext plan = messenger::ReactionsContext::toggleReactions(groups, key);
        // Revoking comes before sending, and a failure stops here, so the new reaction is not
        // added beside an old one that is still in place. The event as read goes back with the
        // error.
        if (!plan.reactionIdsToRevoke.isEmpty()) {
            auto revoking = removeReactions(plan.reactionIdsToRevoke, eventId, roomId);
            const bool revoked = co_await std::move(revoking);
            if (!revoked)
                co_return failedWith<Event>(
                    QStringLiteral("Не удалось переключить реакцию. При удаление предыдущей вашей реакции(й) "
                                   "произошла ошибка"),
                    std::nullopt, event);
        }
        // Stays empty when the key was only switched off; the local toggle below then gets no
        // reaction id of ours.
        std::optional<QString> ourReactionId;
        if (plan.shouldSendReaction) {
            auto sending = matrix.sendReaction(eventId, key, roomId, txnId);
            ourReactionId = co_await std::move(sending);
            if (!ourReactionId)
                co_return failedWith<Event>(QStringLiteral("Не удалось отправить реакцию на сообщение"),
                                            std::nullopt, event);
        }
        // The groups after the toggle are worked out from those read at the start, so no second
        // read is needed, but reactions others added in the meantime are not in them.
        const messenger::ReactionGroups toggled = messenger::toggleReactions(groups, key, ourReactionId);
        const Event shown = event.copyWith(std::nullopt, toggled);
        // Collects the ids of our own reactions that the helper reports as doubled; groups without
        // one of ours are passed over.
        QStringList doubled;
        for (const auto& group : messenger::fetchPrevDoubledReactions(toggled)) {
            if (group->my)
                doubled << *group->my;
        }
        if (!doubled.isEmpty()) {
            // This cleanup runs in the background after the toggle has succeeded, so its outcome
            // does not change the result. It uses this object, which has to stay alive until it
            // ends.
            spawn(
                nullptr,
                [this, doubled, eventId, roomId]() -> QCoro::Task<void> {
                    auto removing = removeReactions(doubled, eventId, roomId);
                    co_await std::move(removing);
                },
                "MessengerRepository::sendReaction");
        }
        co_return LoadResult<Event>::success(shown);
    };
    auto running = framed<LoadResult<Event>>(
        RepositoryFrame(QStringLiteral("Не удалось отправить реакцию на сообщение")), std::move(work), txnId);
    LoadResult<Event> result = flatten(co_await std::move(running));
    // Set on every path, also for the empty result of an unread message, so the caller can always
    // match the answer to its request.
    result.relatedId = txnId;
    co_return result;
}

} // namespace zanth
