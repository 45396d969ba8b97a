// The sync reply read from its text as its room sections are taken, beside the same reply read as
// one document: the same sections, the same refusals, and a text that breaks off gives the whole
// sections before the break, once each, and says why. A huge section comes in parts that make up
// the document's section, one after another, its last part after them.

#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/services/sync_reply.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace zanth;

namespace {

using Taken = std::vector<std::pair<std::string, std::string>>;

std::string_view partKeyOf(std::string_view kind) {
    return kind == "invite" ? "invite_state" : "state";
}

// Each section as (kind/room id, its text), in the order handed out, its parts put back in their
// place: a part holds the section's state events only, each part of a section follows the one
// before it, and the section's last part follows its parts. With a deadline already passed, each
// call reads one step at most.
Taken takeAll(SyncReply& reply, int* parts = nullptr, bool stepByStep = false) {
    Taken taken;
    SyncRoomSections& sections = reply.roomSections();
    std::string partsOf;
    boost::json::array gathered;
    while (!sections.atEnd()) {
        auto section = sections.next(stepByStep ? QDeadlineTimer(0) : QDeadlineTimer(QDeadlineTimer::Forever));
        if (!section) {
            EXPECT_TRUE(stepByStep || sections.atEnd()) << "nothing handed out before the end";
            continue;
        }
        const std::string name = std::string(section->kind) + "/" + section->roomId.toStdString();
        EXPECT_TRUE(partsOf.empty() || partsOf == name) << name << " came amid the parts of " << partsOf;
        const std::string_view key = partKeyOf(section->kind);
        if (section->more) {
            if (parts)
                ++*parts;
            partsOf = name;
            EXPECT_EQ(section->body.size(), 1u) << boost::json::serialize(section->body);
            const boost::json::array* events = nullptr;
            if (const boost::json::value* part = section->body.if_contains(key); part && part->is_object()) {
                const boost::json::value* value = part->get_object().if_contains("events");
                events = value && value->is_array() ? &value->get_array() : nullptr;
            }
            EXPECT_TRUE(events && !events->empty()) << boost::json::serialize(section->body);
            if (events)
                gathered.insert(gathered.end(), events->begin(), events->end());
            continue;
        }
        if (!partsOf.empty()) {
            boost::json::array& events = section->body.at(key).at("events").as_array();
            gathered.insert(gathered.end(), events.begin(), events.end());
            events = std::move(gathered);
            gathered = {};
            partsOf.clear();
        }
        taken.emplace_back(name, boost::json::serialize(section->body));
    }
    EXPECT_TRUE(partsOf.empty()) << "the parts of " << partsOf << " without their last part";
    EXPECT_FALSE(sections.next());
    return taken;
}

std::map<std::string, std::string> asMap(const Taken& taken) {
    return {taken.begin(), taken.end()};
}

QByteArray bytesOf(const std::string& text) {
    return QByteArray(text.data(), qsizetype(text.size()));
}

const std::string kReply = R"({"next_batch": "s_2", "presence": {"events": [{"type": "m.presence",
    "sender": "@a:x", "content": {"presence": "online"}}]},
  "rooms": {"join": {"!a:x": {"timeline": {"events": [{"type": "m.room.message", "event_id": "$1",
      "content": {"body": "при\"вет \u00e9", "n": 1.5, "big": 18446744073709551615, "neg": -3, "ok": true,
      "none": null}}]}}, "!bad:x": "broken", "!b:x": {"state": {"events": []}}},
    "invite": {"!c:x": {"invite_state": {"events": [1, [2, {}]]}}, "!badinvite:x": [1, 2]},
    "leave": {}, "knock": {"!k:x": {}}},
  "account_data": {"events": []}, "to_device": {"events": []}})";

TEST(SyncReplyStream, GivesWhatTheDocumentGives) {
    const std::string replies[] = {
        kReply,
        R"({"next_batch": "s_1"})",
        R"({"next_batch": "s_1", "rooms": {}})",
        // A room id twice in one map, and a map twice: the last counts, as in a document.
        R"({"next_batch": "s_1", "rooms": {"join": {"!a:x": {"v": 1}, "!a:x": {"v": 2}, "!b:x": 3, "!b:x": {"v": 4}}}})",
        R"({"next_batch": "s_1", "rooms": {"join": {"!a:x": {"v": 1}}, "join": {"!c:x": {}}}})",
        R"({"next_batch": "s_1", "rooms": [], "rooms": {"invite": {"!i:x": {}}}})",
        // The maps in another order than a document's walk.
        R"({"next_batch": "s_1", "rooms": {"leave": {"!l:x": {}, "!m:x": {}}, "invite": {"!i:x": {}}, "join": {"!j:x": {}}}})",
    };
    for (const std::string& text : replies) {
        SCOPED_TRACE(text);
        SyncReply document = SyncReply::parse(text);
        SyncReply streamed = SyncReply::stream(bytesOf(text));
        EXPECT_EQ(streamed.nextBatch, document.nextBatch);
        EXPECT_TRUE(streamed.brokenOff.isEmpty());
        EXPECT_EQ(streamed.roomSectionCount(), document.roomSectionCount());
        QStringList badDocument, badStreamed;
        for (const auto& bad : document.badSections)
            badDocument << bad.kind + "/" + bad.roomId;
        for (const auto& bad : streamed.badSections)
            badStreamed << bad.kind + "/" + bad.roomId;
        badDocument.sort();
        badStreamed.sort();
        EXPECT_EQ(badStreamed, badDocument);
        // All but the sections is the document's.
        boost::json::object rest = document.body;
        if (rest.contains("rooms"))
            rest["rooms"] = boost::json::object();
        EXPECT_EQ(boost::json::serialize(streamed.body), boost::json::serialize(rest));
        EXPECT_EQ(streamed.events("presence") != nullptr, document.events("presence") != nullptr);
        const Taken fromDocument = takeAll(document);
        const Taken fromText = takeAll(streamed);
        EXPECT_EQ(asMap(fromText), asMap(fromDocument));
        // Joined rooms first, then invitations, then left rooms, whatever the text's order.
        std::vector<std::string> kindsOfDocument, kindsOfText;
        for (const auto& [name, body] : fromDocument)
            kindsOfDocument.push_back(name.substr(0, name.find('/')));
        for (const auto& [name, body] : fromText)
            kindsOfText.push_back(name.substr(0, name.find('/')));
        EXPECT_EQ(kindsOfText, kindsOfDocument);
    }
}

TEST(SyncReplyStream, RefusesWhatTheDocumentRefuses) {
    const std::string wrong[] = {
        R"([])",
        R"("text")",
        R"({"rooms": {}})",
        R"({"next_batch": ""})",
        R"({"next_batch": 7})",
        R"({"next_batch": "s_x", "rooms": []})",
        R"({"next_batch": "s_x", "rooms": 5})",
        R"({"next_batch": "s_y", "rooms": {"join": []}})",
        R"({"next_batch": "s_y", "rooms": {"leave": "x"}})",
        R"({"next_batch": "s_y", "presence": []})",
        R"({"next_batch": "s_y", "account_data": {"events": {}}})",
        // Not JSON at all, or broken before any whole room section.
        "",
        "<html>Bad gateway</html>",
        R"({"next_batch": "s_1", "rooms": {"join": {"!a:x": {"timeline": )",
    };
    for (const std::string& text : wrong) {
        SCOPED_TRACE(text);
        std::string documentError, streamError;
        try {
            SyncReply::parse(text);
        } catch (const SyncReplyError& e) {
            documentError = e.what();
        }
        try {
            SyncReply::stream(bytesOf(text));
        } catch (const SyncReplyError& e) {
            streamError = e.what();
        }
        EXPECT_FALSE(documentError.empty());
        EXPECT_EQ(streamError, documentError);
    }
}

// Every cut of a reply: the whole sections before the cut, in order, each once, and why it broke.
TEST(SyncReplyStream, ATextCutAnywhereGivesTheWholeSectionsBeforeTheCut) {
    SyncReply whole = SyncReply::stream(bytesOf(kReply));
    const Taken all = takeAll(whole);
    ASSERT_EQ(all.size(), 3u);
    std::size_t before = 0;
    for (std::size_t cut = 0; cut < kReply.size(); ++cut) {
        SCOPED_TRACE(cut);
        Taken taken;
        try {
            SyncReply broken = SyncReply::stream(bytesOf(kReply.substr(0, cut)));
            EXPECT_TRUE(broken.nextBatch.isEmpty()) << "a broken reply has no token";
            EXPECT_TRUE(broken.brokenOff.startsWith("the reply is not JSON: ")) << broken.brokenOff.toStdString();
            taken = takeAll(broken);
            EXPECT_EQ(qsizetype(taken.size()), broken.roomSectionCount());
            EXPECT_FALSE(taken.empty());
        } catch (const SyncReplyError&) {
            // Refused as a whole only while no section is whole.
        }
        ASSERT_LE(taken.size(), all.size());
        EXPECT_EQ(taken, Taken(all.begin(), all.begin() + std::ptrdiff_t(taken.size())));
        EXPECT_GE(taken.size(), before) << "a longer text never gives fewer";
        before = taken.size();
    }
    EXPECT_EQ(before, all.size()) << "the cut inside the rest still gives every section";

    // Something after the reply's end spoils it the same way.
    SyncReply trailing = SyncReply::stream(bytesOf(kReply + " {}"));
    EXPECT_EQ(trailing.brokenOff.toStdString(), "the reply is not JSON: " +
                                                     boost::system::error_code(boost::json::error::extra_data).message());
    EXPECT_EQ(takeAll(trailing), all);
}

// A reply of many megabytes, its parts read one after another, and a single huge section read over
// several calls when each may take only a moment, and handed out in parts.
TEST(SyncReplyStream, ABigReplyAndAHugeSection) {
    std::string text = R"({"next_batch": "s_big", "rooms": {"join": {)";
    const int rooms = 3000;
    for (int r = 0; r < rooms; ++r) {
        if (r)
            text += ',';
        text += "\"!r" + std::to_string(r) + R"(:x": {"timeline": {"events": [{"type": "m.room.message", "content": {"body": ")" +
                std::string(1000, char('a' + r % 26)) + R"("}}]}})";
    }
    text += R"(}, "leave": {"!huge:x": {"state": {"events": [)";
    for (int e = 0; e < 40000; ++e)
        text += std::string(e ? "," : "") + R"({"type": "m.room.member", "state_key": "@u)" + std::to_string(e) + R"(:x"})";
    text += "]}}}}}";
    ASSERT_GT(text.size(), 4u * 1024 * 1024);
    SyncReply document = SyncReply::parse(text);
    SyncReply streamed = SyncReply::stream(bytesOf(text));
    EXPECT_EQ(streamed.roomSectionCount(), rooms + 1);
    int parts = 0;
    const Taken taken = takeAll(streamed, &parts, true);
    // 40,000 events of about 40 bytes: parts of as many events as a part holds.
    EXPECT_EQ(parts, 40000 / int(SyncSectionParts{}.events));
    EXPECT_EQ(asMap(taken), asMap(takeAll(document)));
}

// The sections the check found cut in parts as their events come: put together they are the
// document's sections, whatever else the section holds, wherever its events stand in it and
// whatever they are; a section whose state events are not one list under one key comes whole.
TEST(SyncReplyStream, AHugeSectionsPartsMakeUpTheDocumentsSection) {
    const auto events = [](int count, const std::string& extra = {}) {
        std::string out = "[";
        for (int e = 0; e < count; ++e)
            out += std::string(e ? "," : "") + R"({"type": "m.room.name", "state_key": "", "content": {"name": "n)" +
                   std::to_string(e) + extra + R"(", "list": [1, [2.5, null], {"deep": true}]}})";
        return out + "]";
    };
    const std::string tail = R"(, "timeline": {"limited": true, "prev_batch": "p", "events": [{"type": "m.room.message"}]},
        "unread_notifications": {"notification_count": 2}, "summary": {"m.joined_member_count": 5})";
    struct Case {
        const char* name;
        std::string text;
        int parts;
    };
    const Case cases[] = {
        {"state first", R"({"next_batch": "s", "rooms": {"join": {"!a:x": {"state": {"events": )" + events(7) + "}" +
                            tail + "}}}}",
         3},
        {"state after the timeline", R"({"next_batch": "s", "rooms": {"join": {"!a:x": {"ephemeral": {"events": []})" +
                                         tail + R"(, "state": {"other": 1, "events": )" + events(6) + "}}}}}",
         3},
        {"an invitation and a left room", R"({"next_batch": "s", "rooms": {"invite": {"!i:x": {"invite_state": {"events": )" +
                                               events(5) + R"(}}}, "leave": {"!l:x": {"state": {"events": )" + events(2) +
                                               R"(}}, "!m:x": {"state": {"events": )" + events(1) + "}}}}}",
         3},
        {"events that are not objects", R"({"next_batch": "s", "rooms": {"join": {"!a:x": {"state": {"events": [1, "text", null, [], {}, 2.5, true]}}}}})",
         3},
        {"the section that follows", R"({"next_batch": "s", "rooms": {"join": {"!a:x": {"state": {"events": )" + events(4) +
                                          R"(}}, "!b:x": {"state": {"events": )" + events(5) + "}}}}}",
         4},
        // The left room's map comes first: its parts wait for the joined rooms, then come in order.
        {"a map that waits", R"({"next_batch": "s", "rooms": {"leave": {"!l:x": {"state": {"events": )" + events(5) +
                                  R"(}}}, "join": {"!a:x": {"state": {"events": )" + events(3) + "}}}}}",
         3},
        // As in a document, a key given twice counts as its last: such a section comes whole.
        {"the state twice", R"({"next_batch": "s", "rooms": {"join": {"!a:x": {"state": {"events": )" + events(5) +
                                 R"(}, "state": {"events": )" + events(1) + "}}}}}",
         0},
        {"the events twice", R"({"next_batch": "s", "rooms": {"join": {"!a:x": {"state": {"events": )" + events(5) +
                                  R"(, "events": []}}}}})",
         0},
        {"the events no list", R"({"next_batch": "s", "rooms": {"join": {"!a:x": {"state": {"events": {"a": 1}}}}}})", 0},
        {"the room twice", R"({"next_batch": "s", "rooms": {"join": {"!a:x": {"state": {"events": )" + events(9) +
                                R"(}}, "!a:x": {"state": {"events": )" + events(4) + "}}}}}",
         2},
        // A part as big as the whole: the last part holds no state events.
        {"just a part", R"({"next_batch": "s", "rooms": {"join": {"!a:x": {"state": {"events": )" + events(2) + "}}}}}",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyncReply document = SyncReply::parse(c.text);
        SyncReply streamed = SyncReply::stream(bytesOf(c.text), {2, 1 << 20});
        EXPECT_EQ(streamed.roomSectionCount(), document.roomSectionCount());
        int parts = 0;
        const Taken fromText = takeAll(streamed, &parts);
        EXPECT_EQ(parts, c.parts);
        EXPECT_EQ(fromText, takeAll(document));
    }

    // A part also ends at its size in text, whatever the number of its events: about a kilobyte
    // an event, three to a part of 2,500 bytes; an event longer than a part is a part alone.
    const std::pair<std::string, int> sized[] = {
        {R"({"next_batch": "s", "rooms": {"join": {"!a:x": {"state": {"events": )" + events(20, std::string(1000, 'z')) +
             "}}}}}",
         6},
        {R"({"next_batch": "s", "rooms": {"join": {"!a:x": {"state": {"events": [{"content": {"body": ")" +
             std::string(3000, 'x') + R"("}}, {"content": {"body": ")" + std::string(3000, 'y') +
             R"("}}, {"type": "m.room.topic"}]}}}}})",
         2},
    };
    for (const auto& [text, expected] : sized) {
        SyncReply document = SyncReply::parse(text);
        SyncReply streamed = SyncReply::stream(bytesOf(text), {1000, 2500});
        int parts = 0;
        EXPECT_EQ(takeAll(streamed, &parts), takeAll(document));
        EXPECT_EQ(parts, expected);
    }
}

// A reply cut anywhere, its sections cut in parts of two events: whole sections only, each once;
// none of a section the text breaks inside, not even the parts before the break.
TEST(SyncReplyStream, ATextCutAnywhereGivesNoPartOfTheSectionItBreaksIn) {
    std::string text = R"({"next_batch": "s_1", "rooms": {"join": {"!a:x": {"state": {"events": [)";
    for (int e = 0; e < 5; ++e)
        text += std::string(e ? "," : "") + R"({"type": "m.room.name", "state_key": "", "content": {"name": "a)" +
                std::to_string(e) + R"("}})";
    text += R"(]}, "timeline": {"events": []}}, "!b:x": {"state": {"events": [{"type": "x"}, {"type": "y"}, {"type": "z"}]}}}}})";
    SyncReply whole = SyncReply::stream(bytesOf(text), {2, 1 << 20});
    int wholeParts = 0;
    const Taken all = takeAll(whole, &wholeParts);
    ASSERT_EQ(all.size(), 2u);
    ASSERT_EQ(wholeParts, 3);
    const std::size_t firstEnds = text.find(R"(, "!b:x")");
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        SCOPED_TRACE(cut);
        Taken taken;
        int parts = 0;
        try {
            SyncReply broken = SyncReply::stream(bytesOf(text.substr(0, cut)), {2, 1 << 20});
            taken = takeAll(broken, &parts);
            EXPECT_EQ(qsizetype(taken.size()), broken.roomSectionCount());
        } catch (const SyncReplyError&) {
        }
        // The second section's brace is the fourth from the end.
        const std::size_t expected = cut < firstEnds ? 0 : cut < text.size() - 3 ? 1 : 2;
        EXPECT_EQ(taken, Taken(all.begin(), all.begin() + std::ptrdiff_t(expected)));
        EXPECT_EQ(parts, expected == 0 ? 0 : expected == 1 ? 2 : 3);
    }
}

// A member's content nests as deep as they like. The reply is read in either form: the event 40
// levels deep whole, one a hundred thousand levels deep with its deep part as null, and the room's
// other events and the other room beside them; each event reads as a message.
TEST(SyncReplyDepth, ADeeplyNestedEventIsReadWithTheRestOfTheReply) {
    using namespace zanth::messenger;
    const auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + "\"дно\"" + std::string(depth, ']');
    };
    const auto message = [](std::string_view id, std::string_view body, const std::string& extra) {
        return R"({"type": "m.room.message", "event_id": ")" + std::string(id) +
               R"(", "sender": "@anna:x", "origin_server_ts": 5, "content": {"msgtype": "m.text", "body": ")" +
               std::string(body) + "\"" + extra + "}}";
    };
    const std::string deep40 = nested(40);
    const std::string text = R"({"next_batch": "s_deep", "rooms": {"join": {"!a:x": {"timeline": {"events": [)" +
                             message("$40", "глубокое", R"(, "x": )" + deep40) + "," +
                             message("$far", "глубже", R"(, "x": )" + nested(100'000)) + "," +
                             message("$after", "после", "") + R"(]}}, "!b:x": {"timeline": {"events": [)" +
                             message("$other", "в другой", "") + "]}}}}}";
    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "document");
        SyncReply reply = streamed ? SyncReply::stream(bytesOf(text)) : SyncReply::parse(text);
        EXPECT_EQ(reply.nextBatch, "s_deep");
        EXPECT_TRUE(reply.brokenOff.isEmpty());
        std::map<QString, QStringList> bodies;
        SyncRoomSections& sections = reply.roomSections();
        while (auto section = sections.next()) {
            const boost::json::array& events = section->body.at("timeline").at("events").as_array();
            if (section->roomId == "!a:x") {
                ASSERT_EQ(events.size(), 3u);
                EXPECT_EQ(boost::json::serialize(events[0].at("content").at("x")),
                          boost::json::serialize(boost::json::parse(deep40, {}, [] {
                              boost::json::parse_options options;
                              options.max_depth = 64;
                              return options;
                          }())));
                EXPECT_TRUE(events[1].at("content").at("x").is_array());
            }
            const MessengerSyncEvents batch = parseEvents(section->roomId, section->body,
                                                                     SyncSectionKind::joined);
            for (const Event& event : batch.messages)
                bodies[section->roomId] << event.body();
        }
        EXPECT_EQ(bodies["!a:x"], QStringList({"глубокое", "глубже", "после"}));
        EXPECT_EQ(bodies["!b:x"], QStringList({"в другой"}));
    }
}

} // namespace
