// The sync reply read from its text as its room sections are taken, beside the same reply read as
// one document: the same sections, the same refusals, and a text that breaks off gives the whole
// sections before the break, once each, and says why.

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

// Each section as (kind/room id, its text), in the order handed out.
Taken takeAll(SyncReply& reply) {
    Taken taken;
    SyncRoomSections& sections = reply.roomSections();
    while (auto section = sections.next())
        taken.emplace_back(std::string(section->kind) + "/" + section->roomId.toStdString(),
                           boost::json::serialize(section->body));
    EXPECT_TRUE(sections.atEnd());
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
// several calls when each may take only a moment.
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
    SyncRoomSections& sections = streamed.roomSections();
    Taken taken;
    int waits = 0;
    while (!sections.atEnd()) {
        // A deadline already passed: each call reads one step at most.
        auto section = sections.next(QDeadlineTimer(0));
        if (!section) {
            ++waits;
            continue;
        }
        taken.emplace_back(std::string(section->kind) + "/" + section->roomId.toStdString(),
                           boost::json::serialize(section->body));
    }
    EXPECT_GT(waits, 10) << "the huge section took several calls";
    EXPECT_EQ(asMap(taken), asMap(takeAll(document)));
}

} // namespace
