#pragma once

#include "zanth_common/utils/async/lifetime.h"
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
// transaction id, ready for a retry the server counts once. An edit keeps the message it edits; a
// send with the user's files keeps where each file is and what it was, never its bytes, which are
// read again for the retry; a recording, which is nowhere else, keeps its bytes in the sealed
// record.
class PendingSends {
public:
    using StorageProvider = std::function<MessengerStorage*()>;
    explicit PendingSends(StorageProvider storage) : m_storage(std::move(storage)) {}

    // False for a request without a room or a transaction id, or with a file that is neither a
    // recording nor read from a place it can be read again from.
    static bool keeps(const SendMessageRequest& request);
    static boost::json::object toRecord(const PendingSend& send);
    // None for a record that names no room, transaction id or kind, whose edited message or one
    // of whose files does not read; a reply that does not read is dropped, the message kept.
    static std::optional<PendingSend> fromRecord(const boost::json::object& record);
    // The request with the bytes of its kept files read again; none when one of them is gone or
    // changed. A request without kept files comes back as it is.
    static QCoro::Task<std::optional<SendMessageRequest>> readKeptFiles(SendMessageRequest request);
    static bool hasKeptFiles(const SendMessageRequest& request);

    void keep(const SendMessageRequest& request, std::int64_t startedAtMs);
    void drop(const QString& roomId, const QString& transactionId);
    // The room's kept sends, oldest first.
    QList<PendingSend> ofRoom(const QString& roomId) const;
    // Reads what the cache keeps, over what this run keeps already. The read ends on its own
    // time: what it brings after a clear or after these sends are gone goes nowhere.
    QCoro::Task<void> restore();
    // Also turns away a read still under way: it belongs to the session that ended.
    void clear() {
        m_sends.clear();
        m_lifetime.restart();
    }

private:
    StorageProvider m_storage;
    QHash<QString, QList<PendingSend>> m_sends;
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
