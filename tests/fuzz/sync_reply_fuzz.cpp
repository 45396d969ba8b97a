// Sync replies from arbitrary bytes: the reader either refuses the reply as a whole, with its own
// error, or every room section it lets through parses into a room update and a batch. Read by
// sections from the text, the same bytes give what the document gives; a text the document refuses
// gives its whole sections at most, each once, without a token.
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/json.h"
#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/services/sync_reply.h"

#include <boost/json/serialize.hpp>

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

using namespace zanth;
using namespace zanth::messenger;

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Each section by kind and room id; a room handed out twice is a fault.
std::map<std::string, std::string> sectionsOf(SyncReply& reply) {
    std::map<std::string, std::string> out;
    SyncRoomSections& sections = reply.roomSections();
    while (!sections.atEnd()) {
        auto section = sections.next(QDeadlineTimer(0));
        if (!section)
            continue;
        const std::string name = std::string(section->kind) + "/" + section->roomId.toStdString();
        if (!out.emplace(name, boost::json::serialize(section->body)).second)
            fault("a room section handed out twice");
    }
    return out;
}

void compareStreamed(std::string_view text, SyncReply* document) {
    std::optional<SyncReply> streamed;
    try {
        streamed = SyncReply::stream(QByteArray(text.data(), qsizetype(text.size())));
    } catch (const SyncReplyError&) {
        if (document)
            fault("the sections' reader refused a reply the document took");
        return;
    }
    const std::map<std::string, std::string> taken = sectionsOf(*streamed);
    if (qsizetype(taken.size()) != streamed->roomSectionCount())
        fault("a count of room sections that is not what was handed out");
    if (!document) {
        if (streamed->brokenOff.isEmpty() || !streamed->nextBatch.isEmpty() || taken.empty())
            fault("a reply the document refused passed whole");
        return;
    }
    if (!streamed->brokenOff.isEmpty() || streamed->nextBatch != document->nextBatch)
        fault("the sections' reader read another token");
    if (taken != sectionsOf(*document))
        fault("the sections' reader gave other sections than the document");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        clock::setNow([] { return QDateTime(QDate(2026, 3, 2), QTime(10, 3), Qt::UTC); });
        QLoggingCategory::setFilterRules(QStringLiteral("zanth.*=false\nlumo.*=false"));
        return true;
    }();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SyncReply reply;
    try {
        reply = SyncReply::parse(text);
    } catch (const SyncReplyError&) {
        compareStreamed(text, nullptr);
        return 0;
    }
    {
        SyncReply copy = reply;
        compareStreamed(text, &copy);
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
