// Sync replies from arbitrary bytes: the reader either refuses the reply as a whole, with its own
// error, or every room section it lets through parses into a room update and a batch. Read by
// sections from the text, the same bytes give what the document gives, its sections cut in parts of
// two events put back together; a text the document refuses gives its whole sections at most, each
// once, without a token.
// A reply that is JSON is never refused as no JSON, whatever its depth.
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/json.h"
#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/services/sync_reply.h"

#include <boost/json/serialize.hpp>
#include <boost/json/stream_parser.hpp>

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

using namespace zanth;
using namespace zanth::messenger;

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Each section by kind and room id, its parts put back in their place; a room handed out twice, a
// part that is not one list of state events, another room amid a section's parts are faults.
std::map<std::string, std::string> sectionsOf(SyncReply& reply) {
    std::map<std::string, std::string> out;
    SyncRoomSections& sections = reply.roomSections();
    std::string partsOf;
    boost::json::array gathered;
    while (!sections.atEnd()) {
        auto section = sections.next(QDeadlineTimer(0));
        if (!section)
            continue;
        const std::string name = std::string(section->kind) + "/" + section->roomId.toStdString();
        if (!partsOf.empty() && partsOf != name)
            fault("another room amid a section's parts");
        const std::string_view key = section->kind == "invite" ? "invite_state" : "state";
        const boost::json::value* part = section->body.if_contains(key);
        const boost::json::value* events =
            part && part->is_object() ? part->get_object().if_contains("events") : nullptr;
        if (section->more) {
            if (section->body.size() != 1 || !events || part->get_object().size() != 1 || !events->is_array() ||
                events->get_array().empty())
                fault("a part that is not a list of state events");
            partsOf = name;
            gathered.insert(gathered.end(), events->get_array().begin(), events->get_array().end());
            continue;
        }
        if (!partsOf.empty()) {
            if (!events || !events->is_array())
                fault("a section's last part without its list of state events");
            boost::json::array& rest = section->body.at(key).at("events").as_array();
            gathered.insert(gathered.end(), rest.begin(), rest.end());
            rest = std::move(gathered);
            gathered = {};
            partsOf.clear();
        }
        if (!out.emplace(name, boost::json::serialize(section->body)).second)
            fault("a room section handed out twice");
    }
    if (!partsOf.empty())
        fault("a section's parts without its last part");
    return out;
}

void compareStreamed(std::string_view text, SyncReply* document) {
    std::optional<SyncReply> streamed;
    try {
        streamed = SyncReply::stream(QByteArray(text.data(), qsizetype(text.size())), {2, 256});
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

// Whether the text is JSON, by the parser itself with no limit of depth (the inputs are short).
bool isJson(std::string_view text) {
    boost::json::parse_options options;
    options.max_depth = text.size() + 1;
    boost::system::error_code error;
    boost::json::stream_parser parser({}, options);
    parser.write(text.data(), text.size(), error);
    if (!error)
        parser.finish(error);
    if (error)
        return false;
    // Taken apart level by level: the value's own destructor recurses once per level.
    std::vector<boost::json::value> rest;
    rest.push_back(parser.release());
    while (!rest.empty()) {
        boost::json::value value = std::move(rest.back());
        rest.pop_back();
        if (auto* array = value.if_array()) {
            for (auto& inner : *array)
                rest.push_back(std::move(inner));
        } else if (auto* object = value.if_object()) {
            for (auto& member : *object)
                rest.push_back(std::move(member.value()));
        }
    }
    return true;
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
    } catch (const SyncReplyError& error) {
        // A text that is JSON is never refused as no JSON, however deep it nests.
        if (std::string_view(error.what()).starts_with("the reply is not JSON") && isJson(text))
            fault("a valid JSON reply refused as no JSON");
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
