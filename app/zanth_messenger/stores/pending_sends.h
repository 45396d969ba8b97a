#pragma once

#include "zanth_messenger/services/messenger_repository.h"

#include <QHash>
#include <QList>
#include <QString>

#include <boost/json/object.hpp>

#include <QCoroTask>

#include <cstdint>
#include <functional>
#include <optional>

namespace zanth::messenger {

class MessengerStorage;

// A message the server has not confirmed, with the time its send started.
struct PendingSend {
    SendMessageRequest request{std::nullopt, QString()};
    std::int64_t startedAtMs = 0;
};

// The sends the server has not confirmed, kept in the cache from the moment they start until the
// server has them or the user cancels them, so that a restart shows them as failed with their
// transaction id, ready for a retry the server counts once. Edits (their text goes back to the
// input) and sends with files (the files are the user's, not the cache's) are not kept.
class PendingSends {
public:
    using StorageProvider = std::function<MessengerStorage*()>;
    explicit PendingSends(StorageProvider storage) : m_storage(std::move(storage)) {}

    static bool keeps(const SendMessageRequest& request);
    static boost::json::object toRecord(const PendingSend& send);
    // None for a record that names no room, transaction id or kind; a reply that does not read
    // is dropped, the message kept.
    static std::optional<PendingSend> fromRecord(const boost::json::object& record);

    void keep(const SendMessageRequest& request, std::int64_t startedAtMs);
    void drop(const QString& roomId, const QString& transactionId);
    // The room's kept sends, oldest first.
    QList<PendingSend> ofRoom(const QString& roomId) const;
    // Reads what the cache keeps, over what this run keeps already.
    QCoro::Task<void> restore();
    void clear() { m_sends.clear(); }

private:
    StorageProvider m_storage;
    QHash<QString, QList<PendingSend>> m_sends;
};

} // namespace zanth::messenger
