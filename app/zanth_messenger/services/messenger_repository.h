#pragma once

#include "matrix_api_ext.h"
#include "repository_frame.h"

#include "zanth_common/models/load_result.h"

#include <boost/json/object.hpp>

#include <QCoroTask>
#include <QString>

#include <functional>

namespace zanth {

class MessengerStateReader;

// The one gateway from the messenger's stores to the homeserver. It keeps nothing between calls: each
// operation takes the client registered at that moment and runs inside the repository frame, so no
// failure reaches the caller.
class MessengerRepository {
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

    // Runs work in the frame with the client of this moment; "no client" is a failure of the work.
    template <typename T>
    QCoro::Task<LoadResult<T>> framed(RepositoryFrame frame,
                                      std::function<QCoro::Task<T>(MatrixApiExt&)> work,
                                      std::optional<QString> extraId = {});

private:
    MatrixApiExt& client() const;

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
