// The room behind an invite link: the id to open, the preview of a room the user does not have
// until the link expires, and the invite-link route that opens it.

#include "app/zanth_messenger/stores/sync_fixture.h"

#include "zanth_common/router/route_tree.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_messenger/router/room_join_route.h"
#include "zanth_messenger/stores/messenger_state.h"

using namespace messenger_stand;

namespace {

// Resolves invite links through the external-room store while the stand's link endpoint gives
// scripted answers, then drives the join route over the same store. A link to a room the user has
// yields just the id; a valid link to another room also leaves a preview, which the root store
// finds by id. Expiry follows the manual timers, so a test moves the clock to pass it. A fetch
// that finds no connection hands out a callback that repeats it.
const QString kExternalRoom = QStringLiteral("!external:lumo.test");

} // namespace

class ExternalRoomStand : public SyncStand {
protected:
    MessengerState& root() { return ServiceRegistry::instance().get<MessengerState>(); }
    MessengerRepository& repository() { return ServiceRegistry::instance().get<MessengerRepository>(); }

    // The link check answers with a room the user does not have, expiring as given.
    void scriptUnknownRoomLink(const QString& linkId, std::optional<qint64> expiresMs) {
        testsupport::StandScript script;
        script.method = "GET";
        script.path = "/_matrix/client/v3/link/" + linkId;
        // Without an expiry the key is left out of the answer, not sent as null or zero.
        script.json =
            R"({"room_id": ")" + kExternalRoom.toStdString() +
            R"(", "room_name": "Внешний канал", "topic": "О нас", "creator_id": "@anna.sokolova_go.lumo.test:lumo.test")" +
            (expiresMs ? ", \"expire_ts_millis\": " + std::to_string(*expiresMs) : std::string()) + "}";
        stand.script(script);
    }
};

TEST_F(ExternalRoomStand, AnUnknownRoomIsPreviewedUntilItsLinkExpiresAboutASecondLater) {
    MessengerState& state = root();
    runSync(state.initialize());
    MessengerExternalRoomState& external = state.externalRoomState();
    // The root store's initialization has already started the expiry check; the test does not
    // start it itself.
    EXPECT_TRUE(external.isExpiryCheckRunning());

    // The server checks expiry against the real clock: the manual clock starts there.
    timers.setNow(QDateTime::currentDateTimeUtc());
    const qint64 expires = timers.now().addMSecs(1000).toMSecsSinceEpoch();
    scriptUnknownRoomLink("expiring", expires);
    EXPECT_EQ(runSync(external.fetchByLink("expiring")), kExternalRoom);
    ASSERT_NE(external.room(), nullptr);
    EXPECT_EQ(external.room()->title(), "Внешний канал");
    EXPECT_EQ(external.room()->linkId(), "expiring");
    // The room page finds the preview through the root store.
    EXPECT_EQ(state.getRoomById(kExternalRoom), external.room());

    // At 900 ms the link still has 100 ms to live. The next step brings the total to 2000 ms, a
    // full second past the expiry, which leaves the periodic check time to notice it.
    timers.advance(900ms);
    EXPECT_NE(external.room(), nullptr);
    timers.advance(1100ms);
    EXPECT_EQ(external.room(), nullptr);
    // The root store must lose the room together with the preview, or a room page could still open
    // it.
    EXPECT_EQ(state.getRoomById(kExternalRoom), nullptr);

    // Without an expiry the preview stays.
    scriptUnknownRoomLink("forever", std::nullopt);
    EXPECT_EQ(runSync(external.fetchByLink("forever")), kExternalRoom);
    timers.advance(1h);
    EXPECT_NE(external.room(), nullptr);

    // The reset ends the check and the preview; a later start runs it again.
    runSync(state.reset());
    EXPECT_EQ(external.room(), nullptr);
    EXPECT_FALSE(external.isExpiryCheckRunning());
    runSync(external.initialize());
    EXPECT_TRUE(external.isExpiryCheckRunning());
}

TEST_F(ExternalRoomStand, AKnownRoomGivesItsIdWithoutAPreviewAndBadLinksGiveNothing) {
    MessengerState& state = root();
    runSync(state.initialize());
    MessengerExternalRoomState& external = state.externalRoomState();
    // This link is made by the server for the fixture's own room, so it leads to a room the client
    // already holds.
    const LoadResult<QString> link = runSync(repository().generateInviteLink(std::nullopt, roomId));
    ASSERT_TRUE(link.isSuccess()) << link.errorMessage().toStdString();
    stand.clearRequests();

    EXPECT_EQ(runSync(external.fetchByLink(*link.data)), roomId);
    EXPECT_EQ(external.room(), nullptr);

    EXPECT_EQ(runSync(external.fetchByLink(QString())), std::nullopt);
    // The single request belongs to the fetch before; the empty link was turned down without
    // asking the server.
    EXPECT_EQ(stand.requests("/_matrix/client/v3/link/").size(), 1u);

    EXPECT_EQ(runSync(external.fetchByLink("unknown-link")), std::nullopt);
    EXPECT_FALSE(external.error().isEmpty());

    // A link whose moment has passed is an error, not a room.
    scriptUnknownRoomLink("old", QDateTime::currentMSecsSinceEpoch() - 60000);
    // The server still answers with a room, but its expiry lies 60 seconds back, so the store has
    // to refuse it by itself.
    EXPECT_EQ(runSync(external.fetchByLink("old")), std::nullopt);
    EXPECT_EQ(external.error(), "Текущая ссылка неактуальна");
    EXPECT_EQ(external.room(), nullptr);
}

TEST_F(ExternalRoomStand, OfflineTheNoConnectionEventRetriesTheSameLink) {
    MessengerState& state = root();
    runSync(state.initialize());
    std::function<void()> retry;
    QObject context;
    auto subscription = EventBus::instance().subscribe<NoInternetConnectionException>(
        &context, [&](const NoInternetConnectionException& e) { retry = e.callback; });
    testsupport::StandScript dropped;
    dropped.path = "/_matrix/client/v3/link/offline";
    dropped.fault = testsupport::StandFault::Drop;
    dropped.times = 0;
    const std::int64_t id = stand.script(dropped);
    EXPECT_EQ(runSync(state.externalRoomState().fetchByLink("offline")), std::nullopt);
    // The drop is lifted before the retry, so that the second request can reach the answer
    // scripted below for the same link.
    stand.removeScript(id);
    ASSERT_TRUE(retry);
    // Being offline is told by the event, so the store's error stays null.
    EXPECT_TRUE(state.externalRoomState().error().isNull());

    scriptUnknownRoomLink("offline", std::nullopt);
    // The callback takes no argument: it has to remember the link it was made for.
    retry();
    ASSERT_TRUE(spinUntil([&] { return state.externalRoomState().room() != nullptr; }));
    EXPECT_EQ(state.externalRoomState().room()->id(), kExternalRoom);
}

TEST_F(ExternalRoomStand, TheInviteLinkRouteOpensTheRoomOrTellsThatTheLinkLeadsNowhere) {
    MessengerState& state = root();
    runSync(state.initialize());
    ZanthRouter router(declareRouteTree());
    int dialogs = 0;
    RoomJoinRouteHooks hooks;
    // The hooks give the route the store under test and replace the dialog with a counter.
    hooks.externalRoom = [&state] { return &state.externalRoomState(); };
    hooks.showLinkIsExpiredOrWrong = [&dialogs]() -> QCoro::Task<void> {
        ++dialogs;
        co_return;
    };
    installRoomJoinRoute(router, hooks);

    scriptUnknownRoomLink("good", std::nullopt);
    router.start(QStringLiteral("/messenger/join/good"));
    // The route lands on the messenger at once, while the link is still being fetched; the room
    // opens when the answer comes.
    EXPECT_EQ(router.location(), "/messenger");
    ASSERT_TRUE(spinUntil([&] { return router.location() != "/messenger"; }));
    // In the address the colon of the room id is written as two dashes: !external:lumo.test
    // becomes !external--lumo.test.
    EXPECT_EQ(router.location(), "/messenger/room/!external--lumo.test");
    EXPECT_EQ(dialogs, 0);

    router.go(QStringLiteral("/messenger/join/unknown-link"));
    ASSERT_TRUE(
        spinUntil([&] { return stand.requests("/_matrix/client/v3/link/unknown-link").size() == 1; }));
    // A short real wait lets the answer be handled. The dialog's delay runs on the manual timers,
    // so it cannot pass until they are advanced.
    wait(100ms);
    EXPECT_EQ(dialogs, 0) << "the dialog comes after a pause";
    timers.advance(kRoomJoinDialogDelay);
    ASSERT_TRUE(spinUntil([&] { return dialogs == 1; }));
    EXPECT_EQ(router.location(), "/messenger");

    // An empty link only lands on the messenger.
    stand.clearRequests();
    router.go(QStringLiteral("/messenger/join/"));
    wait(100ms);
    // Nothing is expected to happen here, so there is no condition to spin on; the fixed wait
    // gives a wrong request time to show up.
    EXPECT_TRUE(stand.requests("/_matrix/client/v3/link/").empty());
}
