// The app-wide stores' start-up and end, and the app clock, on the manual clock.

#include "app/stand_http_stack.h"
#include "app/zanth_common/services/settings/settings_fixture.h"
#include "app/zanth_common/stores/desktop/fake_desktop.h"
#include "app/zanth_core/notifications/fake_notifier.h"
#include "common/manual_timers.h"
#include "common/run_sync.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/router/feature_module.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/global_time_state.h"
#include "zanth_common/utils/completer.h"
#include "zanth_core/notifications/notification_manager.h"
#include "zanth_core/notifications/push_client.h"
#include "zanth_core/store_startup.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace zanth;

namespace {

// The gate and the name are taken by value because the coroutine goes on after the call that made
// it; the log must outlive it. "start" is written before the wait, "end" only after the gate has
// opened and if the probe does not fail.
QCoro::Task<void> storeProbeWaits(std::shared_ptr<Completer> gate, QStringList* log, QString name,
                                  bool fails) {
    log->append("start " + name);
    auto waiting = gate->wait();
    co_await waiting;
    if (fails)
        throw std::runtime_error("the probe store failed");
    log->append("end " + name);
}

// Several passes, because a resumed coroutine can queue further events, which a single pass might
// leave behind.
void turnStoreLoop() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

TEST(StoreStartUp, StoresStartTogetherUnregisteredOnesAreSkippedAndAFailureIsReported) {
    QStringList reports;
    CrashReporter::instance().setSink([&](const CrashReport& r) { reports << r.message; });
    for (const bool oneFails : {false, true}) {
        reports.clear();
        QStringList log;
        // One gate holds all three probes. If the stores ran one after the other, the log would
        // show only "start A" until it opened.
        auto gate = std::make_shared<Completer>();
        // The entry with an empty function is how an unregistered store looks to whenAllStores: it
        // neither logs nor counts as a failure.
        std::vector<StoreStart> starts = {
            {"A", [&] { return storeProbeWaits(gate, &log, "A", false); }},
            {"unregistered", {}},
            {"B", [&, oneFails] { return storeProbeWaits(gate, &log, "B", oneFails); }},
            {"C", [&] { return storeProbeWaits(gate, &log, "C", false); }},
        };
        // Optional, to tell "not finished yet" from "finished with false".
        std::optional<bool> result;
        // A coroutine lambda reaches its captures through the lambda object, so it is a named
        // local that lives until the coroutine has ended, not a temporary.
        auto all = [&]() -> QCoro::Task<void> {
            auto waiting = whenAllStores(std::move(starts));
            result = co_await std::move(waiting);
        };
        auto running = all();
        turnStoreLoop();
        EXPECT_EQ(log, QStringList({"start A", "start B", "start C"}));
        // Checks that there is no result yet, not that the result is false.
        EXPECT_FALSE(result);
        gate->complete();
        turnStoreLoop();
        ASSERT_TRUE(result);
        // One failure turns the joint result to false, but A and C still run to their ends.
        EXPECT_EQ(*result, !oneFails);
        EXPECT_TRUE(log.contains("end A") && log.contains("end C"));
        EXPECT_EQ(reports.filter("the probe store failed").size(), oneFails ? 1 : 0);
    }
    // The sink refers to the local reports, so it is taken out before they go.
    CrashReporter::instance().setSink({});
}

TEST(StoreStartUp, TheVeskFlavourStartsNoTasksNoInsuranceAndNoDazezNotesCheck) {
    const auto main = otherStateNames(App::zanth);
    const auto vesk = otherStateNames(App::vesk);
    for (const char* name : {"TasksState", "DmsState", "DazezNotesState"}) {
        EXPECT_NE(std::find(main.begin(), main.end(), name), main.end()) << name;
        EXPECT_EQ(std::find(vesk.begin(), vesk.end(), name), vesk.end()) << name;
    }
    // Together with the loop above this fixes the difference at the three names: leaving out a
    // fourth would change the count.
    EXPECT_EQ(main.size(), vesk.size() + 3);
}

TEST(StoreStartUp, TheModulesOtherStartsRunByTheListsNamesAndAFailureKeepsTheFlagDown) {
    QTemporaryDir dir;
    // A registry of the test's own, not the shared instance, so nothing registered here reaches
    // other tests.
    ServiceRegistry registry;
    auto settings =
        testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
    registry.registerSingleton<Settings>(settings);
    auto steps = std::make_shared<StartUpSteps>();
    registry.registerSingleton<StartUpSteps>(steps);
    for (const bool oneFails : {false, true}) {
        SCOPED_TRACE(oneFails ? "one fails" : "none fails");
        QStringList log;
        // Makes a start that logs its name. The inner lambda copies name and fails because they
        // are gone when started() returns. It is stored in steps->otherStates, which keeps it
        // alive while its coroutine runs.
        auto started = [&log](QString name, bool fails) {
            return [&log, name, fails]() -> QCoro::Task<void> {
                log << name;
                if (fails)
                    throw std::runtime_error("the probe store failed");
                co_return;
            };
        };
        steps->otherStates = {{"UserState", started("UserState", false)},
                              {"PlacesState", started("PlacesState", oneFails)},
                              {"NoSuchState", started("NoSuchState", false)}};
        // The first pass ends with the flag up. Without lowering it again, the failing pass would
        // read that old true.
        settings->setOtherStatesInitialized(false);
        testing_support::runSync(initializeOtherStates(registry));
        // A name the list does not hold is no start of it.
        EXPECT_EQ(log, QStringList({"UserState", "PlacesState"}));
        EXPECT_EQ(settings->otherStatesInitialized(), !oneFails);
    }
}

TEST(GlobalTime, TheDateChangesOnceAtTheFirstTickAfterMidnightAlsoAfterALogout) {
    // Made before the clock under test, so that the clock takes its time and timer from here. The
    // start is 90 s before midnight: one minute leads to 23:59:30, the next over the change of
    // day.
    testing_support::ManualTimers timers(QDateTime(QDate(2026, 3, 2), QTime(23, 58, 30)));
    int selected = 0, fetched = 0;
    GlobalTimeState clock({[&](const QDateTime&) { ++selected; }, [&] { ++fetched; }});
    QList<QDateTime> published;
    QObject::connect(&clock, &GlobalTimeState::currentDateChanged, [&] { published << clock.currentDate(); });
    clock.initialize();
    // Repeated on purpose: the count of 1 below shows that a running clock gets no second timer.
    clock.initialize();
    EXPECT_EQ(timers.activeCount(), 1);

    timers.advance(std::chrono::seconds(60)); // 23:59:30
    EXPECT_TRUE(published.isEmpty());
    timers.advance(std::chrono::seconds(60)); // 00:00:30, the first tick of the day
    ASSERT_EQ(published.size(), 1);
    EXPECT_EQ(published[0].date(), QDate(2026, 3, 3));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(fetched, 1);
    timers.advance(std::chrono::hours(23)); // 23:00:30, the same day
    EXPECT_EQ(published.size(), 1);

    // A logout stops the clock; the next sign-in starts it again, with one timer.
    clock.dispose();
    EXPECT_EQ(timers.activeCount(), 0);
    // From 23:00:30 this leads to 01:00:30 on 4 March. The change of day goes unnoticed while the
    // clock is stopped.
    timers.advance(std::chrono::hours(2)); // past midnight while stopped
    EXPECT_EQ(published.size(), 1);
    clock.initialize();
    EXPECT_EQ(timers.activeCount(), 1);
    // Within a minute of the restart the missed change is made up for, once, with the date of 4
    // March.
    timers.advance(std::chrono::seconds(60));
    ASSERT_EQ(published.size(), 2);
    EXPECT_EQ(published[1].date(), QDate(2026, 3, 4));
    // 01:01:30 becomes 21:01:30 on the same day, so nothing more may be published.
    timers.advance(std::chrono::hours(20));
    EXPECT_EQ(published.size(), 2);
    EXPECT_EQ(clock.toString(), "currentDate: " + clock.currentDate().toString(Qt::ISODate) + "\n");
}

// The end of start-up: the welcome notification once, 5 s later, only in the office flavour; a tap
// held through the start opens 500 ms later.
TEST(AfterStartUpEnd, TheWelcomeNotificationOnceAndAHeldTapLater) {
    struct Case {
        App flavour;
        bool welcome;
        bool heldTap;
        int notifications;
        int taps;
    };
    // The first two rows differ only in the flavour, so the missing notification in the second is
    // due to that alone. The third has the welcome switched off, to show that a held tap does not
    // depend on it.
    const Case cases[] = {
        {App::zanth, true, false, 1, 0},
        {App::vesk, true, false, 0, 0},
        {App::zanth, false, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flavour " << int(c.flavour) << " welcome " << c.welcome);
        testing_support::ManualTimers timers;
        QTemporaryDir dir;
        ServiceRegistry& registry = ServiceRegistry::instance();
        // The shared instance may still hold what an earlier test registered.
        registry.reset();
        auto settings = testing_support::makeSettings(dir.filePath("prefs.ini"),
                                                      std::make_shared<InMemorySecureStore>(), c.flavour);
        settings->setShowWelcomeNotification(c.welcome);
        registry.registerSingleton<Settings>(settings);
        auto notifier = std::make_shared<notif_testing::FakeDesktopNotifier>();
        LocalNotifications client(notifier, std::make_shared<testing_support::FakeTray>(),
                                  QStringLiteral("ЛУМО Мессенджер"));
        auto manager = std::make_shared<NotificationManager>(client, std::make_shared<SilentPushClient>(),
                                                             NotificationManager::Hooks{});
        registry.registerSingleton<NotificationManager>(manager);
        // The tap is left with the manager before afterStartUpEnd runs, as one that arrived during
        // the start would be.
        if (c.heldTap)
            manager->setPendingPayload(NotificationPayload::fromJsonEncodedString(
                                           QStringLiteral(R"({"entry":"messenger","entry_id":"!a:b"})")),
                                       true);
        int taps = 0;
        auto listening =
            EventBus::instance().subscribe<FcmTapEvent>(nullptr, [&](const FcmTapEvent&) { ++taps; });

        // Not waited for here, since it can end only as the manual clock moves. The loop turns
        // before the first advance so that its delays have begun by then.
        auto ending = afterStartUpEnd(registry);
        turnStoreLoop();
        // The steps add up to 499 ms, then 4999 ms, then 5000 ms. The tap due at 500 ms is absent
        // at the first and present at the second; the welcome due at 5 s is absent at the second
        // and present at the third.
        timers.advance(std::chrono::milliseconds(499));
        turnStoreLoop();
        EXPECT_EQ(taps, 0);
        timers.advance(std::chrono::milliseconds(4500));
        turnStoreLoop();
        notif_testing::settleNotifications();
        EXPECT_TRUE(notifier->requests.isEmpty());
        EXPECT_EQ(taps, c.taps);
        timers.advance(std::chrono::milliseconds(1));
        turnStoreLoop();
        notif_testing::settleNotifications();
        // Stops the test on a wrong count, so requests[0] below is not read from an empty list.
        ASSERT_EQ(notifier->requests.size(), c.notifications);
        if (c.notifications) {
            EXPECT_EQ(notifier->requests[0].summary, QStringLiteral("Добро пожаловать в команду!"));
            EXPECT_EQ(notifier->requests[0].body,
                      QStringLiteral("Я ваш виртуальный помощник. Давайте знакомиться!"));
            // The flag is lowered once the welcome is shown, which is what keeps it to a single
            // time.
            EXPECT_FALSE(settings->showWelcomeNotification());
        }
        // The registry holds the manager, which was made with the local client, so it is emptied
        // before the client goes out of scope.
        registry.reset();
    }
}

} // namespace
