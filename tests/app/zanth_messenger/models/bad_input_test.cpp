/*
 * Feeds malformed sync data to the messenger's readers and checks that they neither crash nor make
 * up values. One test parses a joined room's section full of wrong types and oversized numbers,
 * applies the resulting update to a room and reads its events; the other builds a single event
 * from broken UTF-8. Both hand their events to readEverything, which tolerates ReadError and
 * nothing else, so a different exception fails the test.
 */
#include "app/zanth_common/utils/frozen_time.h"
#include "common/qt_printers.h"
#include "messenger_fakes.h"
#include "zanth_messenger/models/event_views.h"
#include "zanth_messenger/models/polls.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/models/timeline.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zanth::messenger;
using messenger_testing::FakeRoot;
using messenger_testing::obj;

namespace {

class BadInput : public testing_support::FrozenTimeTest {
protected:
    FakeRoot root;
};

// Every reader and view over an event, as a screen would call them; decoding failures are
// the readers' documented errors.
void readEverything(const Event& event) {
    (void)event.body();
    (void)event.messageType();
    (void)event.copyText();
    (void)event.reactions();
    (void)event.isEditable();
    (void)event.relatesToEventId();
    (void)messageTypeText(event);
    (void)actionMessageText(event);
    // Each reader gets its own try block below, so one that throws does not keep the readers after
    // it from running.
    for (const auto& read : std::initializer_list<std::function<void()>>{
             [&] { (void)event.asPhoto(); }, [&] { (void)event.asAlbum(); }, [&] { (void)event.asMusic(); },
             [&] { (void)event.asVoice(); },
             [&] {
                 // The forward view is optional: its own readers run only when the content could
                 // be read as a forwarded message.
                 if (const auto forward = event.asForward()) {
                     (void)forward->realText();
                     (void)forward->asPhoto();
                     (void)forward->asVoice();
                 }
             },
             [&] { (void)event.asPoll(); }, [&] { (void)event.threadInfo(); },
             [&] { (void)event.asVirtualAssistantMessage(); }}) {
        try {
            read();
        } catch (const zanth::json::ReadError&) {
        }
    }
}

TEST_F(BadInput, KeysOfOtherTypesAndHugeNumbersReadAsAbsent) {
    // 18446744073709551615 is the largest unsigned 64-bit number and does not fit a signed one,
    // and 1e400 is beyond the range of a double. Null, 3 and an event whose type is 42 stand among
    // the list entries, so a bad entry must not stop the whole section from being read.
    const auto section = obj(R"({
      "state": {"events": [{"type": "m.room.power_levels", "content": {"users": {"@a:s": 1e400}}},
                            {"type": "m.room.member", "state_key": 5, "content": {"membership": ["join"]}}, null]},
      "timeline": {"events": [
        {"type": "m.room.message", "event_id": "$big", "origin_server_ts": 18446744073709551615,
         "content": {"msgtype": "m.image", "info": {"w": 1e308, "h": -9223372036854775808, "size": 18446744073709551615}}},
        {"type": "m.room.message", "event_id": "$types", "sender": 7, "origin_server_ts": 1,
         "content": {"body": 3, "extra": {"x": 1}, "m.relates_to": [], "duration": 1e20},
         "unsigned": {"m.relations": "none", "redacted_because": [], "r.message_sending_status": 1e10}},
        {"type": 42, "content": "text"}
      ]},
      "ephemeral": {"events": [{"type": "m.receipt", "content": {"$e": {"m.read": {"@u:s": {"ts": 1e300}}}}},
                               {"type": "m.typing", "content": {"user_ids": [1, "@u:s", null]}}]},
      "account_data": {"events": [{"type": "m.tag", "content": []}, 3]},
      "unread_notifications": {"notification_count": "7"},
      "summary": "not an object"
    })");
    auto room = std::make_shared<Room>(QStringLiteral("!r:s"));
    root.add(room);
    const auto update = RoomUpdate::fromSyncRoomUpdate(section, "!r:s", SyncSectionKind::joined);
    ASSERT_TRUE(update);
    // The count came as the string "7", which is not converted: it reads as zero, as if absent.
    EXPECT_EQ(update->notificationCount, 0);
    EXPECT_FALSE(update->summary);
    // Only the bad entries of a list are dropped: of 1, "@u:s" and null the string stays.
    EXPECT_EQ(update->syncEvents.ephemerals->userIds, QStringList{"@u:s"});
    room->updateFromRoomUpdate(*update);
    for (const Event& event : update->syncEvents.messages + update->syncEvents.stateEvents)
        readEverything(event);
    (void)room->toString();
    EXPECT_EQ(room->powerLevels()->usersLevel(), LevelMap())
        << "a level that is no whole number keeps the defaults";
}

TEST_F(BadInput, InvalidUtf8NeverCrashes) {
    boost::json::object raw;
    raw["type"] = "m.room.message";
    // The lengths are given by hand and count bytes: here "$" and two bytes that never occur in
    // UTF-8 make 3.
    raw["event_id"] = boost::json::string("$\xff\xfe", 3);
    raw["sender"] = boost::json::string("@\xc3(:s", 5);
    boost::json::object content;
    // 17 bytes of type name and the first two bytes of a three-byte character make 19, so the text
    // ends in the middle of a character.
    content["msgtype"] = boost::json::string("m.forward_message\xe2\x82", 19);
    content["body"] = boost::json::string("{\"text\":\"\xf0\x28\x8c\xbc\"}", 15);
    raw["content"] = content;
    const Event event = Event::fromMatrixEvent(raw, QStringLiteral("!r:s"));
    EXPECT_FALSE(event.eventId().isEmpty());
    readEverything(event);
}

} // namespace
