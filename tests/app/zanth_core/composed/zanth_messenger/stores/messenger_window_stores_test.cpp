// The composed messenger with the window's two stores of the start-up table: the poll's period
// follows the window status the table registers, and the unread count reaches the tray icon of
// the window-size store.

#include "app/zanth_messenger/stores/sync_fixture.h"

#include "zanth_common/stores/desktop/window_size_lock_state.h"
#include "zanth_core/desktop_window_registration.h"
#include "zanth_messenger/stores/messenger_state.h"

using namespace messenger_stand;

namespace {

RoomPtr roomWithUnreadCount(const QString& id, std::int64_t count) {
    Room::Init init;
    init.id = id;
    init.membership = Membership::join;
    init.notificationCount = count;
    return std::make_shared<Room>(init);
}

} // namespace

class ComposedWindowStores : public SyncStand {
protected:
    static ServiceRegistry& registry() { return ServiceRegistry::instance(); }
    // The table's rows again, over the fixture's window and tray instead of the host's.
    void useFakeDesktop() {
        registerWindowStatus(registry(), window);
        registerWindowSizeLock(registry(), window, tray);
    }
    MessengerState& startRoot() {
        MessengerState& state = registry().get<MessengerState>();
        runSync(state.initialize());
        stand.clearRequests();
        return state;
    }
    void advance(MessengerState& state, std::chrono::milliseconds by) {
        timers.advance(by);
        spinUntil([&state] { return !state.syncState().isSyncing(); });
    }

    std::shared_ptr<testing_support::FakeTray> tray = std::make_shared<testing_support::FakeTray>();
};

TEST_F(ComposedWindowStores, TheTableMakesTheSizeStoreAtOnceAndTheStatusAtTheSyncsStart) {
    EXPECT_TRUE(registry().isReady<WindowSizeLockState>());
    ASSERT_TRUE(registry().isRegistered<WindowStatusState>());
    EXPECT_FALSE(registry().isReady<WindowStatusState>());

    MessengerState& state = startRoot();
    EXPECT_TRUE(registry().isReady<WindowStatusState>());
    EXPECT_EQ(state.syncState().pollPeriod(), 1s);

    // The registered remote configuration's interval stretches the period; the count starts anew.
    advance(state, 500ms);
    registry().get<DynamicConfigsState>().setConfigs(configWith(boost::json::value("5"), std::nullopt));
    EXPECT_EQ(registry().get<WindowStatusState>().requestDelay(), 5s);
    EXPECT_EQ(state.syncState().pollPeriod(), 5s);
    advance(state, 4900ms);
    EXPECT_TRUE(syncRequests().empty());
    advance(state, 100ms);
    EXPECT_EQ(syncRequests().size(), 1u);
}

TEST_F(ComposedWindowStores, MinimisingAndActivityAfterQuietSetTheNextRequest) {
    useFakeDesktop();
    MessengerState& state = startRoot();
    MessengerSyncState& sync = state.syncState();

    // Minimised half way through a period: the next request one new period (10 s) later.
    advance(state, 500ms);
    window->minimize();
    EXPECT_EQ(sync.pollPeriod(), 10s);
    advance(state, 9900ms);
    EXPECT_TRUE(syncRequests().empty());
    advance(state, 100ms);
    EXPECT_EQ(syncRequests().size(), 1u);

    // Restored: 1 s at once.
    window->restore();
    stand.clearRequests();
    advance(state, 1s);
    EXPECT_EQ(syncRequests().size(), 1u);

    // Over an hour without input (paused, so the ticks ask nothing) stretches the open window's period;
    // the first input after more than a minute of quiet brings 1 s back at once.
    state.pauseSync();
    advance(state, 1h + 1min); // the status looks once a minute
    EXPECT_EQ(sync.pollPeriod(), 5s);
    state.resumeSync();
    stand.clearRequests();
    registry().get<WindowStatusState>().upLastUserActivityTime();
    EXPECT_EQ(sync.pollPeriod(), 1s);
    advance(state, 1s);
    EXPECT_EQ(syncRequests().size(), 1u);
}

TEST_F(ComposedWindowStores, TheTrayIconFollowsTheUnreadCountOnlyOnAChangeAndOnlyWithItsStore) {
    useFakeDesktop();
    MessengerState& state = startRoot();
    ASSERT_EQ(tray->calls, QStringList{"icon assets/tray/32.ico"});
    tray->calls.clear();

    const QString active = "icon assets/tray/32_active.ico";
    const QString normal = "icon assets/tray/32.ico";
    const struct {
        std::int64_t count;
        bool storeRegistered;
        QStringList trayCalls;
    } steps[] = {
        {0, true, {}},
        {1, true, {active}},
        {4, true, {}},
        {0, true, {normal}},
        {2, true, {active}},
        // The table may leave the store out: the count goes on, nobody is told.
        {0, false, {}},
        {3, false, {}},
    };
    const RoomPtr room = roomWithUnreadCount("!tray:t", 0);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.count);
        if (!step.storeRegistered && registry().isRegistered<WindowSizeLockState>())
            registry().unregister<WindowSizeLockState>();
        tray->calls.clear();
        room->setNotificationCount(step.count);
        state.syncState().handleRoomList({room});
        EXPECT_EQ(state.unreadBadgeCount(), step.count);
        EXPECT_EQ(tray->calls, step.trayCalls);
    }
}
