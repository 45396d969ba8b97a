// The window's state and the sync period it gives, on a manual clock.

#include "common/manual_timers.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "fake_desktop.h"
#include "zanth_common/models/dynamic_config.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/stores/desktop/window_status_state.h"
#include "zanth_common/stores/dynamic_configs_state.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace zanth;
using namespace std::chrono_literals;
using testing_support::FakeWindowManager;
using testing_support::ManualTimers;
using testing_support::runSync;

namespace {

// A remote configuration whose desktop section carries this sync interval (none: no section).
std::optional<DynamicConfig> configWithInterval(std::optional<boost::json::value> interval) {
    auto o = boost::json::parse(R"({
      "headers": {"headerSystemId": "sys", "headerAppId": "app"},
      "cloud": {"gatewayUrl": "https://gw", "microservices": {}},
      "mobile": {"apps": {}}
    })")
                 .as_object();
    // Boost.JSON reads a braced list of name-and-value pairs as an object, hence the doubled
    // braces: with single ones {"syncInterval", 5} would become a two-element array. Given 5, the
    // result is desktop.windows.messengerOnly.syncInterval = 5.
    if (interval)
        o["desktop"] = {{"windows", {{"messengerOnly", {{"syncInterval", *interval}}}}}};
    return DynamicConfig::fromJson(o);
}

// A configuration store that never loads: the tests set its configuration by hand.
std::unique_ptr<DynamicConfigsState> makeWindowConfigs() {
    auto* navigator = new GlobalDispatchingObserver;
    auto configs = std::make_unique<DynamicConfigsState>(
        [](bool) -> QCoro::Task<LoadResult<DynamicConfig>> {
            co_return LoadResult<DynamicConfig>::failure("none");
        },
        [] { return QString("1.0.0"); }, [](std::optional<bool>) {}, *navigator);
    // The store owns it from here. QObject deletes its children in its own destructor, which runs
    // after that of DynamicConfigsState, so the reference holds for the store's whole life.
    navigator->setParent(configs.get());
    return configs;
}

// Holds one initialised store on a fake window. The members are built in this order and destroyed
// in reverse: the store takes window and configs, so it must stay last, and the clock goes first
// because the store is given none and yet follows timers.advance().
class WindowStatusStore : public ::testing::Test {
protected:
    void SetUp() override { runSync(store->initialize()); }

    ManualTimers timers;
    std::shared_ptr<FakeWindowManager> window = std::make_shared<FakeWindowManager>();
    std::unique_ptr<DynamicConfigsState> configs = makeWindowConfigs();
    std::unique_ptr<WindowStatusState> store = std::make_unique<WindowStatusState>(window, *configs);
};

} // namespace

// Every case gets its own clock, window and store, since idle time adds up from one advance to the
// next. The locals hide the fixture's members of the same names.
TEST_F(WindowStatusStore, ThePeriodFollowsTheWindowTheIdleTimeAndTheRemoteInterval) {
    struct Case {
        bool minimized;
        std::chrono::seconds idle;
        std::optional<boost::json::value> remoteInterval;
        std::chrono::seconds period;
    };
    // Read together, the rows give the rule: a period from the window and the idle time, plus the
    // remote interval's excess over 1 s. An open window idle for 172800 s with interval 5 gives
    // 3600 + (5 - 1) = 3604 s, a minimised one without idle time 10 + 4 = 14 s. An interval of 0,
    // a string or a JSON null counts as the default 1 s.
    const std::vector<Case> cases = {
        {false, 0s, std::nullopt, 1s},
        {false, 3599s, std::nullopt, 1s},
        {false, 3600s, std::nullopt, 5s}, // a tick at exactly the step takes it
        {false, 3659s, std::nullopt, 5s},
        {false, 18000s, std::nullopt, 60s},
        {false, 172799s, std::nullopt, 60s},
        {false, 172800s, std::nullopt, 3600s},
        {true, 0s, std::nullopt, 10s},
        {true, 3600s, std::nullopt, 60s},
        {true, 18000s, std::nullopt, 60s}, // no 5 h step when minimised
        {true, 172800s, std::nullopt, 3600s},
        {false, 0s, 5, 5s},
        {false, 172800s, 5, 3604s},
        {true, 0s, 5, 14s},
        {false, 0s, 3, 3s},
        {false, 0s, 0, 1s},
        {false, 3600s, 0, 5s},
        {false, 0s, "three", 1s},
        {false, 0s, boost::json::value(nullptr), 1s},
    };
    for (const Case& c : cases) {
        ManualTimers clock;
        auto window = std::make_shared<FakeWindowManager>();
        auto configs = makeWindowConfigs();
        if (c.remoteInterval)
            configs->setConfigs(configWithInterval(*c.remoteInterval));
        WindowStatusState status(window, *configs);
        runSync(status.initialize());
        if (c.minimized)
            window->minimize();
        clock.advance(c.idle);
        EXPECT_EQ(status.requestDelay(), c.period)
            << (c.minimized ? "minimised" : "open") << ", idle " << c.idle.count() << " s, remote "
            << (c.remoteInterval ? boost::json::serialize(*c.remoteInterval) : std::string("none"));
    }
}

TEST_F(WindowStatusStore, MinimiseAndRestoreChangeThePeriodAtOnce) {
    EXPECT_EQ(store->currentWindowState(), WindowStatus::expanded);
    EXPECT_EQ(store->requestDelay(), 1s);
    EXPECT_EQ(store->toString(), "WindowStatusState{currentWindowState: expanded, requestDelay: 1 s}");

    window->minimize();
    EXPECT_EQ(store->currentWindowState(), WindowStatus::minimized);
    EXPECT_EQ(store->requestDelay(), 10s);
    EXPECT_EQ(store->toString(), "WindowStatusState{currentWindowState: minimized, requestDelay: 10 s}");

    window->restore();
    EXPECT_EQ(store->currentWindowState(), WindowStatus::expanded);
    EXPECT_EQ(store->requestDelay(), 1s);

    // Other window events leave the store alone.
    window->close();
    EXPECT_EQ(store->currentWindowState(), WindowStatus::expanded);
}

TEST_F(WindowStatusStore, RequestDelayNotifiesOnlyWhenItsValueChanges) {
    std::vector<std::chrono::seconds> seen;
    QObject::connect(store.get(), &WindowStatusState::requestDelayChanged,
                     [&] { seen.push_back(store->requestDelay()); });

    // Two days of 60 s ticks: three real changes.
    timers.advance(48h);
    // With no activity the steps fall at 1 h, 5 h and 48 h; the last one is included because the
    // tick at exactly 48 h still runs.
    EXPECT_EQ(seen, (std::vector<std::chrono::seconds>{5s, 60s, 3600s}));

    // Another configuration with the same (default) interval, and a restore of an open window.
    seen.clear();
    configs->setConfigs(configWithInterval(1));
    timers.advance(1min);
    EXPECT_TRUE(seen.empty());

    configs->setConfigs(configWithInterval(5));
    // 3600 + (5 - 1), sent by setConfigs() itself: no time passes on the clock before the check.
    EXPECT_EQ(seen, (std::vector<std::chrono::seconds>{3604s}));

    // The configuration store goes away: the default interval again.
    configs.reset();
    EXPECT_EQ(store->requestDelay(), 3600s);

    // An input that changes while the period stays notifies nobody.
    auto others = makeWindowConfigs();
    // Not initialised, and still it answers 1 s while the first store stands at 3600 s: idle time
    // is counted per store, not per window.
    WindowStatusState second(window, *others);
    int changes = 0;
    QObject::connect(&second, &WindowStatusState::requestDelayChanged, [&] { ++changes; });
    others.reset();
    EXPECT_EQ(second.requestDelay(), 1s);
    EXPECT_EQ(changes, 0);
}

TEST_F(WindowStatusStore, ActivityBringsTheShortestDelayBackAfterMoreThanAMinuteOfQuiet) {
    timers.advance(2h);
    EXPECT_EQ(store->requestDelay(), 5s);
    store->upLastUserActivityTime();
    EXPECT_EQ(store->requestDelay(), 1s) << "a key press after two hours acts at once";
    EXPECT_EQ(store->lastUserActivityTime(), timers.now());

    // Activity less than a minute apart only moves the time: the next tick finds a short idle.
    timers.advance(3590s);
    const QDateTime lastActivity = timers.now();
    store->upLastUserActivityTime();
    // 3590 + 30 = 3620 s have passed since the key press, over the 3600 s step, but just 30 s
    // since this later activity, so the period stays at 1 s.
    timers.advance(30s);
    EXPECT_EQ(store->requestDelay(), 1s);

    timers.advance(1h);
    ASSERT_EQ(store->requestDelay(), 5s);
    // Exactly 60 s after the last activity (the clock moved by hand) does not count as quiet...
    timers.setNow(lastActivity.addSecs(60));
    // The test for quiet is strict: a gap of 60 s is not more than 60 s, so the period is left as
    // it was.
    store->upLastUserActivityTime();
    EXPECT_EQ(store->requestDelay(), 5s);
    // ...61 s does.
    timers.setNow(timers.now().addSecs(61));
    store->upLastUserActivityTime();
    EXPECT_EQ(store->requestDelay(), 1s);
}

TEST_F(WindowStatusStore, AClockSetBackLeavesTheDelayAsItWas) {
    timers.advance(1h);
    ASSERT_EQ(store->requestDelay(), 5s);
    timers.setNow(timers.now().addSecs(-2 * 3600));
    // The last activity now lies in the future: the tick sees -3600 + 60 = -3540 s of idle time.
    // That is no reason to drop from 5 s to 1 s.
    timers.advance(1min);
    EXPECT_EQ(store->requestDelay(), 5s);
}

TEST_F(WindowStatusStore, DisposeStopsListeningAndTicking) {
    EXPECT_EQ(window->listeners.size(), 1u);
    EXPECT_EQ(timers.activeCount(), 1);
    // dispose() must undo both parts of initialize(), the window listener and the tick timer; the
    // minimise below then passes unnoticed.
    runSync(store->dispose());
    EXPECT_TRUE(window->listeners.empty());
    EXPECT_EQ(timers.activeCount(), 0);
    window->minimize();
    EXPECT_EQ(store->currentWindowState(), WindowStatus::expanded);

    // Initialised again (twice): one listener, one timer.
    runSync(store->initialize());
    runSync(store->initialize());
    EXPECT_EQ(window->listeners.size(), 1u);
    EXPECT_EQ(timers.activeCount(), 1);
    // Destroying the store without dispose() has to release the same two things, or the window
    // would keep a listener to a dead object.
    store.reset();
    EXPECT_TRUE(window->listeners.empty());
    EXPECT_EQ(timers.activeCount(), 0);
}

TEST_F(WindowStatusStore, AWindowManagerIsRequired) {
    EXPECT_THROW(WindowStatusState(nullptr, *configs), std::invalid_argument);
}
