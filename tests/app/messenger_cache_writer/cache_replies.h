#pragma once

// The large sync replies the cache writer stores and the cache test checks: reply n names every
// room "n<n>" and gives each of its events the body "n<n>", so a restore shows whether the rooms
// and events came from one reply, and which.

#include "zanth_messenger/cache/messenger_storage.h"

#include <boost/json/object.hpp>

namespace cache_replies {

using namespace zanth::messenger;

inline constexpr int kRooms = 300;
inline constexpr int kEvents = 10;

inline QString roomIdOf(int i) {
    return QStringLiteral("!r%1:lumo.test").arg(i);
}

inline CachedSyncReply reply(int n) {
    CachedSyncReply out;
    out.nextBatch = QStringLiteral("t%1").arg(n);
    QList<RoomPtr> rooms;
    const std::string body = "n" + std::to_string(n);
    for (int i = 0; i < kRooms; ++i) {
        Room::Init init;
        init.id = roomIdOf(i);
        init.membership = Membership::join;
        init.name = QStringLiteral("n%1").arg(n);
        rooms.append(std::make_shared<Room>(init));
        MessengerSyncEvents batch;
        batch.roomId = init.id;
        for (int e = 0; e < kEvents; ++e) {
            boost::json::object raw{{"type", "m.room.message"},
                                    {"event_id", "$e" + std::to_string(e)},
                                    {"sender", "@a:lumo.test"},
                                    {"origin_server_ts", 1700000000000 + e},
                                    {"content", {{"msgtype", "m.text"}, {"body", body}}}};
            batch.messages.append(Event::fromMatrixEvent(raw, init.id));
        }
        out.batches.append(batch);
    }
    out.rooms = rooms;
    return out;
}

} // namespace cache_replies
