/*
 * Checks how the Room model reads and writes JSON, applies state, sync batches, ephemerals and
 * account data, and loads users and participants. Each test runs on a fixture that freezes the
 * clock and registers a fresh root and backend before the body starts. Tests feed a room through
 * its public calls and then compare its getters, or the backend's counters where a request
 * matters. Work that the room queues runs only when the event loop is pumped, so checks on user
 * lookups come after drain().
 */
#include "app/zanth_common/utils/frozen_time.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "messenger_fakes.h"
#include "support/json_compare.h"
#include "zanth_messenger/models/room.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace zanth::messenger;
using messenger_testing::FakeBackend;
using messenger_testing::FakeRoot;
using messenger_testing::Gate;
using messenger_testing::memberEvent;
using messenger_testing::obj;
using messenger_testing::stateEvent;
using testing_support::runSync;

namespace {

// Reduces a list to its ids in order, so one comparison checks order, missing entries and
// duplicates together.
QStringList eventIdsOf(const QList<Event>& events) {
    QStringList ids;
    for (const Event& event : events)
        ids.append(event.eventId());
    return ids;
}

// Builds a message without sender or content. The extra JSON becomes the unsigned data, which is
// where a "redacted_because" key marks the message as redacted.
Event message(const char* id, qint64 ts, EventStatus status = EventStatus::TIMELINE,
              const char* extra = "{}") {
    EventInit init;
    init.type = QStringLiteral("m.room.message");
    init.eventId = QString::fromUtf8(id);
    init.originServerTsMs = ts;
    init.status = status;
    init.roomId = QStringLiteral("!r:s");
    init.unsignedData = obj(extra);
    return Event(std::move(init));
}

class RoomModel : public testing_support::FrozenTimeTest {
protected:
    // Runs what the room queued for the next turns.
    static void drain() {
        // Work done in one pass can queue more, so several passes let a chain of steps finish.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Both members outlive the rooms a test body creates on its stack, so the registrations still
    // stand while those rooms are destroyed.
    FakeRoot root;
    FakeBackend backend;
};

TEST_F(RoomModel, ANewRoomAndItsCacheForm) {
    Room room(QStringLiteral("!r:s"));
    EXPECT_EQ(room.membership(), Membership::knock);
    EXPECT_EQ(room.notificationCount(), 0);
    EXPECT_EQ(room.prevBatch(), QString());
    EXPECT_EQ(room.rules(), QString());
    // The heroes are unset rather than an empty list, which is why the JSON below has no
    // "m.heroes" key.
    EXPECT_EQ(room.summary(), (RoomSummary{std::nullopt, 0, 0}));
    EXPECT_EQ(room.powerLevels()->inviteLevel(), 50);
    EXPECT_TRUE(room.participants().isEmpty());
    EXPECT_TRUE(testsupport::jsonEquals(R"({"id":"!r:s","membership":"knock","highlight_count":0,
        "notification_count":0,"prev_batch":"","summary":{"m.joined_member_count":0,"m.invited_member_count":0},
        "newest_sort_order":0,"oldest_sort_order":0,"non_auditable":false})",
                                        boost::json::serialize(room.toJson())));

    // Reading is lenient here: the text "4" becomes the number 4, and a name that is a number is
    // dropped without failing the read. The empty summary object is enough to pass.
    const auto read = Room::fromJson(obj(R"({"id":"!r:s","summary":{},"notification_count":"4","name":7})"));
    EXPECT_EQ(read->membership(), Membership::join) << "not the constructor's knock";
    EXPECT_EQ(read->notificationCount(), 4);
    EXPECT_FALSE(read->name());

    Room named(Room::Init{"!n:s", QStringLiteral("mxc://s/a"), 1, Membership::join, QStringLiteral("Имя"),
                          true, 2, QStringLiteral("p1"), RoomSummary{QStringList{"@a:s"}, 2, 1},
                          QStringLiteral("Тема")});
    // Round trip through toJson() and fromJson(): the avatar is the one checked field that does
    // not survive.
    const auto back = Room::fromJson(named.toJson());
    EXPECT_EQ(back->name(), QStringLiteral("Имя"));
    EXPECT_EQ(back->topic(), QStringLiteral("Тема"));
    EXPECT_FALSE(back->avatar()) << "the avatar comes back with its state event";
    EXPECT_EQ(back->summary(), named.summary());
    EXPECT_TRUE(back->nonAuditable());
}

TEST_F(RoomModel, ASummaryThatIsNoObjectFailsTheRead) {
    // In turn: no summary, an array, heroes that are text, and a count that is text. The last one
    // shows that summary counts are strict, although notification_count accepts digits as text.
    for (const char* bad :
         {R"({"id":"!r:s"})", R"({"id":"!r:s","summary":[]})", R"({"id":"!r:s","summary":{"m.heroes":"a"}})",
          R"({"id":"!r:s","summary":{"m.joined_member_count":"3"}})"}) {
        EXPECT_THROW(Room::fromJson(obj(bad)), zanth::json::ReadError) << bad;
    }
}

TEST_F(RoomModel, PublicDirectoryEntries) {
    EXPECT_EQ(Room::fromPublicRoomChunk(obj(R"({"room_id":"!p:s","join_rule":"invite"})"))->joinRules(),
              JoinRules::invite);
    // A directory entry with the "restricted" rule reads as public, as does one with no rule at
    // all further down. The same rule in a state event leaves the room's join rule unset instead.
    EXPECT_EQ(Room::fromPublicRoomChunk(obj(R"({"room_id":"!p:s","join_rule":"restricted"})"))->joinRules(),
              JoinRules::public_);
    const auto room =
        Room::fromPublicRoomChunk(obj(R"({"room_id":"!p:s","name":"Новости","avatar_url":"mxc://s/n"})"));
    EXPECT_EQ(room->joinRules(), JoinRules::public_);
    EXPECT_EQ(room->avatar(), QStringLiteral("mxc://s/n"));
    // A directory entry stays at knock, whereas a room read by fromJson() without a membership
    // becomes join.
    EXPECT_EQ(room->membership(), Membership::knock);
}

TEST_F(RoomModel, StateEventsTable) {
    Room room(QStringLiteral("!r:s"));
    // Values set beforehand let the checks tell a field that was kept from one that was cleared.
    room.setName(QStringLiteral("Старое"));
    room.setTopic(QStringLiteral("Тема"));
    room.setJoinRules(JoinRules::invite);
    room.parseStateEvents({
        stateEvent("!r:s", "m.room.name", {}),
        stateEvent("!r:s", "m.room.topic", {}),
        stateEvent("!r:s", "m.room.room_rules", obj(R"({"room_rules":5})")),
        stateEvent("!r:s", "m.room.join_rules", obj(R"({"join_rule":""})")),
        stateEvent("!r:s", "m.room.guest_access", {}),
        stateEvent("!r:s", "m.room.avatar", obj(R"({"url":"mxc://s/x"})")),
        stateEvent("!r:s", "m.room.pinned_events", obj(R"({"pinned":["$a","$b"]})")),
        stateEvent("!r:s", "m.room.history_visibility", obj(R"({"history_visibility":"world_readable"})")),
        stateEvent("!r:s", "m.room.aliases", obj(R"({"alias":"#a:s"})")),
    });
    EXPECT_EQ(room.name(), QStringLiteral("Старое")) << "a name event without a name keeps it";
    EXPECT_FALSE(room.topic()) << "a topic event without a topic clears it";
    EXPECT_EQ(room.rules(), QString());
    EXPECT_EQ(room.joinRules(), JoinRules::invite) << "an empty rule leaves it";
    // An event without the key sets forbidden, while an unknown value, tried in the next batch,
    // changes nothing.
    EXPECT_EQ(room.guestAccess(), MessengerGuestAccess::forbidden);
    EXPECT_EQ(room.avatar(), QStringLiteral("mxc://s/x"));
    EXPECT_FALSE(room.avatarBlurhash());
    EXPECT_EQ(room.pinnedEventIds(), (QStringList{"$a", "$b"}));
    EXPECT_EQ(room.historyVisibility(), HistoryVisibility::worldReadable);
    EXPECT_EQ(room.alias(), QStringLiteral("#a:s"));

    // Events apply in list order. The two guest_access events rely on that: the first sets
    // canJoin, so the second, with an unknown value, has something other than the earlier
    // forbidden to keep.
    room.parseStateEvents({
        stateEvent("!r:s", "m.room.join_rules", obj(R"({"join_rule":"restricted"})")),
        stateEvent("!r:s", "m.room.pinned_events", obj(R"({"pinned":["$a",3]})")),
        stateEvent("!r:s", "m.room.guest_access", obj(R"({"guest_access":"can_join"})")),
        stateEvent("!r:s", "m.room.guest_access", obj(R"({"guest_access":"sometimes"})")),
        stateEvent("!r:s", "m.room.history_visibility", obj(R"({"history_visibility":"weekly"})")),
        stateEvent("!r:s", "m.room.power_levels", obj(R"({"ban":"high"})")),
    });
    EXPECT_FALSE(room.joinRules()) << "a rule of no known value";
    // One entry that is not text discards the whole list, so "$a" is not kept and the earlier two
    // ids are gone as well.
    EXPECT_TRUE(room.pinnedEventIds().isEmpty());
    EXPECT_EQ(room.guestAccess(), MessengerGuestAccess::canJoin) << "an unknown value keeps the previous one";
    EXPECT_EQ(room.historyVisibility(), HistoryVisibility::worldReadable);
    // The previous model here is the default one, whose ban level is 50.
    EXPECT_EQ(room.powerLevels()->banLevel(), 50) << "unreadable levels keep the previous model";
}

TEST_F(RoomModel, MembersAreReplacedInPlaceAndNewServiceAccountsAreSkipped) {
    Room room(QStringLiteral("!r:s"));
    room.parseStateEvents({memberEvent("!r:s", "@a:s"),
                           memberEvent("!r:s", "@bot:s", "join", {}, "serviceVA"),
                           memberEvent("!r:s", "@b:s")});
    // Three events leave two members, as "@bot:s" is new and of a service type.
    EXPECT_EQ(room.participants().size(), 2);
    // The service filter applies to newcomers only. "@a:s" is already listed, so its entry is
    // overwritten even though its type is now a service one.
    room.handleParticipants({memberEvent("!r:s", "@a:s", "leave", {}, "serviceOther").asUser()});
    ASSERT_EQ(room.participants().size(), 2);
    EXPECT_EQ(room.participants().front().membership(), Membership::leave)
        << "kept its place, even as a service";
}

TEST_F(RoomModel, ABatchMergesIntoTheNewestFirstListOneEntryPerEventIdWithTiesInArrivalOrder) {
    // The type is that of an ordinary message, so it is the redacts field that makes this a
    // redaction. The target differs from the event's own id, which keeps the two effects apart.
    const auto redaction = [](const char* id) {
        EventInit init;
        init.type = QStringLiteral("m.room.message");
        init.eventId = QString::fromUtf8(id);
        init.redacts = QStringLiteral("$target");
        return Event(std::move(init));
    };
    // The known list is composed first, then the batch, and ids is the expected order afterwards,
    // newest first.
    struct Case {
        const char* name;
        QList<Event> known;
        QList<Event> batch;
        QStringList ids;
    };
    // In the first case "$d" at 25 lands between 30 and 20, and "$e" at 20 goes after "$b", which
    // was known with the same time. In the second, the later copy of "$a" moves it from 10 to 30,
    // ahead of "$b" at 20. In the redaction case "$b" leaves because the redaction has its id, and
    // "$new" matches nothing.
    const Case cases[] = {
        {"new events among the known",
         {message("$a", 30), message("$b", 20), message("$c", 10)},
         {message("$d", 25), message("$e", 20), message("$f", 5)},
         {"$a", "$d", "$b", "$e", "$c", "$f"}},
        {"one event twice in a batch: one entry, the later copy",
         {},
         {message("$a", 10), message("$b", 20), message("$a", 30)},
         {"$a", "$b"}},
        {"a known event again with another time moves", {message("$a", 30), message("$b", 20)},
         {message("$b", 40)}, {"$b", "$a"}},
        {"a redaction never enters and clears an entry of its own id",
         {message("$a", 30), message("$b", 20), message("$c", 10)},
         {redaction("$b"), message("$d", 15), redaction("$new")},
         {"$a", "$d", "$c"}},
        {"equal times: the known first, then the batch's order", {message("$a", 10)},
         {message("$c", 10), message("$b", 10)}, {"$a", "$c", "$b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new room per case, so nothing carries over from the case before.
        Room room(QStringLiteral("!r:s"));
        MessengerSyncEvents first;
        first.messages = c.known;
        // The starting list goes through the same merge, into an empty room, so the known events
        // need not be sorted by hand.
        room.composeSyncEvents(first);
        MessengerSyncEvents batch;
        batch.messages = c.batch;
        room.composeSyncEvents(batch);
        EXPECT_EQ(eventIdsOf(room.initialEvents()), c.ids);
    }
}

TEST_F(RoomModel, InitialEventsNewestFirstWithoutLocalOrDuplicateEvents) {
    Room room(QStringLiteral("!r:s"));
    MessengerSyncEvents batch;
    batch.messages = {message("$old", 10),
                      message("$failed", 50, EventStatus::FAILED),
                      message("$sending", 60, EventStatus::SENDING),
                      message("$sent", 70, EventStatus::SENT),
                      message("$state", 30, EventStatus::ROOM_STATE),
                      message("$new", 40)};
    room.composeSyncEvents(batch);
    // The failed, sending and sent messages are the newest, at 50 to 70, yet all are left out.
    // What remains is ordered 40, 30, 10.
    EXPECT_EQ(eventIdsOf(room.initialEvents()), (QStringList{"$new", "$state", "$old"}));

    // A message taken back leaves the list, as does one that arrives redacted; the redaction
    // itself never enters it.
    MessengerSyncEvents again;
    // The same id with time 45 instead of 10 moves "$old" ahead of "$new" at 40.
    again.messages = {message("$old", 45)};
    EventInit redaction;
    redaction.type = QStringLiteral("m.room.redaction");
    redaction.eventId = QStringLiteral("$red");
    // Names "$state" as its target, which must leave the list. The redaction's own time of 80
    // would put it first if it were listed.
    redaction.redacts = QStringLiteral("$state");
    redaction.originServerTsMs = 80;
    // An empty "redacted_because" object is enough to count as redacted.
    again.redactions = {Event(redaction), message("$gone", 35, EventStatus::TIMELINE, R"({"redacted_because":{}})")};
    room.composeSyncEvents(again);
    EXPECT_EQ(eventIdsOf(room.initialEvents()), (QStringList{"$old", "$new"}));
    EXPECT_EQ(room.lastDisplayedEvent()->eventId(), "$old");

    // The room lives on the stack, so the pointer gets a deleter that does nothing; a normal one
    // would free stack memory.
    root.add(std::shared_ptr<Room>(&room, [](Room*) {}));
    room.addOrUpdateEventAtInitial(message("$new", 40, EventStatus::TIMELINE, R"({"redacted_because":{}})"));
    EXPECT_EQ(eventIdsOf(room.initialEvents()), (QStringList{"$old"})) << "a page's redacted copy takes it out";

    room.removeEventId("$old");
    EXPECT_TRUE(room.initialEvents().isEmpty());
    // Exactly one id: the entries that left through redactions earlier did not ask the backend to
    // remove them.
    EXPECT_EQ(backend.removedEvents, QStringList{"$old"});
    // The root outlives this test's local room, so its map is emptied before the room is destroyed
    // and the stored pointer dangles.
    root.rooms = QMap<QString, RoomPtr>();
}

TEST_F(RoomModel, AnEditInABatchShowsInTheMessageItReplacesAndIsNoLastMessage) {
    Room room(QStringLiteral("!r:s"));
    // Builds the event from raw JSON so that edit relations are parsed too. The extra text goes
    // inside the content object after the body, so it must start with a comma. The body is not
    // escaped.
    const auto textMessage = [](const char* id, std::int64_t ts, const char* body, const char* extra = "") {
        return Event::fromMatrixEvent(obj(std::string(R"({"type":"m.room.message","event_id":")") + id +
                                          R"(","sender":"@a:s","origin_server_ts":)" + std::to_string(ts) +
                                          R"(,"content":{"msgtype":"m.text","body":")" + body + "\"" + extra + "}}"),
                                      QStringLiteral("!r:s"));
    };
    MessengerSyncEvents first;
    first.messages = {textMessage("$m", 10, "было")};
    room.composeSyncEvents(first);
    MessengerSyncEvents edits;
    // The outer body carries the "* " prefix for clients that don't know edits, and
    // "m.new_content" has the real text. The check for the plain word shows which of the two is
    // used.
    edits.messages = {textMessage("$e", 20, "* стало",
                                  R"(,"m.new_content":{"msgtype":"m.text","body":"стало"},"m.relates_to":{"rel_type":"m.replace","event_id":"$m"})")};
    room.composeSyncEvents(edits);
    // Asserted, not just expected, because the lines below dereference it.
    ASSERT_TRUE(room.lastDisplayedEvent());
    // The edit is newer, 20 against 10, but the message it replaces is still the last one
    // displayed.
    EXPECT_EQ(room.lastDisplayedEvent()->eventId(), "$m");
    EXPECT_EQ(room.lastDisplayedEvent()->text(), "стало");
    EXPECT_TRUE(room.lastDisplayedEvent()->isEdited());
}

TEST_F(RoomModel, TypingAndReceipts) {
    Room room(QStringLiteral("!r:s"));
    MessengerEphemerals typing;
    typing.userIds = {"@a:s"};
    room.setEphemerals(typing);
    EXPECT_EQ(room.typingUsersIds(), QStringList{"@a:s"});
    room.setEphemerals({});
    EXPECT_TRUE(room.typingUsersIds().isEmpty()) << "a section without m.typing empties it";

    const auto batchOf = [](const char* content) {
        // A named object, because the parser receives a pointer into its array and the array must
        // exist during the call.
        const auto events =
            obj((std::string(R"({"e":[{"type":"m.receipt","content":)") + content + "}]}").c_str());
        return parseEphemerals(&events.at("e").as_array());
    };
    room.setEphemerals(batchOf(R"({"$e":{"m.read":{"@u:s":{"ts":1}}}})"));
    // Holds the pointer from the first batch, so the checks below can prove that the second batch
    // updates that same object, from 1 to 2, and does not swap in another.
    const ReceiptPtr kept = room.readReceipts().value("$e");
    room.setEphemerals(batchOf(R"({"$e":{"m.read":{"@u:s":{"ts":2}}},"$e2":{"m.read":{"@u:s":{"ts":3}}}})"));
    EXPECT_EQ(room.readReceipts().value("$e"), kept) << "the stored receipt is kept";
    EXPECT_EQ(kept->reads().value("@u:s").toMSecsSinceEpoch(), 2);
    EXPECT_EQ(room.readReceipts().value("$e2")->reads().value("@u:s").toMSecsSinceEpoch(), 3);
    EXPECT_EQ(room.readReceipts().keys(), (QStringList{"$e", "$e2"})) << "entries are never removed";
}

// An unknown sender is looked up once while the lookup runs, and not again for a minute after
// it failed.
TEST_F(RoomModel, UnknownMembersAreLookedUpOnceAndNotRetriedForAMinute) {
    // Joined on purpose: a room with another membership starts no lookup, as the end of this test
    // shows.
    auto room = std::make_shared<Room>(Room::Init{QStringLiteral("!r:s"), std::nullopt, 0, Membership::join});
    Gate gate;
    backend.userGate = &gate;

    // The call returns at once with a user that carries just the id; the lookup goes on
    // separately.
    EXPECT_EQ(room->getParticipantById("@x:s").memberId(), "@x:s");
    room->getParticipantById("@x:s");
    drain();
    // The first fetch is held at the gate now, so this call must find it running and start no
    // other.
    room->getParticipantById("@x:s");
    drain();
    EXPECT_EQ(backend.userFetches, 1) << "one request while one runs";
    EXPECT_TRUE(room->requestUserNetworkStates().value("@x:s")->isLoading());

    // Releases the fetch, which then returns the backend's default failure.
    gate.open();
    drain();
    EXPECT_EQ(room->requestUserNetworkStates().value("@x:s")->error(), "Не удалось получить пользователя");
    gate.close();
    room->getParticipantById("@x:s");
    drain();
    // The clock is frozen, so the failure happened at exactly the current time and this is 59
    // seconds after it.
    freezeAt(zanth::clock::now().addSecs(59));
    room->getParticipantById("@x:s");
    drain();
    EXPECT_EQ(backend.userFetches, 1) << "none for a minute after it failed";

    // Now 61 seconds after the failure, though only 2 after the last call. A fetch here shows that
    // calls during the wait do not prolong it.
    freezeAt(zanth::clock::now().addSecs(2));
    backend.userAnswer = [](const QString& id) {
        return zanth::LoadResult<User>::success(User(id, Membership::join, "Икс"));
    };
    // Without a gate the fetch finishes in the same drain.
    backend.userGate = nullptr;
    room->getParticipantById("@x:s");
    drain();
    EXPECT_EQ(backend.userFetches, 2);
    EXPECT_EQ(room->getParticipantById("@x:s").displayName(), QStringLiteral("Икс"));
    // A successful lookup also clears the error left by the earlier one.
    EXPECT_TRUE(room->requestUserNetworkStates().value("@x:s")->error().isEmpty());

    Room notJoined(QStringLiteral("!n:s"));
    notJoined.getParticipantById("@y:s");
    drain();
    EXPECT_EQ(backend.userFetches, 2) << "a room that is not joined asks nobody";
}

TEST_F(RoomModel, ParticipantsLoadOnlyWithTheRightToSeeThem) {
    auto channel =
        std::make_shared<Room>(Room::Init{QStringLiteral("!c:s"), std::nullopt, 0, Membership::join});
    root.add(channel);
    // The public join rule is what makes this room a channel here; the group below sets no join
    // rule and may load its members.
    channel->setJoinRules(JoinRules::public_);
    runSync(channel->fetchParticipants());
    EXPECT_EQ(backend.participantFetches, 0) << "a channel member without a role";

    auto group =
        std::make_shared<Room>(Room::Init{QStringLiteral("!g:s"), std::nullopt, 0, Membership::join});
    root.add(group);
    // Seeds one member, so the emptied list after the failed load is a real change.
    group->parseStateEvents({memberEvent("!g:s", "@old:s")});
    backend.participantsAnswer = zanth::LoadResult<QList<User>>::failure("Не удалось");
    runSync(group->fetchParticipants());
    EXPECT_TRUE(group->participants().isEmpty()) << "a failed load empties the list";
    // A failure does not count as fetched, which is what lets the next call ask again.
    EXPECT_FALSE(group->participantsFetched());

    backend.participantsAnswer = zanth::LoadResult<QList<User>>::success(
        {memberEvent("!g:s", "@a:s").asUser(),
         memberEvent("!g:s", "@svc:s", "join", {}, "serviceChannel").asUser()});
    runSync(group->fetchParticipants());
    EXPECT_TRUE(group->participantsFetched());
    // The service account in the answer is filtered out, just as it is for member events.
    EXPECT_EQ(group->participantsIds(), QStringList{"@a:s"});
    runSync(group->fetchParticipants());
    // The two requests are the failed one and the successful one; the channel added none and the
    // last call added none.
    EXPECT_EQ(backend.participantFetches, 2) << "loaded once, then never again";
    EXPECT_FALSE(group->isParticipantsLoading());
}

TEST_F(RoomModel, ExternalRoomsAndEquality) {
    // The fifth argument is the expiry, here a minute in the past. The second room has none and
    // therefore does not expire.
    ExternalRoom expired("!x:s", std::nullopt, std::nullopt, std::nullopt, zanth::clock::now().addSecs(-60),
                         "link");
    ExternalRoom open("!x:s", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "link");
    EXPECT_TRUE(expired.isExpired());
    EXPECT_FALSE(open.isExpired());
    EXPECT_EQ(open.membership(), Membership::knock);
    Room same(QStringLiteral("!x:s"));
    // Only the id is shared between a plain room and an external one, and that is enough.
    EXPECT_TRUE(same.sameRoom(expired));
    EXPECT_FALSE(same.sameRoom(Room(QStringLiteral("!y:s"))));
}

TEST_F(RoomModel, AccountDataLatestWins) {
    Room room(QStringLiteral("!r:s"));
    // Two events of one type in a single list: the second replaces the first whole, so tag "a" is
    // gone and the favourite tag with order 0.5 is what pins the room.
    room.updateAccountData(
        QList<AccountDataEvent>{{"m.tag", obj(R"({"tags":{"a":{}}})"), std::nullopt},
                                {"m.tag", obj(R"({"tags":{"m.favourite":{"order":0.5}}})"), std::nullopt}});
    EXPECT_TRUE(room.isPinned());
    EXPECT_EQ(room.pinnedTag()->order, 0.5);
    // No account data means no change, so the single stored type remains.
    room.updateAccountData(std::nullopt);
    EXPECT_EQ(room.roomAccountData().size(), 1);
}

} // namespace

namespace {

TEST_F(RoomModel, DiagnosticNames) {
    const QStringList names = Room::diagnosticNames();
    EXPECT_TRUE(names.contains("_Room.title"));
    EXPECT_TRUE(names.contains("_Room.type"));
    EXPECT_TRUE(names.contains("_Room.participants"));
    Room room(QStringLiteral("!r:s"));
    room.setName(QStringLiteral("Имя"));
    const QString text = room.toString();
    EXPECT_TRUE(text.contains("_Room.name: Имя,\n")) << text;
    // The title has no setter call here; it follows from the name.
    EXPECT_TRUE(text.contains("_Room.title: Имя,\n"));
    // Ties the two functions together: a name listed by diagnosticNames() but not printed by
    // toString() fails here.
    for (const QString& name : names)
        EXPECT_TRUE(text.contains(name + ": ")) << name;
}

} // namespace

namespace {

// Pinned ids come only from pinned-events state, not from whatever timeline event carried "pinned".
TEST_F(RoomModel, PinnedIdsOnlyFromPinnedEventsState) {
    Room room(QStringLiteral("!r:s"));
    // A topic event with a "pinned" key in its content: the key must be ignored because the event
    // type is wrong.
    const auto section = obj(R"({"timeline":{"events":[
        {"type":"m.room.topic","event_id":"$t","content":{"topic":"x","pinned":["$fake"]}}]}})");
    room.composeSyncEvents(parseEvents("!r:s", section, SyncSectionKind::joined));
    EXPECT_TRUE(room.pinnedEventIds().isEmpty());
    // The same section and key with the pinned-events type, so the type alone decides the
    // different result.
    room.composeSyncEvents(parseEvents(
        "!r:s",
        obj(R"({"timeline":{"events":[{"type":"m.room.pinned_events","event_id":"$p","content":{"pinned":["$real"]}}]}})"),
        SyncSectionKind::joined));
    EXPECT_EQ(room.pinnedEventIds(), QStringList{"$real"});
}

} // namespace
