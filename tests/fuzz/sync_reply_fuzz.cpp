// Sync replies from arbitrary bytes: the reader either refuses the reply as a whole, with its own
// error, or every room section it lets through parses into a room update and a batch.
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/json.h"
#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/services/sync_reply.h"

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace zanth;
using namespace zanth::messenger;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        clock::setNow([] { return QDateTime(QDate(2026, 3, 2), QTime(10, 3), Qt::UTC); });
        QLoggingCategory::setFilterRules(QStringLiteral("zanth.*=false\nlumo.*=false"));
        return true;
    }();
    (void)ready;
    SyncReply reply;
    try {
        reply = SyncReply::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const SyncReplyError&) {
        return 0;
    }
    if (reply.nextBatch.isEmpty()) {
        std::fprintf(stderr, "a reply without next_batch passed\n");
        std::abort();
    }
    (void)reply.events("presence");
    (void)reply.events("account_data");
    const std::pair<const char*, SyncSectionKind> kinds[] = {{"join", SyncSectionKind::joined},
                                                             {"invite", SyncSectionKind::invited},
                                                             {"leave", SyncSectionKind::left}};
    for (const auto& [name, kind] : kinds) {
        const boost::json::object* section = reply.section(name);
        if (!section)
            continue;
        for (const auto& [id, room] : *section) {
            const QString roomId = json::toQString(id);
            // The reader promised objects: get_object() must not throw here.
            const boost::json::object& body = room.get_object();
            const auto update = RoomUpdate::fromSyncRoomUpdate(body, roomId, kind);
            const MessengerSyncEvents batch = parseEvents(roomId, body, kind);
            if (update && update->syncEvents.roomId != roomId)
                std::abort();
            (void)batch;
        }
    }
    return 0;
}
