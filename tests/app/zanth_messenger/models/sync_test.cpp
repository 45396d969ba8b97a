#include "app/zanth_common/utils/frozen_time.h"
#include "common/qt_printers.h"
#include "messenger_fakes.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/sync_events.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace zanth::messenger;
using messenger_testing::FakeRoot;
using messenger_testing::fixture;
using messenger_testing::obj;

namespace {

QStringList eventIdsOf(const QList<Event>& events) {
    QStringList ids;
    for (const Event& event : events)
        ids.append(event.eventId());
    return ids;
}

class SyncParsing : public testing_support::FrozenTimeTest {
protected:
    FakeRoot root;
};

// A joined section as the test homeserver's world serves it (own message with its transaction
// id, reactions, a redaction, an edit marker, comments, a vote, pinned state, typing, receipts).
TEST_F(SyncParsing, AJoinedSectionSortsIntoTheBatchLists) {
    const auto section = fixture("joined_section.json");
    const MessengerSyncEvents batch = parseEvents("!world:zanth.test", section, SyncSectionKind::joined);

    EXPECT_EQ(eventIdsOf(batch.stateEvents), (QStringList{"$create", "$join-me", "$join-anna", "$join-boris",
                                                     "$levels", "$rules", "$name", "$creator", "$pin1"}));
    EXPECT_EQ(eventIdsOf(batch.messages), (QStringList{"$m1", "$m2"}));
    EXPECT_EQ(batch.messages.front().transactionId(), QStringLiteral("zanth-test-42-1700000059999000"));
    EXPECT_EQ(eventIdsOf(batch.repliedEvents), QStringList{"$m2"});
    EXPECT_EQ(eventIdsOf(batch.comments), (QStringList{"$c1", "$c2"}));
    EXPECT_EQ(eventIdsOf(batch.redactions), QStringList{"$red1"});
    EXPECT_EQ(batch.editedEventIds, QStringList{"$m1"});
    EXPECT_EQ(batch.pollUpdates, QList<PollUpdateEvent>{PollUpdateEvent{QStringLiteral("$poll1")}});
    EXPECT_EQ(batch.pinnedEventIds, QStringList{"$m1"});
    const QList<ReactionEvent> reactions{
        {"$r1", "$m1", "👍", "@anna:zanth.test", "!world:zanth.test"},
        {"$r2", "$m1", "👍", "@boris:zanth.test", "!world:zanth.test"},
        {"$r3", "$m2", "❤", "@me:zanth.test", "!world:zanth.test"},
    };
    EXPECT_EQ(batch.reactions, reactions);
    ASSERT_EQ(batch.accountData.size(), 1);
    EXPECT_EQ(batch.accountData.front().type, "m.fully_read");

    ASSERT_TRUE(batch.ephemerals);
    EXPECT_EQ(batch.ephemerals->userIds, QStringList{"@anna:zanth.test"});
    EXPECT_EQ(batch.ephemerals->receipts.keys(), (QStringList{"$m1", "$m2"}));
    EXPECT_EQ(batch.ephemerals->receipts.value("$m1")->reads().keys(),
              (QStringList{"@anna:zanth.test", "@boris:zanth.test"}))
        << "two receipt events naming one event give one receipt";

    for (const Event& event : batch.messages + batch.stateEvents)
        EXPECT_EQ(event.roomId(), QStringLiteral("!world:zanth.test"));

    const auto update = RoomUpdate::fromSyncRoomUpdate(section, "!world:zanth.test", SyncSectionKind::joined);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->membership, Membership::join);
    EXPECT_EQ(update->notificationCount, 2);
    EXPECT_EQ(update->highlightCount, 1);
    EXPECT_EQ(update->prevBatch, QStringLiteral("s100_1"));
    EXPECT_EQ(update->summary->joinedMemberCount, 3);
    EXPECT_EQ(update->syncEvents, update->syncEvents);
}

// What each observer of the room heard.
struct Heard {
    std::map<std::string, int> counts;
    std::vector<QPropertyNotifier> notifiers;

    template <typename T> void watch(const char* name, QBindable<T> bindable) {
        counts[name] = 0;
        notifiers.push_back(bindable.addNotifier([this, name] { ++counts[name]; }));
    }
};

void watchRoom(Room& room, Heard& heard) {
    heard.watch("membership", room.bindableMembership());
    heard.watch("name", room.bindableName());
    heard.watch("joinRules", room.bindableJoinRules());
    heard.watch("powerLevels", room.bindablePowerLevels());
    heard.watch("participants", room.bindableParticipants());
    heard.watch("initialEvents", room.bindableInitialEvents());
    heard.watch("typingUsersIds", room.bindableTypingUsersIds());
    heard.watch("readReceipts", room.bindableReadReceipts());
    heard.watch("roomAccountData", room.bindableRoomAccountData());
    heard.watch("pinnedEventIds", room.bindablePinnedEventIds());
    heard.watch("notificationCount", room.bindableNotificationCount());
    heard.watch("roomCreatedEvent", room.bindableRoomCreatedEvent());
    heard.watch("title", room.bindableTitle());
    heard.watch("badge", room.bindableBadge());
    heard.watch("typingText", room.bindableTypingText());
    heard.watch("members", room.bindableMembers());
    heard.watch("lastDisplayedEvent", room.bindableLastDisplayedEvent());
    heard.watch("lastMessageSeenByUsers", room.bindableLastMessageSeenByUsers());
    heard.watch("isRoomCreator", room.bindableIsRoomCreator());
    heard.watch("canEdit", room.bindableCanEdit());
}

TEST_F(SyncParsing, ABatchAppliedTwiceChangesNothingAndEachObserverHearsOnce) {
    const auto section = fixture("joined_section.json");
    const auto update = RoomUpdate::fromSyncRoomUpdate(section, "!world:zanth.test", SyncSectionKind::joined);
    auto room = std::make_shared<Room>(QStringLiteral("!world:zanth.test"));
    root.add(room);
    Heard heard;
    watchRoom(*room, heard);

    room->updateFromRoomUpdate(*update);
    for (const auto& [name, count] : heard.counts)
        EXPECT_EQ(count, 1) << name << " after the first batch";
    const QString afterFirst = room->toString();
    const auto jsonAfterFirst = room->toJson();
    EXPECT_EQ(room->title(), "Проект Альфа");
    EXPECT_EQ(room->badge(), 2);
    EXPECT_EQ(room->typingText(), QStringLiteral("Анна Смирнова печатает..."));
    EXPECT_EQ(eventIdsOf(room->initialEvents()), (QStringList{"$m2", "$m1"}));

    // The sync store applies one section's batch twice, and the next sync may bring it again.
    room->composeSyncEvents(update->syncEvents);
    room->composeSyncEvents(parseEvents("!world:zanth.test", section, SyncSectionKind::joined));
    room->updateFromRoomUpdate(
        *RoomUpdate::fromSyncRoomUpdate(section, "!world:zanth.test", SyncSectionKind::joined));
    for (const auto& [name, count] : heard.counts)
        EXPECT_EQ(count, 1) << name << " after the same batch again";
    EXPECT_EQ(room->toString(), afterFirst);
    EXPECT_EQ(room->toJson(), jsonAfterFirst);
}

TEST_F(SyncParsing, TimelineSplitRules) {
    const auto section = obj(R"({"timeline":{"events":[
        {"type":"m.room.message","event_id":"$sending","unsigned":{"r.message_sending_status":0}},
        {"type":"m.room.message","event_id":"$gone","unsigned":{"redacted_because":{"type":"m.room.redaction"}}},
        {"type":"m.call.hangup","event_id":"$missed","content":{"reason":"invite_timeout"}},
        {"type":"m.call.hangup","event_id":"$ended","content":{"reason":"user_hangup"}},
        {"type":"m.event.updated","event_id":"$blank","content":{"m.relates_to":{"event_id":"  "}}},
        {"type":"m.reaction","event_id":"$unreadable","content":{}},
        {"type":"poll.end","event_id":"$end","content":{}},
        {"type":"m.room.member","event_id":"$member","state_key":"@x:s","content":{"membership":"join"}},
        {"type":"m.room.topic","event_id":"$topic","content":{"pinned":[1]}},
        {"type":"m.room.pinned_events","event_id":"$pinned","content":{"pinned":["$late"]}},
        "not an event", 7,
        {"type":"m.room.encrypted","event_id":"$secret","origin_server_ts":"bad"}
    ]},"state":{"events":[{"type":"m.room.name","event_id":"$state"}]}})");
    auto known = std::make_shared<Room>(QStringLiteral("!r:s"));
    root.add(known);
    const MessengerSyncEvents batch = parseEvents("!r:s", section, SyncSectionKind::joined);
    EXPECT_EQ(eventIdsOf(batch.messages), (QStringList{"$sending", "$missed"}));
    EXPECT_EQ(batch.messages.front().status(), EventStatus::SENDING);
    EXPECT_EQ(eventIdsOf(batch.redactions), QStringList{"$gone"}) << "arrived redacted in a known room";
    EXPECT_TRUE(batch.editedEventIds.isEmpty());
    EXPECT_TRUE(batch.reactions.isEmpty());
    EXPECT_EQ(batch.pollUpdates, QList<PollUpdateEvent>{PollUpdateEvent{}});
    EXPECT_EQ(eventIdsOf(batch.stateEvents), (QStringList{"$state", "$member", "$topic", "$pinned"}))
        << "timeline state after the section's state; unreadable items skipped";
    EXPECT_FALSE(batch.pinnedEventIds) << "the first carrier of \"pinned\" counts, and it holds a number";
}

TEST_F(SyncParsing, SectionKinds) {
    const auto section =
        obj(R"({"timeline":{"events":[{"type":"m.room.message","event_id":"$a"}],"prev_batch":"p"},
        "invite_state":{"events":[{"type":"m.room.name","sender":"@x:s","content":{"name":"Приглашение"}}]},
        "ephemeral":{"events":[{"type":"m.typing","content":{"user_ids":"nobody"}}]}})");
    const auto left = RoomUpdate::fromSyncRoomUpdate(section, "!r:s", SyncSectionKind::left);
    EXPECT_EQ(left->membership, Membership::leave);
    EXPECT_EQ(left->prevBatch, QStringLiteral("p"));
    EXPECT_FALSE(left->syncEvents.ephemerals);
    EXPECT_EQ(eventIdsOf(left->syncEvents.messages), QStringList{"$a"});

    const auto invited = RoomUpdate::fromSyncRoomUpdate(section, "!r:s", SyncSectionKind::invited);
    EXPECT_EQ(invited->membership, Membership::invite);
    EXPECT_FALSE(invited->prevBatch);
    ASSERT_EQ(invited->syncEvents.stateEvents.size(), 1);
    EXPECT_TRUE(invited->syncEvents.messages.isEmpty());
    EXPECT_TRUE(invited->syncEvents.stateEvents.front().eventId().startsWith("zanth-test-"))
        << "a made-up id";
    EXPECT_EQ(invited->syncEvents.stateEvents.front().originServerTs(), zanth::clock::now());

    const auto joined = RoomUpdate::fromSyncRoomUpdate(section, "!r:s", SyncSectionKind::joined);
    EXPECT_EQ(joined->notificationCount, 0);
    ASSERT_TRUE(joined->syncEvents.ephemerals);
    EXPECT_TRUE(joined->syncEvents.ephemerals->userIds.isEmpty());
    EXPECT_EQ(joined->syncEvents.pinnedEventIds, QStringList()) << "an empty list, not none";

    EXPECT_FALSE(RoomUpdate::fromSyncRoomUpdate(section, "!r:s", SyncSectionKind::other));
}

TEST_F(SyncParsing, ReceiptsMergeAndBadTimesGiveTheEpoch) {
    const auto events = obj(R"({"e":[
        {"type":"m.receipt","content":{"$a":{"m.read":{"@u:s":{"ts":10},"@v:s":{"ts":"x"}},"m.read.private":{"@w:s":{"ts":5}}}}},
        {"type":"m.receipt","content":{"$a":{"m.read":{"@u:s":{"ts":20}}},"$b":{"m.read.private":{}}}},
        {"type":"m.receipt","content":"broken"}]})");
    const auto ephemerals = parseEphemerals(&events.at("e").as_array());
    const auto reads = ephemerals.receipts.value("$a")->reads();
    EXPECT_EQ(reads.value("@u:s").toMSecsSinceEpoch(), 20);
    EXPECT_EQ(reads.value("@v:s").toMSecsSinceEpoch(), 0);
    EXPECT_FALSE(reads.contains("@w:s")) << "only m.read";
    EXPECT_TRUE(ephemerals.receipts.value("$b")->reads().isEmpty());
}

TEST_F(SyncParsing, CallHookSeesTheJoinedTimelineOnly) {
    int calls = 0;
    setCallEventsHook([&](const boost::json::array& events) { calls += static_cast<int>(events.size()); });
    const auto section =
        obj(R"({"timeline":{"events":[{"type":"m.call.invite"},{"type":"m.call.candidates"}]}})");
    parseEvents("!r:s", section, SyncSectionKind::joined);
    parseEvents("!r:s", section, SyncSectionKind::left);
    setCallEventsHook({});
    EXPECT_EQ(calls, 2);
}

TEST_F(SyncParsing, CachedBatchAndEventContext) {
    const auto raw = obj(R"({"e":[
        {"type":"m.room.message","event_id":"$a","content":{"m.relates_to":{"m.in_reply_to":{"event_id":"$q"}}}},
        {"type":"m.poll.start","event_id":"$p"},{"type":"m.room.encrypted","event_id":"$e"}]})");
    const QList<Event> events = matrixEventsToEvents(&raw.at("e").as_array(), "!r:s");
    const auto cached = MessengerSyncEvents::fromCached({}, events, QStringList{"$a"}, "!r:s", {});
    EXPECT_EQ(eventIdsOf(cached.messages), QStringList{"$a"});
    EXPECT_EQ(eventIdsOf(cached.repliedEvents), QStringList{"$a"});
    EXPECT_FALSE(cached.ephemerals);

    const auto context = MessengerEventContext::fromEventContext(
        obj(R"({"end":"e1","events_before":[{"event_id":"$b2"},{"event_id":"$b1"}],"events_after":[{"event_id":"$a1"}]})"),
        "!r:s");
    EXPECT_EQ(eventIdsOf(context.mergedEvents()), (QStringList{"$b2", "$b1", "$a1"}));
    EXPECT_EQ(context.end, QStringLiteral("e1"));
}

TEST_F(SyncParsing, LeftRoomsBecomeArchivedRooms) {
    const auto left = obj(R"({"!a:s":{"timeline":{"events":[]}},"!b:s":{},"!bad:s":3})");
    const auto rooms = archivedRoomsFromLeftRoomUpdate(&left);
    ASSERT_EQ(rooms.size(), 2);
    EXPECT_EQ(rooms[0]->id(), "!a:s");
    EXPECT_EQ(rooms[0]->membership(), Membership::leave);
    EXPECT_TRUE(archivedRoomsFromLeftRoomUpdate(nullptr).isEmpty());
}

} // namespace
