#include "messenger_repository.h"

#include "matrix_exception_ext.h"
#include "matrix_paths.h"
#include "messenger_state_reader.h"

#include "zanth_common/utils/async/spawn.h"

#include <QLoggingCategory>
#include <QUuid>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcMessengerRepository, "lumo.messenger.repository")

namespace zanth {

namespace {

QString roomPath(const QString& version, const QString& roomId, const QString& rest) {
    return QStringLiteral("_matrix/client/") + version + QStringLiteral("/rooms/") + pathSegment(roomId) +
           rest;
}

} // namespace

MessengerRepository::MessengerRepository(ClientProvider client, StateProvider state)
    : m_client(std::move(client)), m_state(std::move(state)) {}

MatrixApiExt& MessengerRepository::client() const {
    MatrixApiExt* current = m_client ? m_client() : nullptr;
    if (!current)
        throw std::logic_error("MatrixApiExtWrapper is not registered");
    return *current;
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
    auto sending = client().send(
        {"POST",
         roomPath(QStringLiteral("v3"), roomId, QStringLiteral("/read_markers")),
         {},
         boost::json::object{{"m.fully_read", eventId.toStdString()}, {"m.read", eventId.toStdString()}}});
    co_await std::move(sending);
}

QCoro::Task<LoadResult<QString>> MessengerRepository::sendEventContent(boost::json::object content,
                                                                       QString failureText, QString roomId,
                                                                       QString eventType, QString txnId,
                                                                       bool threadAllowed) {
    auto work = [this, content = std::move(content), roomId, eventType, txnId,
                 threadAllowed](MatrixApiExt& matrix) -> QCoro::Task<QString> {
        const QString path = roomPath(QStringLiteral("v3"), roomId,
                                      QStringLiteral("/send/") + pathSegment(eventType) + QLatin1Char('/') +
                                          pathSegment(txnId));
        auto sending = matrix.sendForObject({"PUT", path, {}, content});
        const boost::json::object reply = co_await std::move(sending);
        const boost::json::value* id = reply.if_contains("event_id");
        if (!id || !id->is_string())
            throw std::runtime_error("the send reply has no event_id");
        const QString eventId =
            QString::fromUtf8(id->get_string().data(), static_cast<qsizetype>(id->get_string().size()));
        // Neither follow-up decides the send; they run on their own.
        if (threadAllowed) {
            MatrixApiExt* client = &matrix;
            spawn(
                nullptr,
                [client, roomId, eventId]() -> QCoro::Task<void> {
                    auto posting =
                        client->send({"POST",
                                      roomPath(QStringLiteral("v3"), roomId,
                                               QStringLiteral("/thread_status/") + pathSegment(eventId)),
                                      {},
                                      boost::json::object{{"thread_allowed", true}}});
                    co_await std::move(posting);
                },
                "MessengerRepository::allowThreads");
        }
        spawn(
            nullptr, [this, roomId, eventId]() { return setRoomReadMarker(eventId, roomId); },
            "MessengerRepository::setRoomReadMarker");
        co_return eventId;
    };
    return framed<QString>(RepositoryFrame(std::move(failureText)), std::move(work));
}

} // namespace zanth
