// The sync loop against the stand: the requests it sends, when it sends them, which replies count,
// and what an applied reply leaves in the rooms, the stream of batches and the cache.

#include "app/zanth_messenger/stores/sync_fixture.h"
#include "zanth_messenger/services/repository_room_backend.h"

#include <QSignalSpy>

using namespace messenger_stand;

namespace {

const QStringList kColdQuery = {"filter", "full_state"};

// A reply bringing `count` messages to the room, each a second after the one before from `firstMs`.
std::string replyWithMessages(const QString& roomId, const QString& nextBatch, int from, int count,
                              std::int64_t firstMs) {
    std::string events;
    for (int n = from; n < from + count; ++n) {
        if (!events.empty())
            events += ',';
        events += R"({"type": "m.room.message", "event_id": "$many)" + std::to_string(n) +
                  R"(", "sender": "@a:lumo.test", "origin_server_ts": )" + std::to_string(firstMs + n * 1000) +
                  R"(, "content": {"msgtype": "m.text", "body": "сообщение"}})";
    }
    return R"({"next_batch": ")" + nextBatch.toStdString() + R"(", "rooms": {"join": {")" + roomId.toStdString() +
           R"(": {"timeline": {"limited": false, "events": [)" + events + "]}}}}}";
}

} // namespace

TEST_F(SyncStand, AColdStartSendsTheFilterAndAStartFromTheCacheGoesOnFromItsToken) {
    // Dated apart and after everything else the stand holds, so that the order by the last message
    // is defined: a room made in the same millisecond could otherwise come between them.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(60);
    const QString older = sendMessage(roomId, "раньше", start);
    const QString second = createRoom("Вторая");
    const QString newer = sendMessage(second, "позже", start.addSecs(60));
    stand.clearRequests();
    makeStorage();
    runSync(makeSync().initialize());
    auto sent = syncRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(queryNames(sent[0]), kColdQuery);
    EXPECT_EQ(queryValue(sent[0], "filter"), MessengerSyncState::kFullSyncFilter);
    EXPECT_EQ(queryValue(sent[0], "full_state"), "true");
    EXPECT_EQ(sync->restoringNetworkState().error(), "Не удалось прочесть из базы данных");
    const std::optional<QString> token = sync->lastSyncId();
    ASSERT_TRUE(token);
    ASSERT_NE(sync->getRoomById(roomId), nullptr);
    runSync(storage->flush());

    // A second run over the same file: the room at once, then the cached token.
    sync.reset();
    storage.reset();
    makeStorage();
    stand.clearRequests();
    runSync(makeSync().initialize());
    EXPECT_TRUE(sync->restoringNetworkState().error().isEmpty());
    EXPECT_EQ(sync->lastSyncId(), token);
    ASSERT_NE(sync->getRoomById(roomId), nullptr);
    EXPECT_TRUE(syncRequests().empty());
    // Sorted, the newer message first, each room with its messages.
    const QList<RoomPtr> rooms = sync->rooms();
    ASSERT_GE(rooms.size(), 2);
    EXPECT_EQ(rooms[0]->id(), second);
    EXPECT_EQ(rooms[1]->id(), roomId);
    const auto idsOf = [](const RoomPtr& room) {
        QStringList ids;
        for (const Event& event : room->initialEvents())
            ids << event.eventId();
        return ids;
    };
    EXPECT_TRUE(idsOf(rooms[0]).contains(newer));
    EXPECT_TRUE(idsOf(rooms[1]).contains(older));
    tick(1s);
    sent = syncRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(queryNames(sent[0]), (QStringList{"since", "full_state"}));
    EXPECT_EQ(queryValue(sent[0], "since"), *token);
    EXPECT_EQ(queryValue(sent[0], "full_state"), "false");
}

TEST_F(SyncStand, WithCachingOffTheCacheIsDisposedAndTheColdSyncSent) {
    makeStorage();
    runSync(makeSync().initialize());
    runSync(storage->flush());
    ASSERT_TRUE(storage->isOpen());
    configs->setConfigs(configWith(std::nullopt, false));
    stand.clearRequests();
    runSync(sync->initialize());
    EXPECT_FALSE(storage->isOpen());
    const auto sent = syncRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(queryNames(sent[0]), kColdQuery);
    // The file is empty: a later run with caching on starts cold.
    configs->setConfigs(configWith(std::nullopt, true));
    const auto restored = runSync(storage->restoreFromCache());
    EXPECT_EQ(restored.errorMessage(), "Не удалось прочесть из базы данных");
}

TEST_F(SyncStand, ARefreshEmptiesTheRoomsAtOnceClearsTheCacheAndSyncsCold) {
    makeStorage();
    runSync(makeSync().initialize());
    ASSERT_FALSE(sync->rooms().isEmpty());
    stand.clearRequests();
    auto refreshing = sync->initialize(true);
    EXPECT_TRUE(sync->rooms().isEmpty());
    EXPECT_TRUE(sync->isLoading());
    runSync(std::move(refreshing));
    EXPECT_FALSE(sync->isLoading());
    EXPECT_FALSE(sync->isSyncPaused());
    const auto sent = syncRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(queryNames(sent[0]), kColdQuery);
    EXPECT_NE(sync->getRoomById(roomId), nullptr);
}

TEST_F(SyncStand, AForcedStepDuringASlowTickSendsTwoRequestsAndAppliesOneReply) {
    runSync(makeSync(false).initialize());
    const QString token = *sync->lastSyncId();
    sendMessage(roomId, "новое");
    stand.clearRequests();
    testsupport::StandScript slow;
    slow.method = "GET";
    slow.path = "/_matrix/client/v3/sync";
    slow.json = R"({"next_batch": "s_slow", "rooms": {"join": {}}})";
    slow.delayMs = 600;
    stand.script(slow);
    timers.advance(1s); // the tick's step waits for the slow reply
    ASSERT_TRUE(sync->isSyncing());
    runSync(sync->doSync());
    EXPECT_NE(sync->lastSyncId(), token);
    const auto applied = sync->lastSyncId();
    // The slow reply was asked with the old token: it comes in and is dropped.
    ASSERT_TRUE(spinUntil([this] { return syncRequests().size() == 2 && !sync->isSyncing(); }, 3s));
    wait(700ms);
    EXPECT_EQ(sync->lastSyncId(), applied);
    const auto sent = syncRequests();
    EXPECT_EQ(queryValue(sent[0], "since"), token);
    EXPECT_EQ(queryValue(sent[1], "since"), token);
}

TEST_F(SyncStand, PausedTicksSendNothingAndTheTimerFollowsTheWindowAndTheRemoteInterval) {
    runSync(makeSync(false).initialize());
    stand.clearRequests();
    sync->pause();
    tick(5s);
    EXPECT_TRUE(syncRequests().empty());
    sync->resume();
    EXPECT_TRUE(syncRequests().empty());
    tick(1s);
    EXPECT_EQ(syncRequests().size(), 1u);

    // Minimised half way through a period: the next request one new period (10 s) later.
    stand.clearRequests();
    tick(500ms);
    window->minimize();
    EXPECT_EQ(sync->pollPeriod(), 10s);
    tick(9900ms);
    EXPECT_TRUE(syncRequests().empty());
    tick(100ms);
    EXPECT_EQ(syncRequests().size(), 1u);

    window->restore();
    configs->setConfigs(configWith(boost::json::value("5"), std::nullopt));
    EXPECT_EQ(sync->pollPeriod(), 5s);
    // Text that is not a number counts as 1 s.
    configs->setConfigs(configWith(boost::json::value("abc"), std::nullopt));
    EXPECT_EQ(sync->pollPeriod(), 1s);
}

TEST_F(SyncStand, ReplySectionsArePublishedJoinInviteLeaveAndCached) {
    makeStorage();
    runSync(makeSync().initialize());
    runSync(storage->flush());
    // The cold sync's own batches may still wait in the queue when nothing above turned the loop.
    QCoreApplication::processEvents();
    std::vector<QString> published;
    QObject::connect(sync.get(), &MessengerSyncState::syncEvents,
                     [&](const MessengerSyncEvents& batch) { published.push_back(batch.roomId); });
    const QString before = *sync->lastSyncId();
    testsupport::StandScript reply;
    reply.method = "GET";
    reply.path = "/_matrix/client/v3/sync";
    reply.json = R"({"next_batch": "s_next",
      "rooms": {
        "leave": {"!gone:lumo.test": {"timeline": {"events": [
          {"type": "m.room.message", "event_id": "$l1", "sender": "@a:lumo.test", "origin_server_ts": 1700000000000,
           "content": {"msgtype": "m.text", "body": "пока"}}]}}},
        "invite": {"!invited:lumo.test": {"invite_state": {"events": [
          {"type": "m.room.name", "state_key": "", "sender": "@a:lumo.test", "content": {"name": "Приглашение"}}]}}},
        "join": {")" +
                 roomId.toStdString() + R"(": {"timeline": {"events": [
          {"type": "m.room.message", "event_id": "$j1", "sender": "@a:lumo.test", "origin_server_ts": 1700000000001,
           "content": {"msgtype": "m.text", "body": "привет"}}]}}}}})";
    stand.script(reply);
    runSync(sync->doSync());
    EXPECT_TRUE(published.empty()) << published.size(); // never inside the step
    ASSERT_TRUE(spinUntil([&] { return published.size() == 2; }));
    EXPECT_EQ(published, (std::vector<QString>{roomId, "!invited:lumo.test"}));
    EXPECT_EQ(sync->lastSyncId(), "s_next");
    QStringList available;
    for (const RoomPtr& room : sync->availableRooms())
        available << room->id();
    EXPECT_TRUE(available.contains("!invited:lumo.test"));
    EXPECT_EQ(sync->getRoomById("!gone:lumo.test"), nullptr);
    EXPECT_EQ(archived, QStringList{"!gone:lumo.test"});

    runSync(storage->flush());
    const auto restored = runSync(storage->restoreFromCache());
    ASSERT_TRUE(restored.isSuccess()) << restored.errorMessage().toStdString();
    EXPECT_EQ(restored.data->prevBatch, "s_next");
    QStringList ids;
    for (const RoomPtr& room : restored.data->rooms)
        ids << room->id();
    EXPECT_TRUE(ids.contains(roomId));
    EXPECT_TRUE(ids.contains("!invited:lumo.test"));
    EXPECT_TRUE(ids.contains("!gone:lumo.test"));
    for (const RoomPtr& room : restored.data->joined()) {
        if (room->id() == roomId) {
            QStringList events;
            for (const Event& event : room->initialEvents())
                events << event.eventId();
            EXPECT_TRUE(events.contains("$j1"));
        }
    }
    EXPECT_NE(before, "s_next");
}

TEST_F(SyncStand, AReplyWithNothingNewTellsNobodyAndWritesNothing) {
    runSync(makeSync(false).initialize());
    wait(50ms); // the cold sync's batches
    const quint64 revision = sync->roomsRevision();
    int heard = 0;
    auto notifier = sync->bindableRooms().addNotifier([&] { ++heard; });
    QSignalSpy batches(sync.get(), &MessengerSyncState::syncEvents);
    stand.clearRequests();
    tick(1s);
    tick(1s);
    ASSERT_EQ(syncRequests().size(), 2u);
    QCoreApplication::processEvents();
    EXPECT_EQ(sync->roomsRevision(), revision);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(batches.count(), 0);
}

TEST_F(SyncStand, RepliesOfTheWrongShapeAreDroppedAndFailuresBackOff) {
    runSync(makeSync(false).initialize());
    const auto token = sync->lastSyncId();
    const char* wrong[] = {R"({"next_batch": "s_x", "rooms": []})", R"({"rooms": {}})",
                           R"({"next_batch": "s_y", "rooms": {"join": []}})"};
    testsupport::StandScript bad;
    bad.method = "GET";
    bad.path = "/_matrix/client/v3/sync";
    const std::chrono::seconds periods[] = {2s, 4s, 8s};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(wrong[i]);
        bad.json = wrong[i];
        stand.script(bad);
        runSync(sync->doSync());
        EXPECT_EQ(sync->lastSyncId(), token);
        EXPECT_EQ(sync->pollPeriod(), periods[i]);
    }
    // One report for the whole run of failures.
    EXPECT_EQ(reports.size(), 1);
    // A stand that does not answer: longer and longer, up to a minute.
    testsupport::StandScript down;
    down.method = "GET";
    down.path = "/_matrix/client/v3/sync";
    down.status = 500;
    down.json = "{}";
    down.times = 4;
    stand.script(down);
    for (int i = 0; i < 4; ++i)
        runSync(sync->doSync());
    EXPECT_EQ(sync->pollPeriod(), MessengerSyncState::kMaxBackoff);
    EXPECT_EQ(reports.size(), 1);
    runSync(sync->doSync());
    EXPECT_EQ(sync->pollPeriod(), 1s);
}

TEST_F(SyncStand, AFailedColdSyncIsRetriedWithTheFilter) {
    testsupport::StandScript down;
    down.method = "GET";
    down.path = "/_matrix/client/v3/sync";
    down.status = 500;
    down.json = "{}";
    stand.script(down);
    runSync(makeSync(false).initialize());
    EXPECT_FALSE(sync->lastSyncId());
    stand.clearRequests();
    tick(2s);
    const auto sent = syncRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(queryNames(sent[0]), kColdQuery);
    EXPECT_TRUE(sync->lastSyncId());
}

TEST_F(SyncStand, WithoutAUsableKeyStoreTheRoomsComeFromTheSyncAndNoFileIsWritten) {
    secureStore->setAvailable(false);
    makeStorage();
    runSync(makeSync().initialize());
    EXPECT_EQ(sync->restoringNetworkState().error(), "Не удалось создать базу данных");
    EXPECT_NE(sync->getRoomById(roomId), nullptr);
    EXPECT_EQ(queryNames(syncRequests().at(0)), kColdQuery);
    tick(1s);
    runSync(storage->flush());
    EXPECT_FALSE(QFile::exists(storage->databasePath()));
}

// A room whose timeline is not open keeps its newest page in memory once a reply is cached, and
// reads the rest back from the cache; an open room, or one without a cache, keeps all it got.
TEST_F(SyncStand, ARoomNotOpenKeepsItsNewestPageAndTheCacheTheRest) {
    struct Case {
        const char* name;
        bool cached;
    };
    for (const Case c : {Case{"cached", true}, Case{"no cache", false}}) {
        SCOPED_TRACE(c.name);
        sync.reset();
        storage.reset();
        secureStore = std::make_shared<InMemorySecureStore>();
        if (c.cached)
            makeStorage();
        RepositoryRoomBackend backend({}, [this] { return storage.get(); });
        backend.install();
        runSync(makeSync(c.cached).initialize());
        QCoreApplication::processEvents();
        const RoomPtr room = sync->getRoomById(roomId);
        ASSERT_NE(room, nullptr);
        // Newer than what the stand's room holds, so the page falls among them.
        const std::int64_t firstMs = QDateTime::currentMSecsSinceEpoch() + 60'000;

        // While the timeline is open, everything stays.
        std::shared_ptr<void> open = room->holdHistory();
        testsupport::StandScript reply;
        reply.method = "GET";
        reply.path = "/_matrix/client/v3/sync";
        reply.json = replyWithMessages(roomId, "s_many1", 0, 60, firstMs);
        stand.script(reply);
        runSync(sync->doSync());
        const qsizetype all = room->initialEvents().size();
        ASSERT_GE(all, 60);
        open.reset();

        reply.json = replyWithMessages(roomId, "s_many2", 60, 1, firstMs);
        stand.script(reply);
        runSync(sync->doSync());
        ASSERT_EQ(sync->lastSyncId(), "s_many2");
        EXPECT_EQ(room->initialEvents().size(), c.cached ? MessengerStorage::kNewestEvents : all + 1);
        EXPECT_EQ(room->initialEvents().front().eventId(), "$many60");
        EXPECT_EQ(room->hasOlderCached(), c.cached);
        if (!c.cached)
            continue;

        runSync(storage->flush());
        for (int i = 0; i < 100 && room->hasOlderCached(); ++i)
            ASSERT_TRUE(runSync(room->loadOlderCached(25)).isSuccess());
        QStringList ids;
        for (const Event& event : room->initialEvents())
            ids << event.eventId();
        EXPECT_EQ(ids.size(), all + 1);
        EXPECT_EQ(QSet<QString>(ids.cbegin(), ids.cend()).size(), ids.size()) << "one row per event";
    }
}
