// One room of the messenger's cache as its records read back: the room's own record, its newest
// events, its state and account events and its members, built into the room as the restore builds
// it. The input is an object {"room": {...}, "events": [...], "state": [...], "account": [...],
// "members": [...]}. A record may fail only with the readers' own errors (the restore then drops
// the cache); a room that reads must write a record that reads back to the same record once
// settled, and its events must be readable as they are drawn.
#include "fuzz_round_trip.h"
#include "zanth_common/utils/clock.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/models/user.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

using namespace zanth;
using namespace zanth::messenger;

namespace {

QList<const boost::json::object*> objectsOf(const boost::json::object& record, const char* key) {
    QList<const boost::json::object*> out;
    if (const auto* list = record.if_contains(key); list && list->is_array())
        for (const boost::json::value& item : list->get_array())
            if (item.is_object())
                out.append(&item.get_object());
    return out;
}

void restore(const boost::json::object& record) {
    const auto* roomRecord = record.if_contains("room");
    if (!roomRecord || !roomRecord->is_object())
        return;
    const RoomPtr room = Room::fromJson(roomRecord->get_object());
    if (!room)
        return;
    const QString roomId = room->id();
    QList<Event> events;
    for (const boost::json::object* event : objectsOf(record, "events")) {
        Event read = Event::fromJson(*event, roomId);
        if (const auto* order = event->if_contains("stream_order"); order && order->is_int64())
            read.setStreamOrder(order->get_int64());
        events.append(std::move(read));
    }
    QList<Event> stateEvents;
    for (const boost::json::object* event : objectsOf(record, "state"))
        stateEvents.append(Event::fromJson(*event, roomId));
    QList<AccountDataEvent> accountData;
    for (const boost::json::object* event : objectsOf(record, "account"))
        if (auto read = AccountDataEvent::fromJson(*event))
            accountData.append(std::move(*read));
    room->composeSyncEvents(
        MessengerSyncEvents::fromCached(std::move(accountData), events, std::nullopt, roomId, std::move(stateEvents)));
    QList<User> members;
    for (const boost::json::object* member : objectsOf(record, "members"))
        members.append(Event::fromJson(*member, roomId).asUser());
    if (!members.isEmpty())
        room->handleParticipants(members);
    // What the room list and the chat read of it.
    (void)room->toString();
    (void)room->link();
    for (const Event& event : events) {
        (void)event.body();
        (void)event.messageType();
    }
    fuzz::checkRoundTrip(room->toJson(), [](const boost::json::object& o) {
        const RoomPtr again = Room::fromJson(o);
        if (!again)
            throw std::runtime_error("a written room reads as none");
        return again->toJson();
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "messenger_cache_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static const bool frozen = [] {
        clock::setNow([] { return QDateTime(QDate(2026, 3, 2), QTime(10, 3), Qt::UTC); });
        return true;
    }();
    (void)frozen;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto value = json::parse(bytes);
    if (!value || !value->is_object())
        return 0;
    fuzz::read([&] { restore(value->get_object()); });
    return 0;
}
