/*
 * Keeps unconfirmed sends per room in m_sends and passes what keep() and drop() change on to the
 * storage, when the provider gives one. restore() goes the other way: it merges stored records
 * into m_sends and sorts each room by start time. Within a room the transaction id tells one send
 * from another. readKeptFiles() stands apart from that state and only prepares a request for
 * sending again.
 */
#include "pending_sends.h"

#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/models/messenger_file.h"

#include <QLoggingCategory>

#include <QStringList>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcPendingSends)

namespace zanth::messenger {

// All or nothing: the first file that cannot be read ends the whole request with none. Files of
// other types pass through untouched, and the attachments keep their order.
QCoro::Task<std::optional<SendMessageRequest>> PendingSends::readKeptFiles(SendMessageRequest request) {
    QList<std::shared_ptr<const MessengerFile>> files;
    for (const auto& file : request.attachments) {
        const auto* kept = dynamic_cast<const KeptFile*>(file.get());
        if (!kept) {
            files.append(file);
            continue;
        }
        auto reading = KeptFile::read(kept->facts());
        std::optional<std::shared_ptr<const MessengerFile>> read = co_await std::move(reading);
        if (!read) {
            qCWarning(lcPendingSends).noquote()
                << "a file of the send" << request.transactionId << "is gone or changed since it was picked";
            co_return std::nullopt;
        }
        files.append(std::move(*read));
    }
    request.attachments = std::move(files);
    co_return request;
}

// The first call for a transaction id wins: a repeat changes neither the list nor the stored start
// time.
void PendingSends::keep(const SendMessageRequest& request, std::int64_t startedAtMs) {
    if (!keeps(request))
        return;
    QList<PendingSend>& room = m_sends[request.roomId];
    const bool known = std::any_of(room.cbegin(), room.cend(), [&](const PendingSend& s) {
        return s.request.transactionId == request.transactionId;
    });
    if (known)
        return;
    // A newer edit of a message says what the older ones it leaves unconfirmed would.
    if (request.editTo) {
        const QString target = request.editTo->eventId();
        // The ids are collected first because drop() removes from the very list this loop walks.
        QStringList older;
        for (const PendingSend& s : room) {
            if (s.request.editTo && s.request.editTo->eventId() == target)
                older << s.request.transactionId;
        }
        for (const QString& transactionId : older)
            drop(request.roomId, transactionId);
    }
    // Looked up again, since drop() erases a room's entry once its last send goes and `room` would
    // then dangle. With one older edit as the room's only send, the entry is gone here and this
    // line creates a new one.
    QList<PendingSend>& kept = m_sends[request.roomId];
    PendingSend send{request, startedAtMs};
    kept.append(send);
    if (MessengerStorage* storage = m_storage ? m_storage() : nullptr)
        storage->storePendingSend(request.roomId, request.transactionId, startedAtMs, toRecord(send));
}

// An unknown room or transaction id returns before the storage is touched. An emptied room leaves
// no entry behind.
void PendingSends::drop(const QString& roomId, const QString& transactionId) {
    auto it = m_sends.find(roomId);
    if (it == m_sends.end() ||
        it->removeIf([&](const PendingSend& s) { return s.request.transactionId == transactionId; }) == 0)
        return;
    if (it->isEmpty())
        m_sends.erase(it);
    if (MessengerStorage* storage = m_storage ? m_storage() : nullptr)
        storage->storePendingSend(roomId, transactionId, 0, std::nullopt);
}

QList<PendingSend> PendingSends::ofRoom(const QString& roomId) const {
    return m_sends.value(roomId);
}

QCoro::Task<void> PendingSends::restore() {
    MessengerStorage* storage = m_storage ? m_storage() : nullptr;
    if (!storage)
        co_return;
    // Taken before the wait, so that a clear() during the read is noticed afterwards.
    const auto guard = m_lifetime.guard();
    auto reading = storage->restorePendingSends();
    const std::vector<boost::json::object> records = co_await std::move(reading);
    if (!guard.alive())
        co_return;
    for (const boost::json::object& record : records) {
        const std::optional<PendingSend> send = fromRecord(record);
        if (!send) {
            qCWarning(lcPendingSends) << "a kept send names no room, transaction or kind: left out";
            continue;
        }
        QList<PendingSend>& room = m_sends[send->request.roomId];
        // A send kept while the read was under way stays as it is; its stored record is skipped.
        const bool known = std::any_of(room.cbegin(), room.cend(), [&](const PendingSend& s) {
            return s.request.transactionId == send->request.transactionId;
        });
        if (!known)
            room.append(*send);
    }
    // Restored sends were appended behind those of this run, so ofRoom() needs the sort for its
    // order: 500, 200, 300 becomes 200, 300, 500. Equal start times keep their relative order.
    for (QList<PendingSend>& room : m_sends)
        std::stable_sort(room.begin(), room.end(), [](const PendingSend& a, const PendingSend& b) {
            return a.startedAtMs < b.startedAtMs;
        });
}

} // namespace zanth::messenger
