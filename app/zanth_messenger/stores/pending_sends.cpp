#include "pending_sends.h"

#include "zanth_common/utils/json.h"
#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/utils/matrix_json.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPendingSends, "lumo.messenger.pending")

namespace zanth::messenger {

bool PendingSends::keeps(const SendMessageRequest& request) {
    return !request.editTo && request.attachments.isEmpty() && !request.transactionId.isEmpty() &&
           !request.roomId.isEmpty();
}

boost::json::object PendingSends::toRecord(const PendingSend& send) {
    const SendMessageRequest& r = send.request;
    boost::json::object record{{"room", json::fromQString(r.roomId)},
                               {"txn", json::fromQString(r.transactionId)},
                               {"type", json::fromQString(r.messageType)},
                               {"startedAt", send.startedAtMs},
                               {"onBehalfOfChannel", r.onBehalfOfChannel},
                               {"threadAllowed", r.threadAllowed}};
    if (r.text)
        record["text"] = json::fromQString(*r.text);
    if (r.replyTo)
        record["replyTo"] = r.replyTo->toJson();
    return record;
}

std::optional<PendingSend> PendingSends::fromRecord(const boost::json::object& record) {
    const auto room = mj::string(record, "room");
    const auto txn = mj::string(record, "txn");
    const auto type = mj::string(record, "type");
    if (!room || room->isEmpty() || !txn || txn->isEmpty() || !type || type->isEmpty())
        return std::nullopt;
    PendingSend send;
    send.request = SendMessageRequest(mj::string(record, "text"), *room);
    send.request.transactionId = *txn;
    send.request.messageType = *type;
    send.request.onBehalfOfChannel = mj::boolean(record, "onBehalfOfChannel").value_or(false);
    send.request.threadAllowed = mj::boolean(record, "threadAllowed").value_or(true);
    send.startedAtMs = mj::integer(record, "startedAt").value_or(0);
    if (const auto* reply = mj::object(&record, "replyTo")) {
        try {
            send.request.replyTo = Event::fromJson(*reply);
        } catch (const std::exception& e) {
            qCWarning(lcPendingSends).noquote() << "the reply of the kept send" << *txn << "does not read:" << e.what();
        }
    }
    return send;
}

void PendingSends::keep(const SendMessageRequest& request, std::int64_t startedAtMs) {
    if (!keeps(request))
        return;
    QList<PendingSend>& room = m_sends[request.roomId];
    const bool known = std::any_of(room.cbegin(), room.cend(), [&](const PendingSend& s) {
        return s.request.transactionId == request.transactionId;
    });
    if (known)
        return;
    PendingSend send{request, startedAtMs};
    room.append(send);
    if (MessengerStorage* storage = m_storage ? m_storage() : nullptr)
        storage->storePendingSend(request.roomId, request.transactionId, startedAtMs, toRecord(send));
}

void PendingSends::drop(const QString& roomId, const QString& transactionId) {
    auto it = m_sends.find(roomId);
    if (it == m_sends.end() || it->removeIf([&](const PendingSend& s) { return s.request.transactionId == transactionId; }) == 0)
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
    auto reading = storage->restorePendingSends();
    const std::vector<boost::json::object> records = co_await std::move(reading);
    for (const boost::json::object& record : records) {
        const std::optional<PendingSend> send = fromRecord(record);
        if (!send) {
            qCWarning(lcPendingSends) << "a kept send names no room, transaction or kind: left out";
            continue;
        }
        QList<PendingSend>& room = m_sends[send->request.roomId];
        const bool known = std::any_of(room.cbegin(), room.cend(), [&](const PendingSend& s) {
            return s.request.transactionId == send->request.transactionId;
        });
        if (!known)
            room.append(*send);
    }
    for (QList<PendingSend>& room : m_sends)
        std::stable_sort(room.begin(), room.end(),
                         [](const PendingSend& a, const PendingSend& b) { return a.startedAtMs < b.startedAtMs; });
}

} // namespace zanth::messenger
