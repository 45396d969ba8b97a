// What a reply the server cut short or spoilt leaves in the rooms: the events a limited timeline left
// out are paged in (the rooms, the cache and the stream of batches count every one), a hole that
// cannot be closed yet is kept across a restart, a room section that does not read spoils only
// itself, and the server's own wait after too many requests sets the next attempt.

#include "app/zanth_messenger/stores/sync_fixture.h"

#include <QSignalSpy>

using namespace messenger_stand;

namespace {

// The second member of the shared rooms and the sender of everything sendMany posts, so the
// messages under test come from somebody other than the user.
const QString kAnna = QStringLiteral("anna.sokolova@go.lumo.test");

// Keeps the order of initialEvents(), which is newest first: a timeline of $c2, $c3 comes out as
// $c3, $c2 further down. A list from sendMany runs the other way, so the tests look its ids up
// with contains() instead of comparing the two lists.
QStringList idsOf(const RoomPtr& room) {
    QStringList ids;
    for (const Event& event : room->initialEvents())
        ids << event.eventId();
    return ids;
}

// Adds rooms with a foreign writer, a recorder of the batch stream and a restart to the sync
// stand. listen() and restart() work on the current sync and storage objects, so a test has to
// make those first.
class SyncGapsStand : public SyncStand {
protected:
    // A room of the user's with a second member, who writes to it.
    QString createSharedRoom() {
        // The JSON is glued together without escaping, here and in sendAs, so ids, names and
        // bodies passed in must hold no quotes or backslashes.
        const QByteArray created = stand.control(
            "POST", "/_stand/homeserver/rooms",
            QByteArray(R"({"creator": ")") + kLogin.toUtf8() + R"(", "members": [")" + kAnna.toUtf8() +
                R"("], "name": "Общая", "preset": "private_chat"})");
        // parse(), at() and as_string() throw when the reply is not JSON or has no such string, so
        // a failed setup ends the test here and does not go on with an empty room id.
        return QString::fromStdString(
            std::string(boost::json::parse(created.toStdString()).at("room_id").as_string()));
    }
    QString sendAs(const QString& sender, const QString& room, const QString& body) {
        const QByteArray sent = stand.control(
            "POST", "/_stand/homeserver/send",
            QByteArray(R"({"sender": ")") + sender.toUtf8() + R"(", "roomId": ")" + room.toUtf8() +
                R"(", "type": "m.room.message", "content": {"msgtype": "m.text", "body": ")" + body.toUtf8() +
                R"("}})");
        return QString::fromStdString(
            std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string()));
    }
    // Sends one message at a time, so the returned ids run from oldest to newest and first(),
    // last() and mid() can name a place in the timeline. The callers do not tick until it returns,
    // which lets the whole lot pile up for one poll.
    QStringList sendMany(const QString& room, int count) {
        QStringList ids;
        for (int i = 0; i < count; ++i)
            ids << sendAs(kAnna, room, QStringLiteral("сообщение %1").arg(i + 1));
        return ids;
    }
    // The stream's messages of one room, in the order heard.
    void listen(const QString& room) {
        // The connection belongs to the sync object that exists now and goes away with it. After
        // restart() a test must call listen() again or it hears nothing from the new object.
        QObject::connect(sync.get(), &MessengerSyncState::syncEvents, sync.get(),
                         [this, room](const MessengerSyncEvents& batch) {
                             if (batch.roomId != room)
                                 return;
                             for (const Event& message : batch.messages)
                                 heard << message.eventId();
                         });
    }
    // Flushes while both objects still live, so that pending writes reach the cache, then drops
    // sync before storage and builds them again in the opposite order. What the rooms and gaps
    // hold afterwards has come through the cache. The heard list is left as it was.
    void restart() {
        runSync(storage->flush());
        sync.reset();
        storage.reset();
        makeStorage();
        runSync(makeSync().initialize());
    }
    // Percent-encoding turns the '!' and ':' of a room id into %21 and %3A, the form in which the
    // path is looked up among the recorded requests.
    std::vector<testsupport::RecordedRequest> historyRequests(const QString& room) {
        return stand.requests("/_matrix/client/v3/rooms/" + QUrl::toPercentEncoding(room) + "/messages");
    }

    // A list and not a set, so that a message delivered twice or out of order breaks the equality
    // checks.
    QStringList heard;
};

// The plain case: one poll finds more messages than the timeline carries, and the same poll pages
// in the rest.
TEST_F(SyncGapsStand, MessagesBeyondTheServersTimelineLimitArePagedInCountedOnceAndKeptAcrossARestart) {
    const QString room = createSharedRoom();
    // Sent before the first sync, this is the known history that the hole has to reach back to.
    const QString before = sendMessage(room, "до");
    makeStorage();
    runSync(makeSync().initialize());
    ASSERT_TRUE(idsOf(sync->getRoomById(room)).contains(before));
    // Lets whatever the first sync left queued run out before the listener is connected. Otherwise
    // the older message could land in heard, which is later compared for equality.
    QCoreApplication::processEvents();
    listen(room);
    // 25 between two polls; the server's timeline holds 10 of them.
    const QStringList sent = sendMany(room, 25);
    // Forgets the requests made so far, so that the history requests found below belong to this
    // tick.
    stand.clearRequests();
    tick(1s);
    ASSERT_TRUE(spinUntil([&] { return heard.size() >= 25; })) << heard.size();
    // The wait above ends at the 25th message. One more round of the event loop gives a surplus
    // 26th the chance to arrive and fail the comparison.
    QCoreApplication::processEvents();

    EXPECT_EQ(heard, sent) << "each message once, oldest first";
    const RoomPtr synced = sync->getRoomById(room);
    const QStringList held = idsOf(synced);
    for (const QString& id : sent)
        EXPECT_TRUE(held.contains(id)) << id.toStdString();
    EXPECT_EQ(held.size(), QSet<QString>(held.begin(), held.end()).size()) << "one row per event";
    // The 15 messages that were paged in count as unread just like the 10 from the timeline.
    EXPECT_EQ(synced->notificationCount(), 25);
    EXPECT_FALSE(historyRequests(room).empty());
    EXPECT_TRUE(sync->gaps().isEmpty());

    restart();
    const QStringList restored = idsOf(sync->getRoomById(room));
    for (const QString& id : sent)
        EXPECT_TRUE(restored.contains(id)) << id.toStdString();
    // The history from before the hole has to survive next to the events that filled it.
    EXPECT_TRUE(restored.contains(before));
    EXPECT_TRUE(sync->gaps().isEmpty());
}

// Follows one hole through its life: paging fails, a restart keeps the hole, the next reply closes
// it, and a second restart finds it still closed.
TEST_F(SyncGapsStand, AHoleWhosePagingFailsIsKeptAcrossARestartAndClosedByALaterReply) {
    const QString room = createSharedRoom();
    sendAs(kAnna, room, "до");
    makeStorage();
    runSync(makeSync().initialize());
    const QStringList sent = sendMany(room, 25);
    testsupport::StandScript down;
    down.method = "GET";
    down.path = "/_matrix/client/v3/rooms/{roomId}/messages";
    down.status = 500;
    down.json = R"({"errcode": "M_UNKNOWN", "error": "down"})";
    // Nothing withdraws this answer later, yet the paging after the restart is expected to work.
    // The test therefore relies on the script being used up by the failing request of the next
    // tick.
    stand.script(down);
    const std::optional<QString> token = sync->lastSyncId();
    tick(1s);
    // The reply applies all the same, the hole is written down and the token moves.
    EXPECT_NE(sync->lastSyncId(), token);
    ASSERT_TRUE(sync->gaps().contains(room));
    // Marks a hole whose paging broke off with an error. The next reply tries such a hole again,
    // unlike one that merely ran out of pages.
    EXPECT_TRUE(sync->gaps().value(room).failed);
    const QStringList held = idsOf(sync->getRoomById(room));
    // The timeline brought the newest 10, sent[15] to sent[24]. The hole covers sent[0] to
    // sent[14], so the last message is there and the first is not.
    EXPECT_TRUE(held.contains(sent.last()));
    EXPECT_FALSE(held.contains(sent.first()));

    restart();
    ASSERT_TRUE(sync->gaps().contains(room)) << "a restart does not take the hole for history";
    EXPECT_FALSE(idsOf(sync->getRoomById(room)).contains(sent.first()));

    // Connected after the restart, because the earlier sync object is gone. The 10 messages
    // applied before it are thus not in heard, and what arrives from here on is the filling of the
    // hole.
    listen(room);
    stand.clearRequests();
    tick(1s);
    // 25 sent less the 10 of the first timeline leaves 15 to wait for.
    ASSERT_TRUE(spinUntil([&] { return heard.size() >= 15; })) << heard.size();
    EXPECT_EQ(heard, sent.mid(0, 15)) << "the missing ones, once each";
    const QStringList closed = idsOf(sync->getRoomById(room));
    for (const QString& id : sent)
        EXPECT_TRUE(closed.contains(id)) << id.toStdString();
    EXPECT_TRUE(sync->gaps().isEmpty());
    // The closing must be written down too: if the cache still held the old gap, this second
    // restart would bring it back.
    restart();
    EXPECT_TRUE(sync->gaps().isEmpty());
    EXPECT_TRUE(idsOf(sync->getRoomById(room)).contains(sent.first()));
}

// Paging is bounded for one reply, so a long hole stays partly open without counting as a failure,
// and fillGap() finishes it on demand.
TEST_F(SyncGapsStand, AHoleLongerThanThePagesOfOneReplyWaitsForItsTimelineToOpen) {
    const QString room = createSharedRoom();
    sendAs(kAnna, room, "до");
    runSync(makeSync(false).initialize());
    // Pages of 100: three of them cannot reach back over 400 messages.
    sendMany(room, 400);
    stand.clearRequests();
    tick(1s);
    // The limit must be used up exactly: fewer requests would mean paging stopped early, more
    // would mean the bound does not hold.
    EXPECT_EQ(historyRequests(room).size(), std::size_t(MessengerSyncState::kGapPagesPerReply));
    ASSERT_TRUE(sync->gaps().contains(room));
    // Unfinished, not failed. This is the difference that makes the next tick leave the hole
    // alone, where the failed one in the test above was paged again.
    EXPECT_FALSE(sync->gaps().value(room).failed);
    const qsizetype paged = sync->getRoomById(room)->initialEvents().size();
    // Three pages of 100 give 300 messages, and the timeline's own come on top of them.
    EXPECT_GE(paged, 300);
    // A later reply with nothing new leaves it alone; the opened timeline closes it.
    stand.clearRequests();
    tick(1s);
    EXPECT_TRUE(historyRequests(room).empty());
    // With 300 paged and about 10 from the timeline, some 90 of the 400 are still missing at this
    // point.
    runSync(sync->fillGap(room));
    EXPECT_TRUE(sync->gaps().isEmpty());
    // 400 messages and the one sent before the first sync. An event doubled where two pages meet,
    // or where a page meets the timeline, would push the count higher.
    EXPECT_EQ(sync->getRoomById(room)->initialEvents().size(), 401);
}

// Malformed sections are skipped one by one: the reply as a whole still counts as a success, so
// its token is taken and the polling period stays.
TEST_F(SyncGapsStand, ARoomSectionThatDoesNotReadSpoilsOnlyItself) {
    makeStorage();
    runSync(makeSync().initialize());
    const QString good = createRoom("Хорошая");
    testsupport::StandScript scripted;
    scripted.method = "GET";
    scripted.path = "/_matrix/client/v3/sync";
    // One room's section is no section; the good room's, and an invitation, stand beside it.
    scripted.json = QStringLiteral(R"({"next_batch": "s_bad_1", "rooms": {
        "join": {"!bad:lumo.test": "broken", "%1": {"timeline": {"events": [{"type": "m.room.message",
            "event_id": "$good", "sender": "@ivan.petrov_go.lumo.test:lumo.test",
            "origin_server_ts": 1700000000000, "content": {"msgtype": "m.text", "body": "ok"}}]}}},
        "invite": {"!badinvite:lumo.test": [1, 2], "!invited:lumo.test": {"invite_state": {"events": []}}}}})")
                        .arg(good)
                        .toStdString();
    stand.script(scripted);
    const int reportsBefore = int(reports.size());
    // Runs one sync at once, without waiting for the polling period, so the scripted reply is the
    // one it gets.
    runSync(sync->doSync());
    EXPECT_EQ(sync->lastSyncId(), "s_bad_1") << "the token moves";
    EXPECT_EQ(sync->getRoomById("!bad:lumo.test"), nullptr);
    EXPECT_EQ(sync->getRoomById("!badinvite:lumo.test"), nullptr);
    ASSERT_NE(sync->getRoomById(good), nullptr);
    EXPECT_TRUE(idsOf(sync->getRoomById(good)).contains("$good")) << "the other rooms apply";
    EXPECT_NE(sync->getRoomById("!invited:lumo.test"), nullptr);
    EXPECT_EQ(sync->pollPeriod(), 1s) << "no back-off";
    // One report for !bad and one for !badinvite.
    EXPECT_EQ(int(reports.size()), reportsBefore + 2) << "each bad section reported once";

    // The next request carries the new token; the same bad section again is skipped unreported.
    testsupport::StandScript again;
    again.method = "GET";
    again.path = "/_matrix/client/v3/sync";
    // The section is a number now and was a string before, and it still passes as already
    // reported: what matters is that this room's section was bad, not how.
    again.json = R"({"next_batch": "s_bad_2", "rooms": {"join": {"!bad:lumo.test": 7}}})";
    stand.script(again);
    stand.clearRequests();
    tick(1s);
    const auto sent = syncRequests();
    // One period has passed, so exactly one request is expected, and sent[0] below is that
    // request.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(queryValue(sent[0], "since"), "s_bad_1");
    EXPECT_EQ(sync->lastSyncId(), "s_bad_2");
    EXPECT_EQ(int(reports.size()), reportsBefore + 2);
}

// A reply whose text ends inside a room, as a proxy that cut it would send it: the rooms before the
// cut apply and are cached, the token stays, the failure is reported once, and the whole reply asked
// again with the same token adds nothing twice.
TEST_F(SyncGapsStand, AReplyCutInsideARoomAppliesTheRoomsBeforeTheCutAndIsAskedAgain) {
    makeStorage();
    runSync(makeSync().initialize());
    const auto token = sync->lastSyncId();
    ASSERT_TRUE(token);
    const auto message = [](const char* id, const char* body) {
        return std::string(R"({"type": "m.room.message", "event_id": ")") + id +
               R"(", "sender": "@ivan.petrov_go.lumo.test:lumo.test", "origin_server_ts": 1700000000000,
                 "content": {"msgtype": "m.text", "body": ")" + body + R"("}})";
    };
    const std::string whole = R"({"next_batch": "s_cut_1", "rooms": {"join": {
        "!one:lumo.test": {"timeline": {"events": [)" + message("$c1", "первое") + R"(]}},
        "!two:lumo.test": {"timeline": {"events": [)" + message("$c2", "второе") + "," +
                              message("$c3", "третье") + R"(]}}}}})";
    // The text ends in the middle of the third event. By then !one is closed, while !two has one
    // complete event, $c2, and an unfinished one. That checks that a room is taken whole or not at
    // all, even when part of it could be read.
    const std::string cut = whole.substr(0, whole.find("$c3"));
    testsupport::StandScript broken;
    broken.method = "GET";
    broken.path = "/_matrix/client/v3/sync";
    // The cut text is no valid JSON, so it goes out as a raw body with its content type set by
    // hand, not through the json field.
    broken.headers = {{"content-type", "application/json"}};
    broken.body = QString::fromStdString(cut);
    stand.script(broken);
    const int reportsBefore = int(reports.size());
    runSync(sync->doSync());
    EXPECT_EQ(sync->lastSyncId(), token) << "the token stays";
    ASSERT_NE(sync->getRoomById("!one:lumo.test"), nullptr) << "the whole room applies";
    EXPECT_EQ(idsOf(sync->getRoomById("!one:lumo.test")), QStringList{"$c1"});
    EXPECT_EQ(sync->getRoomById("!two:lumo.test"), nullptr) << "the cut one does not";
    EXPECT_EQ(int(reports.size()), reportsBefore + 1);
    // The usual period of 1s has doubled after one failure.
    EXPECT_EQ(sync->pollPeriod(), 2s) << "a failure: the next attempt backs off";

    testsupport::StandScript again;
    again.method = "GET";
    again.path = "/_matrix/client/v3/sync";
    again.json = whole;
    stand.script(again);
    stand.clearRequests();
    // Must cover the backed-off period: after 1s the next request would not be due yet.
    tick(2s);
    const auto sent = syncRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(queryValue(sent[0], "since"), *token) << "the same reply is asked for again";
    EXPECT_EQ(sync->lastSyncId(), "s_cut_1");
    // $c1 comes a second time with the repeated reply and must not get a second row.
    EXPECT_EQ(idsOf(sync->getRoomById("!one:lumo.test")), QStringList{"$c1"}) << "nothing twice";
    ASSERT_NE(sync->getRoomById("!two:lumo.test"), nullptr);
    EXPECT_EQ(idsOf(sync->getRoomById("!two:lumo.test")), (QStringList{"$c3", "$c2"}));
    EXPECT_EQ(sync->pollPeriod(), 1s);

    runSync(storage->flush());
    // Reads the cache directly, without building a new sync, so the check sees what was written
    // and not what a further poll might add. The flush before it is needed for the same reason.
    const auto restored = runSync(storage->restoreFromCache());
    ASSERT_TRUE(restored.isSuccess());
    EXPECT_EQ(restored.data->prevBatch, "s_cut_1");
    for (const RoomPtr& room : restored.data->rooms) {
        if (room->id() == "!one:lumo.test") {
            EXPECT_EQ(idsOf(room), QStringList{"$c1"});
        }
    }
}

// Rooms whose state runs to hundreds of events, the sections handed out in parts (250 events to a
// part) amid small ones: cut inside a huge section, nothing of that room applies; whole, every room
// comes out as its one section would leave it (its last name, each state event once, the counts and
// summary of the section's end), the listeners hear after the whole reply, and the cache keeps it.
TEST_F(SyncGapsStand, HugeSectionsApplyInPartsAsTheWholeSectionsWould) {
    makeStorage();
    runSync(makeSync().initialize());
    // Writes out and delivers what the first sync left behind, so the listener connected below
    // starts with the scripted replies.
    runSync(storage->flush());
    QCoreApplication::processEvents();
    const auto token = sync->lastSyncId();
    ASSERT_TRUE(token);
    // Builds one state event. The content goes in as ready JSON, and the id gets its '$' here, so
    // callers pass it without one.
    const auto event = [](const std::string& type, const std::string& key, const std::string& id,
                          const std::string& content) {
        return R"({"type": ")" + type + R"(", "state_key": ")" + key + R"(", "event_id": "$)" + id +
               R"(", "sender": "@ivan.petrov_go.lumo.test:lumo.test", "origin_server_ts": 1700000000000, "content": )" +
               content + "}";
    };
    // count events of a state of its own, a name halfway that a later one replaces.
    const auto state = [&](const std::string& room, int count, const std::string& name) {
        // Yields count + 2 events. For "new" and 600 these are new0 to new599, newhalf right after
        // new300, and newname at the end: 602 in all. With 250 to a part, newhalf is the 302nd
        // event and falls in the second part, newname in the third, so a later part has to replace
        // the name an earlier one set.
        std::string out = "[";
        for (int e = 0; e < count; ++e) {
            out += event("lumo.test.state", "k" + std::to_string(e), room + std::to_string(e),
                         R"({"n": )" + std::to_string(e) + "}") + ",";
            if (e == count / 2)
                out += event("m.room.name", "", room + "half", R"({"name": "Середина"})") + ",";
        }
        return out + event("m.room.name", "", room + "name", R"({"name": ")" + name + R"("})") + "]";
    };
    const std::string message = R"({"type": "m.room.message", "event_id": "$newmsg", "sender": "@ivan.petrov_go.lumo.test:lumo.test",
        "origin_server_ts": 1700000000001, "content": {"msgtype": "m.text", "body": "привет"}})";
    // The order inside the text matters. The unread count and the summary follow the long state
    // lists, so they arrive after the parts, and !new has its timeline ahead of its state. The
    // left room and two joined rooms come before !new, the invitation after it.
    const std::string whole = R"({"next_batch": "s_huge", "rooms": {
        "leave": {"!left:lumo.test": {"state": {"events": )" + state("left", 400, "Ушли") + R"(}}},
        "join": {")" + roomId.toStdString() + R"(": {"state": {"events": )" + state("old", 700, "Переименована") +
                             R"(}, "unread_notifications": {"notification_count": 3}},
          "!small:lumo.test": {"state": {"events": [)" + event("m.room.name", "", "smallname", R"({"name": "Малая"})") + R"(]}},
          "!new:lumo.test": {"timeline": {"events": [)" + message + R"(]}, "state": {"events": )" + state("new", 600, "Новая") +
                             R"(}, "summary": {"m.joined_member_count": 7}}},
        "invite": {"!invited:lumo.test": {"invite_state": {"events": )" + state("inv", 500, "Приглашение") + "}}}}}";
    // Hides the fixture's list of the same name within this test. It collects the ids of state
    // events by room, where listen() collects messages of one room.
    QHash<QString, QStringList> heard;
    bool stepping = false;
    bool heardInStep = false;
    QObject::connect(sync.get(), &MessengerSyncState::syncEvents, sync.get(), [&](const MessengerSyncEvents& batch) {
        // Once set, this stays set, so the check further down covers both replies: a batch
        // delivered while doSync() is still running in either step would show.
        heardInStep = heardInStep || stepping;
        QStringList& ids = heard[batch.roomId];
        for (const Event& state : batch.stateEvents)
            ids << state.eventId();
    });
    const auto step = [&] {
        stepping = true;
        runSync(sync->doSync());
        stepping = false;
    };

    testsupport::StandScript broken;
    broken.method = "GET";
    broken.path = "/_matrix/client/v3/sync";
    broken.headers = {{"content-type", "application/json"}};
    // The cut falls after 300 complete state events of !new, more than one whole part of 250.
    // Parts already handed out must therefore leave no trace of the room.
    broken.body = QString::fromStdString(whole.substr(0, whole.find("$new300")));
    stand.script(broken);
    step();
    EXPECT_EQ(sync->lastSyncId(), token);
    EXPECT_EQ(sync->getRoomById("!small:lumo.test")->name(), "Малая") << "the rooms before the cut apply";
    EXPECT_EQ(sync->getRoomById(roomId)->name(), "Переименована");
    EXPECT_EQ(sync->getRoomById("!new:lumo.test"), nullptr) << "no part of the cut one";
    EXPECT_EQ(sync->getRoomById("!invited:lumo.test"), nullptr);
    // !small is the last room before the cut. Once it has been heard, a stray batch for !new has
    // had its chance to show up too.
    spinUntil([&] { return heard.contains("!small:lumo.test"); });
    EXPECT_FALSE(heard.contains("!new:lumo.test"));

    testsupport::StandScript again;
    again.method = "GET";
    again.path = "/_matrix/client/v3/sync";
    again.json = whole;
    stand.script(again);
    // The cut reply has already announced rooms and passed the leave section. Both lists are
    // emptied so that the counts below belong to the whole reply alone.
    heard.clear();
    archived.clear();
    step();
    EXPECT_FALSE(heardInStep) << "nobody hears before the whole reply is in";
    EXPECT_EQ(sync->lastSyncId(), "s_huge");
    // The invitation stands last in the reply, so its batch is the one to wait for. The extra
    // round of events lets any surplus batch in before the ids are counted.
    ASSERT_TRUE(spinUntil([&] { return heard.contains("!invited:lumo.test"); }));
    QCoreApplication::processEvents();
    const std::pair<QString, int> big[] = {{roomId, 700}, {"!new:lumo.test", 600}, {"!invited:lumo.test", 500}};
    for (const auto& [id, count] : big) {
        SCOPED_TRACE(id.toStdString());
        const QStringList ids = heard.value(id);
        // The two extra events are the names, giving 702, 602 and 502. For the user's own room all
        // 702 are heard again, although the cut reply had already applied them.
        EXPECT_EQ(ids.size(), count + 2);
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << "each state event once";
    }
    const RoomPtr old = sync->getRoomById(roomId);
    EXPECT_EQ(old->name(), "Переименована");
    EXPECT_EQ(old->notificationCount(), 3);
    const RoomPtr fresh = sync->getRoomById("!new:lumo.test");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->name(), "Новая");
    EXPECT_EQ(fresh->membership(), Membership::join);
    EXPECT_EQ(fresh->summary().joinedMemberCount, 7);
    // The message was read before the first state part, and the parts that follow must neither
    // drop nor repeat it.
    EXPECT_EQ(idsOf(fresh), QStringList{"$newmsg"});
    const RoomPtr invited = sync->getRoomById("!invited:lumo.test");
    ASSERT_NE(invited, nullptr);
    EXPECT_EQ(invited->membership(), Membership::invite);
    EXPECT_EQ(invited->name(), "Приглашение");
    QStringList available;
    for (const RoomPtr& room : sync->availableRooms())
        available << room->id();
    // A room that arrives in three parts must still be listed once, not once for a part.
    EXPECT_EQ(available.count("!new:lumo.test"), 1);
    EXPECT_EQ(available.count("!invited:lumo.test"), 1);
    // A room that was left is not found by its id any more but is announced as archived, once
    // although its 402 events make two parts. The cache keeps it, as the end of the test checks.
    EXPECT_EQ(sync->getRoomById("!left:lumo.test"), nullptr);
    EXPECT_EQ(archived, QStringList{"!left:lumo.test"});

    runSync(storage->flush());
    const auto restored = runSync(storage->restoreFromCache());
    ASSERT_TRUE(restored.isSuccess()) << restored.errorMessage().toStdString();
    EXPECT_EQ(restored.data->prevBatch, "s_huge");
    // Keyed by id, so the checks do not depend on the order in which the cache returns the rooms.
    QHash<QString, RoomPtr> rooms;
    for (const RoomPtr& room : restored.data->rooms)
        rooms.insert(room->id(), room);
    // (The cache keeps both names of a room by their event ids and reads them back in no set order,
    // so the restored name is not checked here.)
    ASSERT_TRUE(rooms.contains("!new:lumo.test"));
    EXPECT_EQ(rooms["!new:lumo.test"]->summary().joinedMemberCount, 7);
    EXPECT_EQ(idsOf(rooms["!new:lumo.test"]), QStringList{"$newmsg"});
    ASSERT_TRUE(rooms.contains("!left:lumo.test"));
    EXPECT_EQ(rooms["!left:lumo.test"]->membership(), Membership::leave);
}

// A 429 reply carries its own waiting time, which takes the place of the usual doubling.
TEST_F(SyncGapsStand, TheServersRetryAfterSetsTheNextAttempt) {
    runSync(makeSync(false).initialize());
    testsupport::StandScript limited;
    limited.method = "GET";
    limited.path = "/_matrix/client/v3/sync";
    limited.status = 429;
    limited.json = R"({"errcode": "M_LIMIT_EXCEEDED", "error": "slow down", "retry_after_ms": 7000})";
    stand.script(limited);
    stand.clearRequests();
    tick(1s);
    ASSERT_EQ(syncRequests().size(), 1u);
    // 7000 ms become 7s. Plain back-off after one failure would give 2s, as in the test of the cut
    // reply.
    EXPECT_EQ(sync->pollPeriod(), 7s);
    stand.clearRequests();
    // 6s is short of the 7s asked for, so no request may go out. The 1s tick after it completes
    // the wait, and the poll then gets an ordinary answer.
    tick(6s);
    EXPECT_TRUE(syncRequests().empty()) << "not before the server's time";
    tick(1s);
    EXPECT_EQ(syncRequests().size(), 1u);
    EXPECT_EQ(sync->pollPeriod(), 1s) << "a success goes back to the usual period";
}

} // namespace
