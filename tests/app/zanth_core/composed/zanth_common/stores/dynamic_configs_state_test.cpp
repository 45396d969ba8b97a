/*
 * Drives the configuration store through its loads, its hourly timer and its disposal, and checks
 * what it publishes: computed values, bus events, the crypto switch and the closing of the
 * no-connection page. Most tests give it a loader whose replies they release by hand, oldest
 * first, so a reply can arrive after a dispose or a second start. Releasing a reply resumes the
 * store's coroutine at once, but bus events need flushEvents before they are checked. The last two
 * tests use the real repository against the stand and reset the process-wide service registry at
 * their end.
 */
#include "app/stand_http_stack.h"
#include "common/manual_timers.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/stores/dynamic_configs_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <boost/json.hpp>

#include <stdexcept>
#include <vector>

using namespace zanth;
using namespace std::chrono_literals;

namespace {

boost::json::object baseConfig() {
    return boost::json::parse(R"({
      "headers": {"headerSystemId": "sys", "headerAppId": "app"},
      "cloud": {"gatewayUrl": "https://gw", "microservices": {}},
      "mobile": {"apps": {}}
    })")
        .as_object();
}

// Merges the extra keys into the mobile section. A null desktop leaves the desktop section out,
// which is how the tests get the case of a configuration without one.
DynamicConfig config(const boost::json::object& mobileExtra = {},
                     const boost::json::value& desktop = nullptr) {
    auto o = baseConfig();
    for (const auto& [key, value] : mobileExtra)
        o["mobile"].as_object()[key] = value;
    if (!desktop.is_null())
        o["desktop"] = desktop;
    return DynamicConfig::fromJson(o);
}

// A loader the test answers by hand; each call waits until answer() runs.
struct ManualLoader {
    // One entry per load with the flag the store passed: false for the quiet load, true for a
    // reload. The size tells how many loads were started.
    std::vector<bool> calls;
    std::vector<std::function<void(LoadResult<DynamicConfig>)>> pending;

    // The returned function captures this object's address, so the tests declare the loader before
    // the store and never move it.
    DynamicConfigsState::Loader loader() {
        return [this](bool analyseError) -> QCoro::Task<LoadResult<DynamicConfig>> {
            calls.push_back(analyseError);
            return answerLater();
        };
    }
    // Suspends until the test supplies a result. The result lives in this coroutine's frame, which
    // stays allocated while it is suspended, so the stored closure may write to it through a
    // pointer.
    QCoro::Task<LoadResult<DynamicConfig>> answerLater() {
        struct Awaiter {
            ManualLoader* owner;
            LoadResult<DynamicConfig>* out;
            // Never ready, so each load stays pending at least until the test answers it.
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> h) {
                owner->pending.push_back([h, out = out](LoadResult<DynamicConfig> r) {
                    *out = std::move(r);
                    // The result is written before the resume, because the coroutine returns it as
                    // soon as it goes on.
                    h.resume();
                });
            }
            void await_resume() const noexcept {}
        };
        LoadResult<DynamicConfig> result;
        Awaiter awaiter{this, &result};
        co_await awaiter;
        co_return result;
    }
    // Answers the oldest pending load. With two loads out, the first call therefore serves the
    // earlier one, which the dispose tests rely on. Everything that waits on the load runs before
    // this function returns, up to its next suspension.
    void answer(LoadResult<DynamicConfig> result) {
        ASSERT_FALSE(pending.empty());
        // Taken out of the list before it is called: resuming may start another load, which adds
        // to the same list and could move its elements.
        auto next = pending.front();
        pending.erase(pending.begin());
        next(std::move(result));
    }
};

// Collects the two failure events from the bus. The handlers write through this object's address,
// so it must stay where it was built. The lists come before the subscriptions and so exist before
// a handler can run.
struct Posted {
    std::vector<NoInternetConnectionException> noConnection;
    std::vector<NoConfigsLoadedException> noConfigs;
    Subscription a, b;
    explicit Posted(QObject* context)
        : a(EventBus::instance().subscribe<NoInternetConnectionException>(
              context, [this](const NoInternetConnectionException& e) { noConnection.push_back(e); })),
          b(EventBus::instance().subscribe<NoConfigsLoadedException>(
              context, [this](const NoConfigsLoadedException& e) { noConfigs.push_back(e); })) {}
};

// For tests that set the configuration by hand and never load.
DynamicConfigsState::Loader idleLoader() {
    return [](bool) -> QCoro::Task<LoadResult<DynamicConfig>> {
        co_return LoadResult<DynamicConfig>::failure("this test loads nothing");
    };
}

// Delivers the bus events that the store has posted. The second pass picks up what the handlers of
// the first one have queued.
void flushEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// With no argument, setShowAlert works out the answer from the configuration and the stored
// version; an explicit true wins over both.
TEST(DynamicConfigsState, AlertFollowsTheStoredVersionAndItsBounds) {
    struct Case {
        boost::json::value alert;
        const char* version;
        bool shown;
    };
    const boost::json::value both = {{"fromVersion", "3.10.0"}, {"toVersion", "3.12.0"}, {"message", "m"}};
    const boost::json::value onlyTo = {{"toVersion", "3.12.0"}, {"message", "m"}};
    const boost::json::value onlyFrom = {{"fromVersion", "3.10.0"}, {"message", "m"}};
    const boost::json::value none = {{"message", "m"}};
    // Both bounds are inclusive: 3.10.0 and 3.12.0 show the alert, 3.9.9 and 3.12.1 do not. A
    // missing bound leaves that side open, but an alert with neither bound is not shown, and nor
    // is one for a version that does not parse.
    const std::vector<Case> cases = {
        {both, "3.10.0", true},     {both, "3.12.0", true},         {both, "3.9.9", false},
        {both, "3.12.1", false},    {onlyTo, "3.11.0", true},       {onlyTo, "3.13.0", false},
        {onlyFrom, "3.10.0", true}, {onlyFrom, "9.0.0", true},      {onlyFrom, "3.9.0", false},
        {none, "3.11.0", false},    {both, "not a version", false},
    };
    GlobalDispatchingObserver navigator;
    for (const auto& c : cases) {
        QString version = QString::fromLatin1(c.version);
        // The version is supplied as a function, so the store can ask for it when it needs it.
        DynamicConfigsState state(
            idleLoader(), [&] { return version; }, [](std::optional<bool>) {}, navigator);
        state.setConfigs(config({{"alert", c.alert}}));
        state.setShowAlert();
        EXPECT_EQ(state.showAlert(), c.shown) << boost::json::serialize(c.alert) << " " << c.version;
        state.setShowAlert(true);
        EXPECT_TRUE(state.showAlert());
    }
}

TEST(DynamicConfigsState, ComputedValuesFallBackToTheirDefaults) {
    GlobalDispatchingObserver navigator;
    DynamicConfigsState state(
        idleLoader(), [] { return QString("1.0.0"); }, [](std::optional<bool>) {}, navigator);
    // Nothing is loaded yet, so these are the defaults that callers see before the first load and
    // during a reload.
    EXPECT_FALSE(state.isConfigsLoaded());
    EXPECT_TRUE(state.isCachingAvailable());
    EXPECT_EQ(state.desktopMatrixSyncInterval(), 1s);
    EXPECT_EQ(state.newUserUrl(), "");
    EXPECT_FALSE(state.desktopLastUpdateVersion());

    struct Case {
        boost::json::value desktop;
        std::chrono::seconds interval;
    };
    // Wraps a value of any JSON type as the sync interval, so that wrong types can be tried as
    // well.
    const auto interval = [](boost::json::value v) {
        return boost::json::value{{"windows", {{"messengerOnly", {{"syncInterval", v}}}}}};
    };
    // Zero and a text fall back to one second just like a missing section, so a bad configuration
    // never yields a zero interval here. Only the 5 is taken over.
    for (const Case& c : std::vector<Case>{{nullptr, 1s},
                                           {interval(0), 1s},
                                           {interval(5), 5s},
                                           {interval("five"), 1s},
                                           {boost::json::object{{"windows", boost::json::object{}}}, 1s}}) {
        state.setConfigs(config({}, c.desktop));
        EXPECT_EQ(state.desktopMatrixSyncInterval(), c.interval) << boost::json::serialize(c.desktop);
    }

    // All keys that the getters read are present here, with values that differ from the defaults,
    // so a getter that still returned its default would fail.
    state.setConfigs(
        config({{"messengerCacheAvailable", false}, {"newUserUrl", "https://new"}},
               {{"windows",
                 {{"messengerOnly",
                   {{"syncInterval", 3}, {"update", {{"version", "4.2.0"}, {"link", "https://u"}}}}}}}}));
    EXPECT_TRUE(state.isConfigsLoaded());
    EXPECT_FALSE(state.isCachingAvailable());
    EXPECT_EQ(state.newUserUrl(), "https://new");
    ASSERT_TRUE(state.desktopLastUpdateVersion());
    EXPECT_EQ(state.desktopLastUpdateVersion()->toString(), "4.2.0");
    EXPECT_EQ(state.desktopLastUpdateLink(), QString("https://u"));

    // Connected after the interval has become 3, so the counter sees only the next change.
    int intervalChanges = 0;
    QObject::connect(&state, &DynamicConfigsState::desktopMatrixSyncIntervalChanged,
                     [&] { ++intervalChanges; });
    // This configuration drops the update and the mobile keys but keeps the interval at 3. The
    // signal follows the computed value, not each new configuration.
    state.setConfigs(config({}, interval(3)));
    EXPECT_EQ(intervalChanges, 0) << "an equal interval is no change";
}

TEST(DynamicConfigsState, ReloadsReportFailuresAndRunOneAtATime) {
    ManualLoader loader;
    std::vector<std::optional<bool>> crypto;
    GlobalDispatchingObserver observer;
    DynamicConfigsState state(
        loader.loader(), [] { return QString("1.0.0"); }, [&](std::optional<bool> v) { crypto.push_back(v); },
        observer);
    QObject context;
    Posted posted(&context);
    observer.didPush("home");
    // Puts the no-connection page on top, as it would be after a lost connection; a later
    // successful reload has to close it.
    observer.didPush("no_connect");

    // A lost connection: the event with a retry, nothing loaded.
    auto first = state.reloadDynamicConfigs();
    EXPECT_TRUE(state.isLoading());
    auto second = state.reloadDynamicConfigs();
    EXPECT_EQ(loader.calls, std::vector<bool>({true})) << "one reload at a time";
    // The last argument marks a lost connection and decides which event is posted. The same kind
    // of failure without it, further down, becomes a failed configuration load.
    loader.answer(LoadResult<DynamicConfig>::failure("нет сети", std::nullopt, true));
    flushEvents();
    EXPECT_FALSE(state.isLoading());
    EXPECT_FALSE(state.isConfigsLoaded());
    ASSERT_EQ(posted.noConnection.size(), 1u);
    EXPECT_TRUE(posted.noConfigs.empty());
    // The failure reaches the user through the event alone; the store's error text stays empty.
    EXPECT_TRUE(state.error().isNull());

    // Its retry reloads; another failure is a failed configuration load.
    posted.noConnection.front().callback();
    // The callback carried by the event starts the reload directly, so the second load is counted
    // without any event processing.
    EXPECT_EQ(loader.calls.size(), 2u);
    loader.answer(LoadResult<DynamicConfig>::failure("500"));
    flushEvents();
    ASSERT_EQ(posted.noConfigs.size(), 1u);
    EXPECT_EQ(posted.noConfigs[0].title, "Не удалось загрузить конфигурацию сервисов");
    EXPECT_EQ(posted.noConfigs[0].message, "Проверьте подключение к сети и нажмите «Повторить»\n"
                                           "Если проблема сохраняется - попробуйте повторить позднее");
    EXPECT_EQ(posted.noConfigs[0].buttonText, "Повторить");

    // Success closes the no-connection page and copies the crypto switch.
    posted.noConfigs[0].callback();
    loader.answer(LoadResult<DynamicConfig>::success(config({{"isCryptoAvailable", true}})));
    EXPECT_TRUE(state.isConfigsLoaded());
    // Only the page on top was closed; the one below it is still there.
    EXPECT_EQ(observer.routes(), QStringList{"home"});
    EXPECT_EQ(crypto.back(), std::optional<bool>(true));

    // A page other than no_connect on top stays.
    observer.didPush("settings");
    // With another page on top, success must close nothing, or the user would lose the page being
    // used.
    auto third = state.reloadDynamicConfigs();
    EXPECT_FALSE(state.isConfigsLoaded()) << "a reload empties the configuration while it runs";
    loader.answer(LoadResult<DynamicConfig>::success(config()));
    EXPECT_EQ(observer.routes(), (QStringList{"home", "settings"}));
}

TEST(DynamicConfigsState, InitializeLoadsQuietlyAndStartsOneHourlyTimer) {
    // Replaces real waiting: the hourly ticks below happen only when the test advances this clock.
    testing_support::ManualTimers manual;
    ManualLoader loader;
    std::vector<std::optional<bool>> crypto;
    GlobalDispatchingObserver navigator;
    DynamicConfigsState state(
        loader.loader(), [] { return QString("1.0.0"); }, [&](std::optional<bool> v) { crypto.push_back(v); },
        navigator);
    QObject context;
    Posted posted(&context);

    bool ready = false;
    // The lambda is kept in a variable because its coroutine uses the captured references through
    // the closure object. If that were a temporary, the references would dangle after the first
    // suspension.
    auto body = [&]() -> QCoro::Task<void> {
        auto initializing = state.initialize();
        co_await std::move(initializing);
        ready = true;
    };
    auto run = body();
    // initialize does not finish before the first load has been answered, so a caller that awaits
    // it gets the store with the outcome already applied.
    EXPECT_FALSE(ready);
    EXPECT_FALSE(state.isLoading()) << "the quiet load shows no loading";
    loader.answer(LoadResult<DynamicConfig>::failure("500"));
    EXPECT_TRUE(ready);
    flushEvents();
    EXPECT_TRUE(posted.noConfigs.empty()) << "the quiet load reports nothing";
    // A failed quiet load still passes on the switch, as no value.
    EXPECT_EQ(crypto.back(), std::nullopt);
    EXPECT_EQ(loader.calls, std::vector<bool>({false}));

    // Ticks reload; a tick during a slow reload starts none.
    manual.advance(3600s);
    // The tick goes through the reporting reload: its flag is true, while the first load had
    // false.
    EXPECT_EQ(loader.calls, (std::vector<bool>{false, true}));
    // Two more ticks pass while the reload is unanswered, and neither adds a load.
    manual.advance(7200s);
    EXPECT_EQ(loader.calls.size(), 2u);
    loader.answer(LoadResult<DynamicConfig>::success(config()));
    manual.advance(3600s);
    EXPECT_EQ(loader.calls.size(), 3u);
    loader.answer(LoadResult<DynamicConfig>::success(config()));

    // dispose and initialize again: still one timer.
    auto disposing = state.dispose();
    EXPECT_FALSE(state.hasUpdateTimer());
    auto again = state.initialize();
    loader.answer(LoadResult<DynamicConfig>::success(config()));
    // This count is the direct check for a leftover timer. With two timers the second tick could
    // find a reload already running and be skipped, so counting loads would not show the
    // difference.
    EXPECT_EQ(manual.activeCount(), 1);
    const auto before = loader.calls.size();
    manual.advance(3600s);
    EXPECT_EQ(loader.calls.size(), before + 1);
    loader.answer(LoadResult<DynamicConfig>::success(config()));
}

// The timer starts only after the first load, so a dispose during that load finds no timer to
// stop. The waiting initialize has to notice the dispose when it resumes.
TEST(DynamicConfigsState, DisposeDuringTheFirstLoadLeavesNoTimer) {
    testing_support::ManualTimers manual;
    ManualLoader loader;
    GlobalDispatchingObserver navigator;
    DynamicConfigsState state(
        loader.loader(), [] { return QString("1.0.0"); }, [](std::optional<bool>) {}, navigator);

    auto first = state.initialize();
    auto disposing = state.dispose();
    loader.answer(LoadResult<DynamicConfig>::success(config()));
    EXPECT_FALSE(state.hasUpdateTimer());
    EXPECT_EQ(manual.activeCount(), 0);
    // A full period passes, so a timer left behind by the disposed run would show as a second
    // load.
    manual.advance(3600s);
    EXPECT_EQ(loader.calls.size(), 1u) << "no reload after logout";

    // Initialised again while a load of the disposed run is still pending: one timer.
    auto second = state.initialize();
    auto disposingAgain = state.dispose();
    auto third = state.initialize();
    loader.answer(LoadResult<DynamicConfig>::success(config()));
    loader.answer(LoadResult<DynamicConfig>::success(config()));
    EXPECT_TRUE(state.hasUpdateTimer());
    EXPECT_EQ(manual.activeCount(), 1);
}

// Walks through each kind of load with a dispose in the middle. A reply to a run that has been
// disposed must not change the configuration, the crypto switch, the pages or the bus.
TEST(DynamicConfigsState, ADisposeDropsWhatEachLoadStillOutBringsBack) {
    testing_support::ManualTimers manual;
    ManualLoader loader;
    std::vector<std::optional<bool>> crypto;
    GlobalDispatchingObserver navigator;
    // The page that a successful reload would close; as long as it is on the stack, no dropped
    // reply has acted as a success.
    navigator.didPush("no_connect");
    DynamicConfigsState state(
        loader.loader(), [] { return QString("1.0.0"); }, [&](std::optional<bool> v) { crypto.push_back(v); },
        navigator);
    QObject context;
    Posted posted(&context);
    // Has the crypto switch on, while a plain config() reads as off, so the values written show
    // which reply was accepted.
    const auto loaded = config({{"isCryptoAvailable", true}});

    // The quiet load.
    auto quiet = state.loadDynamicConfigs();
    auto disposing = state.dispose();
    loader.answer(LoadResult<DynamicConfig>::success(loaded));
    EXPECT_FALSE(state.isConfigsLoaded());
    EXPECT_TRUE(crypto.empty()) << "the settings' switch is not written for a disposed store";

    // The reload: its failure is not reported, its loading ends with the dispose.
    auto reloading = state.reloadDynamicConfigs();
    ASSERT_TRUE(state.isLoading());
    auto disposingAgain = state.dispose();
    // Loading ends with the dispose itself, not when the late reply comes in; otherwise the store
    // would look busy for as long as the old request takes.
    EXPECT_FALSE(state.isLoading());
    loader.answer(LoadResult<DynamicConfig>::failure("нет сети", std::nullopt, true));
    flushEvents();
    EXPECT_TRUE(posted.noConnection.empty());
    // ...nor its success: nothing filled, the no-connection page left alone.
    auto reloadingAgain = state.reloadDynamicConfigs();
    auto disposingThird = state.dispose();
    loader.answer(LoadResult<DynamicConfig>::success(loaded));
    EXPECT_FALSE(state.isConfigsLoaded());
    EXPECT_EQ(navigator.routes(), QStringList{"no_connect"});

    // A retry collected before the logout does nothing after it.
    auto failing = state.reloadDynamicConfigs();
    loader.answer(LoadResult<DynamicConfig>::failure("нет сети", std::nullopt, true));
    flushEvents();
    ASSERT_EQ(posted.noConnection.size(), 1u);
    auto logout = state.dispose();
    const auto calls = loader.calls.size();
    // The retry keeps pointing at the store but belongs to the run before the dispose, so it must
    // not start a load.
    posted.noConnection.front().callback();
    EXPECT_EQ(loader.calls.size(), calls);

    // Initialised again, the store takes the new run's reply, never the old run's.
    auto first = state.initialize();
    auto disposingFirst = state.dispose();
    auto second = state.initialize();
    // Replies go out oldest first, so this one belongs to the disposed run, although a newer run
    // is already waiting for its own.
    loader.answer(LoadResult<DynamicConfig>::success(loaded));
    EXPECT_FALSE(state.isConfigsLoaded()) << "the reply to the disposed run";
    EXPECT_FALSE(state.hasUpdateTimer());
    loader.answer(LoadResult<DynamicConfig>::success(config()));
    EXPECT_TRUE(state.isConfigsLoaded());
    EXPECT_TRUE(state.hasUpdateTimer());
    // The single entry is false, from the last reply alone. None of the dropped replies wrote the
    // switch, and nor did the reload that failed while the store was live.
    EXPECT_EQ(crypto, std::vector<std::optional<bool>>{false});
}

// An empty std::function is refused in the constructor, so the mistake shows when the store is
// built and not at the first load or version check. The observer is a reference and cannot be left
// out.
TEST(DynamicConfigsState, EveryCollaboratorIsRequired) {
    GlobalDispatchingObserver navigator;
    const auto version = [] { return QString("1.0.0"); };
    const auto crypto = [](std::optional<bool>) {};
    EXPECT_THROW(DynamicConfigsState({}, version, crypto, navigator), std::invalid_argument);
    EXPECT_THROW(DynamicConfigsState(idleLoader(), {}, crypto, navigator), std::invalid_argument);
    EXPECT_THROW(DynamicConfigsState(idleLoader(), version, {}, navigator), std::invalid_argument);
}

TEST(DynamicConfigsState, LoadsTheStandsConfiguration) {
    testsupport::TestStand stand;
    QTemporaryDir dir;
    // Also fills the service registry from which the repository is taken on the next line, so this
    // has to come first.
    auto settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
    auto& repository = ServiceRegistry::instance().get<DynamicConfigsRepository>();
    GlobalDispatchingObserver navigator;

    DynamicConfigsState state(repository, *settings, navigator);
    testing_support::runSync(state.loadDynamicConfigs());
    ASSERT_TRUE(state.isConfigsLoaded());
    EXPECT_EQ(state.desktopMatrixSyncInterval(), 1s);
    ASSERT_TRUE(state.desktopLastUpdateVersion());
    EXPECT_EQ(state.desktopLastUpdateVersion()->toString(), "4.2.0");
    EXPECT_EQ(stand.requests("/lumo-user-params/api/v1/common").size(), 1u);
    // The registry is shared by the whole process, so it is emptied for the test that follows.
    ServiceRegistry::instance().reset();
}

TEST(DynamicConfigsState, AReloadAgainstTheStandReportsALostConnectionOnce) {
    testsupport::TestStand stand;
    QTemporaryDir dir;
    auto settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
    auto& repository = ServiceRegistry::instance().get<DynamicConfigsRepository>();
    GlobalDispatchingObserver navigator;
    const QString path = "/lumo-user-params/api/v1/common";

    DynamicConfigsState state(repository, *settings, navigator);
    QObject context;
    Posted posted(&context);
    std::vector<bool> loading;
    // Records each change of loading, so the list shows that one reload switches it on and off
    // exactly once, even when the connection drops.
    QObject::connect(&state, &NetworkState::isLoadingChanged, [&] { loading.push_back(state.isLoading()); });

    testsupport::StandScript drop;
    drop.method = "GET";
    drop.path = path;
    drop.fault = testsupport::StandFault::Drop;
    drop.times = 0;
    // The handle is kept so that the fault can be lifted before the retry.
    const auto dropping = stand.script(drop);
    testing_support::runSync(state.reloadDynamicConfigs());
    flushEvents();
    // From here on the stand gives its normal answer again; with the fault still in place the
    // retry below would fail too.
    stand.removeScript(dropping);
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
    EXPECT_FALSE(state.isConfigsLoaded());
    EXPECT_TRUE(state.error().isNull());
    EXPECT_TRUE(posted.noConfigs.empty());
    ASSERT_EQ(posted.noConnection.size(), 1u);

    // Its retry repeats the reload, which now succeeds.
    const auto before = stand.requests(path).size();
    // Unlike the hand-held loader, this goes over a real connection: the callback returns with the
    // request still out, and the reply needs the event loop, hence the wait below.
    posted.noConnection.front().callback();
    EXPECT_TRUE(state.isLoading());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !state.isLoading(); }, 10000));
    EXPECT_TRUE(state.isConfigsLoaded());
    EXPECT_FALSE(state.isLoading());
    // One more request than before the retry: it reloads once and does not repeat.
    EXPECT_EQ(stand.requests(path).size(), before + 1);
    flushEvents();
    // Events are flushed once more before this check, so a second report of the same lost
    // connection would be seen here.
    EXPECT_EQ(posted.noConnection.size(), 1u);
    ServiceRegistry::instance().reset();
}

} // namespace
