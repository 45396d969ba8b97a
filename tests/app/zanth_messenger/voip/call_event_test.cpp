// The call event format: the contents the signalling writes, key by key and in order, and how a
// received content is read.
#include "zanth_messenger/models/voip/call_contents.h"
#include "zanth_messenger/models/voip/call_event.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

namespace {

using namespace zanth::messenger::voip;
namespace bj = boost::json;

// Compared as text: equal JSON with the same key order.
std::string callJsonText(const bj::object& o) {
    // Boost.JSON objects keep the order of insertion, but their operator== ignores it. Comparing
    // values would therefore miss a key written in the wrong place.
    return bj::serialize(o);
}
// Parsing and writing again drops the whitespace of the literal, so the expected JSON can be laid
// out over several lines. A malformed literal throws and fails the test.
std::string callJsonText(std::string_view json) {
    return bj::serialize(bj::parse(json));
}

// One stream, "s1", with sound on and video muted: the flags are given as audio first, then video.
SDPStreamMetadata callMicOnly() {
    SDPStreamMetadata metadata;
    metadata.streams.emplace_back("s1", SDPStreamPurpose{kUserMediaPurpose, false, true});
    return metadata;
}

// The shared head is call_id, room_id, party_id and version, the last written as the string "1"
// and not as a number. The keys of each kind follow it.
TEST(CallContents, EachKindBeginsWithTheCallHeadAndKeepsItsKeyOrder) {
    const QString room = "!r:lumo.test";
    const CallCapabilities caps;
    // The arguments are not in the order of the keys: the name is passed before the caller's id
    // but written after it. The lifetime of 30000 and the type "offer" are not passed at all; the
    // builder supplies them.
    EXPECT_EQ(callJsonText(contents::invite(room, "cid1", "DESKTOP-1", QString("Иван Петров"), "@ivan:lumo.test", "Lumo",
                                       QString("@pavel:lumo.test"), "v=0", caps, callMicOnly())),
              callJsonText(R"({"call_id": "cid1", "room_id": "!r:lumo.test", "party_id": "DESKTOP-1", "version": "1",
                          "lifetime": 30000, "offer": {"sdp": "v=0", "type": "offer"},
                          "caller_id": "@ivan:lumo.test", "caller_name": "Иван Петров", "app_name": "Lumo",
                          "invitee_id": "@pavel:lumo.test",
                          "capabilities": {"m.call.transferee": false, "m.call.dtmf": false},
                          "org.matrix.msc3077.sdp_stream_metadata":
                              {"s1": {"purpose": "m.usermedia", "audio_muted": false, "video_muted": true}}})"));
    // A caller without a display name is sent as null; no invitee, no key.
    EXPECT_EQ(callJsonText(contents::invite(room, "cid1", "P", std::nullopt, "@i:t", "Lumo", std::nullopt, "v=0", caps, {})),
              callJsonText(R"({"call_id": "cid1", "room_id": "!r:lumo.test", "party_id": "P", "version": "1",
                          "lifetime": 30000, "offer": {"sdp": "v=0", "type": "offer"}, "caller_id": "@i:t",
                          "caller_name": null, "app_name": "Lumo",
                          "capabilities": {"m.call.transferee": false, "m.call.dtmf": false},
                          "org.matrix.msc3077.sdp_stream_metadata": {}})"));
    // Unlike the invite, an answer is given its type by the caller and carries no lifetime.
    EXPECT_EQ(callJsonText(contents::answer(room, "c", "P", "v=1", "answer", caps, callMicOnly())),
              callJsonText(R"({"call_id": "c", "room_id": "!r:lumo.test", "party_id": "P", "version": "1",
                          "answer": {"sdp": "v=1", "type": "answer"},
                          "capabilities": {"m.call.transferee": false, "m.call.dtmf": false},
                          "org.matrix.msc3077.sdp_stream_metadata":
                              {"s1": {"purpose": "m.usermedia", "audio_muted": false, "video_muted": true}}})"));
    // The two ways of naming the media line keep their own JSON types: sdpMid is a string,
    // sdpMLineIndex a number.
    EXPECT_EQ(callJsonText(contents::candidates(room, "c", "P", {IceCandidate{QString("candidate:1"), QString("0"), 0}})),
              callJsonText(R"({"call_id": "c", "room_id": "!r:lumo.test", "party_id": "P", "version": "1",
                          "candidates": [{"candidate": "candidate:1", "sdpMid": "0", "sdpMLineIndex": 0}]})"));
    // The duration is passed in milliseconds and written in whole seconds, cut and not rounded:
    // 59900 gives 59, not 60.
    EXPECT_EQ(callJsonText(contents::hangup(room, "c", "P", std::chrono::milliseconds(59900), "user_hangup")),
              callJsonText(R"({"call_id": "c", "room_id": "!r:lumo.test", "party_id": "P", "version": "1",
                          "duration": 59, "reason": "user_hangup"})"));
    // A missing reason leaves the key out, whereas a missing caller name in the invite is written
    // as null. A receiver can tell the two apart, so the difference has to be kept.
    EXPECT_EQ(callJsonText(contents::reject(room, "c", "P", std::nullopt)),
              callJsonText(R"({"call_id": "c", "room_id": "!r:lumo.test", "party_id": "P", "version": "1"})"));
    EXPECT_EQ(callJsonText(contents::reject(room, "c", "P", QString("user_busy"))),
              callJsonText(R"({"call_id": "c", "room_id": "!r:lumo.test", "party_id": "P", "version": "1",
                          "reason": "user_busy"})"));
    // The lifetime is written here too, though hangup and reject go without it.
    EXPECT_EQ(callJsonText(contents::selectAnswer(room, "c", "P", "Q")),
              callJsonText(R"({"call_id": "c", "room_id": "!r:lumo.test", "party_id": "P", "version": "1",
                          "lifetime": 30000, "selected_party_id": "Q"})"));
    // Absent optionals leave no key behind. That differs from metadata that is present but empty,
    // which is written as {} in the invite and in the next case.
    EXPECT_EQ(callJsonText(contents::negotiate(room, "c", "P", "v=2", "offer", std::nullopt, std::nullopt)),
              callJsonText(R"({"call_id": "c", "room_id": "!r:lumo.test", "party_id": "P", "version": "1",
                          "lifetime": 30000, "description": {"sdp": "v=2", "type": "offer"}})"));
    EXPECT_EQ(callJsonText(contents::streamMetadataChanged(room, "c", "P", {})),
              callJsonText(R"({"call_id": "c", "room_id": "!r:lumo.test", "party_id": "P", "version": "1",
                          "org.matrix.msc3077.sdp_stream_metadata": {}})"));
}

TEST(CallEventReading, ReadsMissingPartsAsTheirDefaults) {
    // The event has no room_id of its own and its content has no call_id, so both fallbacks are
    // exercised at once.
    const auto event = CallEvent::fromMatrixEvent(bj::parse(R"({
        "type": "m.call.invite", "sender": "@pavel:lumo.test", "event_id": "$1", "origin_server_ts": 1000,
        "content": {"room_id": "!from-content:lumo.test", "lifetime": 5000,
                    "org.matrix.msc3077.sdp_stream_metadata": {"s": {"purpose": "m.usermedia"}},
                    "asserted_identity": {"id": 7, "display_name": "Павел"}}})").as_object());
    // The checks below dereference the result, so the test has to stop here if nothing was read.
    ASSERT_TRUE(event);
    // A missing call_id reads as an empty string and does not make the event unreadable.
    EXPECT_EQ(event->content.callId, "");
    EXPECT_EQ(event->roomId, "!from-content:lumo.test");
    EXPECT_EQ(event->content.lifetime, 5000);
    const SDPStreamPurpose* purpose = event->content.sdpStreamMetadata->find("s");
    ASSERT_TRUE(purpose);
    // The stream names only its purpose; absent flags mean that neither sound nor video is muted.
    EXPECT_FALSE(purpose->audioMuted);
    EXPECT_FALSE(purpose->videoMuted);
    // The id is the number 7 and not a string. Here that reads as no id, and the display name
    // beside it survives, while a call_id of the wrong type costs the whole event in the test
    // below.
    EXPECT_EQ(event->content.assertedIdentity->id, std::nullopt);
    EXPECT_EQ(event->content.assertedIdentity->displayName, "Павел");
    // The timestamp is taken as milliseconds since the epoch.
    EXPECT_EQ(event->originServerTs.toMSecsSinceEpoch(), 1000);

    // With both rooms given, the event's own room_id wins over the one in its content.
    const auto withRoom = CallEvent::fromMatrixEvent(
        bj::parse(R"({"type": "m.call.hangup", "room_id": "!event:t", "content": {"room_id": "!content:t"}})").as_object());
    EXPECT_EQ(withRoom->roomId, "!event:t");
    // An event of another type yields no call event, even though its shape is fine.
    EXPECT_FALSE(CallEvent::fromMatrixEvent(bj::parse(R"({"type": "m.room.message", "content": {}})").as_object()));
}

// Bad input: each of these is a call event of the wrong shape; the list keeps the events around it.
TEST(CallEventReading, SkipsOnlyTheEventOfTheWrongShape) {
    // 1 << 20 is 1,048,576 characters, used for the large offer after the loop.
    const std::string bigSdp(1 << 20, 'a');
    // Each item has a single value of the wrong JSON type, such as a number for the version, an
    // object for the candidate array or a string for the duration. In the last one the whole
    // content is a string.
    const std::vector<std::string> bad{
        R"({"type": "m.call.invite", "content": {"call_id": "x", "version": 0}})",
        R"({"type": "m.call.candidates", "content": {"call_id": "x", "candidates": {"candidate": "c"}}})",
        R"({"type": "m.call.candidates", "content": {"call_id": "x", "candidates": ["c"]}})",
        R"({"type": "m.call.answer", "content": {"call_id": 5}})",
        R"({"type": "m.call.answer", "content": {"call_id": "x", "answer": "v=0"}})",
        R"({"type": "m.call.hangup", "content": {"call_id": "x", "duration": "59"}})",
        R"({"type": "m.call.invite", "content": {"call_id": "x", "capabilities": {"m.call.dtmf": "no"}}})",
        R"({"type": "m.call.hangup", "content": "text"})",
    };
    for (const std::string& item : bad) {
        // The bad item stands between two good ones, so a reader that gave up at the first error
        // would lose "$after", and one that threw would lose both.
        bj::array events{bj::parse(R"({"type": "m.call.hangup", "event_id": "$before", "content": {"call_id": "a"}})"),
                         bj::parse(item),
                         bj::parse(R"({"type": "m.call.hangup", "event_id": "$after", "content": {"call_id": "b"}})")};
        const QList<CallEvent> read = matrixEventsToCallEvents(events);
        // Stops before the accesses by index, and names the item that was not skipped.
        ASSERT_EQ(read.size(), 2) << item;
        EXPECT_EQ(read.at(0).eventId, "$before");
        EXPECT_EQ(read.at(1).eventId, "$after");
    }
    // A 1 MB offer is read whole.
    bj::object huge = bj::parse(R"({"type": "m.call.invite", "content": {"call_id": "x"}})").as_object();
    // Indexing a Boost.JSON object with a missing key inserts it, so this adds the offer to the
    // parsed content.
    huge["content"].as_object()["offer"] = bj::object{{"sdp", bigSdp}, {"type", "offer"}};
    const QList<CallEvent> read = matrixEventsToCallEvents(bj::array{huge});
    ASSERT_EQ(read.size(), 1);
    // The text is plain ASCII, so the QString has as many UTF-16 units as the std::string has
    // bytes and the two sizes can be compared.
    EXPECT_EQ(read.front().content.offer->sdp->size(), qsizetype(bigSdp.size()));
}

} // namespace
