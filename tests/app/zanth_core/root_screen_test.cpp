// The root screen over the program's real services (router, settings on an in-memory secure
// store, the local test back end): application events become pages, messages, locks and
// logouts; the lifecycle on the manual clock; the logout dialog.

#include "app/stand_http_stack.h"
#include "common/manual_timers.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "support/ui/surface_taps.h"
#include "zanth_calendar/stores/dazez_calendar_current_event_state.h"
#include "zanth_calendar/ui/dazez_calendar_event_info_dialog.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/models/notifications/notification_payload.h"
#include "zanth_common/pages/no_connection/no_connection.h"
#include "zanth_common/router/deep_links.h"
#include "zanth_common/router/redirect_state.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/stores/blur_app_state.h"
#include "zanth_common/stores/calendar/dazez_notes_state.h"
#include "zanth_common/stores/network/network_connection_state.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_link.h"
#include "zanth_common/ui/kit/zanth_kit_hooks.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/completer.h"
#include "zanth_core/app_lifecycle.h"
#include "zanth_core/app_message_renderer.h"
#include "zanth_core/my_app.h"
#include "zanth_core/routing.h"
#include "zanth_ideas/stores/your_ideas_state.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace zanth;

namespace {

// Clicks what a person's click at the point of the widget lands on.
void clickAt(QWidget* widget, QPoint point) {
    // childAt gives the deepest visible child under the point, or null where the widget itself is
    // bare. The point is then mapped into the target's own coordinates, which mouseClick expects.
    QWidget* target = widget->childAt(point);
    if (!target)
        target = widget;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(widget, point));
}

void clickCentre(QWidget* widget) {
    clickAt(widget, widget->rect().center());
}

// An application event of a kind nobody handles.
struct ProbeUnknownAppEvent final : AppEvent {};

// Holds a MyApp window over services registered against the stand. Timers on the manual clock move
// only through pass(), while network answers still need real time. The timers are declared first
// and so destroyed last, after the window and the settings.
class RootScreen : public ::testing::Test {
protected:
    void SetUp() override {
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        // Clears any hook before sending, then collects the message of each report; the tests read
        // logouts and unknown events from this list.
        CrashReporter::instance().setBeforeSend({});
        CrashReporter::instance().setSink([this](const CrashReport& r) { reports << r.message; });
        app = std::make_unique<MyApp>();
        // The window counts as visible for the isVisible checks without appearing on the screen.
        app->setAttribute(Qt::WA_DontShowOnScreen);
        app->resize(1280, 720);
        app->show();
        app->showRouter(registry());
        settle();
    }
    // The window goes first, while its services are still registered, and the event loop then
    // finishes what it left behind. The sink captures this fixture, so it is taken out before the
    // fixture is gone.
    void TearDown() override {
        app.reset();
        settle();
        CrashReporter::instance().setSink({});
        registry().reset();
    }

    static ServiceRegistry& registry() { return ServiceRegistry::instance(); }
    ZanthRouter& router() { return registry().get<ZanthRouter>(); }
    // One processEvents call may queue work for the next, hence several turns. Longer chains, such
    // as the no-connection page coming up, ask for 20. The manual clock does not move here.
    void settle(int turns = 6) {
        for (int i = 0; i < turns; ++i)
            QApplication::processEvents();
    }
    // Time passes on the manual clock, with the event loop turning.
    void pass(std::chrono::milliseconds by) {
        // Advancing fires the timers that are due; the turns after it deliver what they queued.
        timers.advance(by);
        settle();
    }
    // An empty result stands for no snack bar, so the tests compare with "" to say that nothing is
    // shown.
    QString snackText() {
        ZanthSnackBar* snack = registry().get<ZanthModals>().currentSnackBar();
        return snack ? snack->settings().text : QString();
    }
    // Logouts are counted by the mark in their crash report messages, so clearing the reports also
    // sets this count back to zero.
    int logouts() const { return int(reports.filter("---logout---").size()); }
    // Counts the name in the observer's list of routes, so the same page opened twice gives 2.
    int rootPagesNamed(const QString& name) {
        return int(registry().get<GlobalDispatchingObserver>().routes().count(name));
    }
    // Writes a session straight into the settings without asking the stand, which refuses this
    // token when a page makes a request with it. With a PIN the session is also unlocked; without
    // one the PIN is emptied and the session is left not unlocked, so values of an earlier call do
    // not linger.
    void signIn(bool withPin) {
        settings->setUser(boost::json::object{{"userPrincipalName", "ivan@go.lumo"}});
        settings->setAccessToken("token-of-now");
        settings->setPinCode(withPin ? "12345" : "");
        settings->setUnlocked(withPin);
    }

    testing_support::ManualTimers timers;
    QTemporaryDir dir;
    testsupport::TestStand stand;
    std::shared_ptr<Settings> settings;
    std::unique_ptr<MyApp> app;
    QStringList reports;
};

TEST_F(RootScreen, TheKitsFailureDialogsGoThroughTheWindowsModals) {
    const ZanthKitHooks* hooks = ZanthKitHooks::of(registry().get<KitContext>());
    ASSERT_NE(hooks, nullptr);
    ASSERT_NE(registry().find<ZanthModals>(), nullptr);
    // The cast turns the concrete service into its interface, so both sides are pointers of one
    // type and the check is that they are the same object.
    EXPECT_EQ(hooks->modalService(), static_cast<ZanthModalService*>(registry().find<ZanthModals>()));
}

// A kit element given no action of its own reaches the program: the back arrow closes the page it
// is on, and the insurer's link opens the deployment's address through the program's links.
TEST_F(RootScreen, TheKitsOwnBackArrowAndLinksReachTheProgram) {
    // The window shown again over a deployment that names the insurer's address.
    app.reset();
    // Lets the closed window's remaining events run before the deployment changes and a new window
    // is built.
    settle();
    boost::json::object deployment = testing_support::standDeployment(stand);
    // Replaces the whole portals object with this one address; the other parts stay as the stand
    // gave them.
    deployment["portals"] = boost::json::object{{"insurerAccount", "https://insurer.example.invalid/account"}};
    testing_support::useDeployment(deployment);
    app = std::make_unique<MyApp>();
    app->setAttribute(Qt::WA_DontShowOnScreen);
    app->resize(1280, 720);
    app->show();
    app->showRouter(registry());
    settle();
    signIn(false);
    registry().get<WorkspaceState>().initialize();
    router().go("/messenger");
    settle();
    const QString before = router().location();
    // Lives to the end of the test, because the event carries a guard taken from it.
    const Lifetime failed;
    EventBus::instance().post(NoInternetConnectionException::make(failed.guard(), [] {}));
    settle(20);
    NoConnection* page = nullptr;
    // A hidden page of the same type may still be among the children, so visibility decides.
    for (NoConnection* shown : app->findChildren<NoConnection*>()) {
        if (shown->isVisible())
            page = shown;
    }
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(router().location(), "/no-connect");
    KitContext& kit = registry().get<KitContext>();
    // The page is its parent and deletes it, so there is no delete here. The empty second argument
    // leaves the arrow without an action of its own.
    auto* back = new AppBarBack(kit, {}, page);
    back->show();
    settle();
    clickCentre(back->button());
    settle(20);
    EXPECT_EQ(router().location(), before);

    QList<QUrl> opened;
    // Stands in for the system's browser: the address is recorded, and true reports it as opened.
    registry().get<helpers::LinkHelpers>().hooks().openExternal = [&opened](const QUrl& url) {
        opened << url;
        return true;
    };
    const QString insurer = QStringLiteral("https://insurer.example.invalid/account");
    ZanthInsurerAccountLink link(kit);
    link.show();
    settle();
    clickCentre(&link);
    settle();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(insurer));
    // Compares the two answers with each other, so the check holds whichever kind of user the
    // settings describe.
    EXPECT_EQ(kit_hooks::isMarketPlaceUser(kit), settings->isMarketPlaceUser());
}

TEST_F(RootScreen, EachApplicationEventBecomesItsPageMessageOrLogout) {
    struct Case {
        const char* name;
        // The two expired sign-in rows differ in this alone: with a PIN the event logs out to
        // /login, without one it changes nothing.
        bool pin;
        std::function<void()> post;
        QString location; // empty: where it was
        QString snack;    // after 300 ms; empty: none
        int logouts;
    };
    auto& bus = EventBus::instance();
    const std::vector<Case> cases = {
        {"expired sign-in with a PIN", true, [&] { bus.post(UnauthorizedException{}); }, "/login",
         AppMessageRenderer::kTokenExpiredText, 1},
        {"expired sign-in without a PIN", false, [&] { bus.post(UnauthorizedException{}); }, {}, {}, 0},
        {"too many retries", true, [&] { bus.post(TooMuchRetriesException{"Слишком много попыток"}); },
         "/login", "Слишком много попыток", 1},
        {"a shown failure without a message",
         false,
         [&] {
             // There is no message here, so the bar shows the general text; neither "boom" nor the
             // trace may reach the user.
             AppException e;
             e.show = true;
             e.error = "boom";
             e.stackTrace = "#0 frame";
             bus.post(e);
         },
         {},
         "Ошибка в работе приложения",
         0},
        {"a failure not to be shown",
         false,
         [&] {
             // The show flag keeps its default, and a message alone puts nothing on the screen.
             AppException e;
             e.message = "тихо";
             bus.post(e);
         },
         {},
         {},
         0},
        {"an unknown event",
         false,
         [&] { bus.post(ProbeUnknownAppEvent()); },
         {},
         AppMessageRenderer::kUnexpectedText,
         0},
    };
    for (const Case& c : cases) {
        // The rows share one window, so each begins without the last one's bar and reports.
        // Otherwise an earlier logout would be counted again.
        registry().get<ZanthModals>().removeCurrentSnackBar();
        reports.clear();
        signIn(c.pin);
        router().go("/login");
        settle();
        // Read once the redirects have settled: rows without a location of their own compare with
        // wherever /login led for their session.
        const QString before = router().location();
        c.post();
        settle();
        pass(std::chrono::milliseconds(300));
        EXPECT_EQ(router().location(), c.location.isEmpty() ? before : c.location) << c.name;
        EXPECT_EQ(snackText(), c.snack) << c.name;
        EXPECT_FALSE(snackText().contains("#0 frame")) << c.name;
        EXPECT_EQ(logouts(), c.logouts) << c.name;
        // A logout must also clear the user and the PIN, not just change the page.
        if (c.logouts) {
            EXPECT_FALSE(settings->user().has_value()) << c.name;
            EXPECT_TRUE(settings->pinCode().isEmpty()) << c.name;
        }
        // Lets what this row started on the manual clock run out before the next row begins.
        pass(std::chrono::seconds(11));
    }
}

TEST_F(RootScreen, AnUnknownEventAndAShownTraceReachTheCrashReports) {
    EventBus::instance().post(ProbeUnknownAppEvent());
    settle();
    ZanthSnackBar* unexpected = registry().get<ZanthModals>().currentSnackBar();
    ASSERT_TRUE(unexpected);
    // This bar carries an icon, whereas the bar of the ordinary failure further down has none.
    EXPECT_EQ(unexpected->settings().iconData, char32_t(59754));
    // Four seconds on screen.
    pass(std::chrono::milliseconds(3900));
    // Still up at 3900 ms; the next 200 make 4100, past the limit, and the bar is gone.
    EXPECT_EQ(snackText(), AppMessageRenderer::kUnexpectedText);
    pass(std::chrono::milliseconds(200));
    EXPECT_EQ(snackText(), "");
    AppException e;
    e.show = true;
    e.message = "Не удалось";
    e.error = "boom";
    e.stackTrace = "#0 frame";
    EventBus::instance().post(e);
    settle();
    // Both events report into the same list, which nothing clears in between, so each is found by
    // its own text: the unknown event by its type name, the failure by its trace line. The trace
    // is reported although the bar shows the message alone.
    EXPECT_EQ(reports.filter("ProbeUnknownAppEvent").size(), 1);
    EXPECT_EQ(registry().get<ZanthModals>().currentSnackBar()->settings().iconData, std::nullopt);
    EXPECT_EQ(reports.filter("#0 frame").size(), 1);
    EXPECT_EQ(snackText(), "Не удалось");
    ZanthSnackBar* snack = registry().get<ZanthModals>().currentSnackBar();
    ASSERT_TRUE(snack);
}

TEST_F(RootScreen, ConnectionFailuresLeaveOneNoConnectionPageAndEveryRetry) {
    signIn(false);
    int retried = 0;
    const Lifetime failed;
    for (int i = 0; i < 3; ++i)
        EventBus::instance().post(NoInternetConnectionException::make(failed.guard(), [&retried] { ++retried; }));
    // The three failures are posted before the test turns the event loop, so they meet as a burst.
    // More turns than usual are given for the page to come up.
    settle(20);
    EXPECT_EQ(rootPagesNamed("no_connect"), 1);
    auto& connection = registry().get<NetworkConnectionState>();
    // One page stands for all three failures, but each failure's retry must be kept, or its
    // request would never be repeated.
    EXPECT_EQ(connection.callbacks().size(), 3);
    // Calls the retries by hand, in place of a connection check that succeeds.
    for (const auto& retry : connection.callbacks())
        retry();
    EXPECT_EQ(retried, 3);
    // A message is not shown over the no-connection page.
    AppException e;
    e.show = true;
    e.message = "Не видно";
    EventBus::instance().post(e);
    settle();
    EXPECT_EQ(snackText(), "");
}

// The no-connection page over the messenger: Escape goes back there, and so does a press of its
// button once the check finds the connection back, with the failure's retry run.
TEST_F(RootScreen, TheNoConnectionPageGoesBackToWhereTheUserWasOnEscapeAndOnAWorkingRetry) {
    signIn(false);
    registry().get<WorkspaceState>().initialize();
    router().go("/messenger");
    settle();
    const QString before = router().location();
    int retried = 0;
    const Lifetime failed;
    // Posts one failure and returns the no-connection page that is visible afterwards, or null if
    // none came up. Each call adds a retry to the same counter.
    const auto failure = [&] {
        EventBus::instance().post(NoInternetConnectionException::make(failed.guard(), [&retried] { ++retried; }));
        settle(20);
        // The page shown: one popped before may still be on its way out.
        NoConnection* shown = nullptr;
        for (NoConnection* page : app->findChildren<NoConnection*>()) {
            if (page->isVisible())
                shown = page;
        }
        return shown;
    };
    NoConnection* page = failure();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(router().location(), "/no-connect");
    // Leaves the page by the keyboard, without a connection check having been asked for.
    QTest::keyClick(page, Qt::Key_Escape);
    settle(20);
    EXPECT_EQ(router().location(), before);

    page = failure();
    ASSERT_NE(page, nullptr);
    // The start's own check ends first.
    pass(std::chrono::seconds(1));
    ASSERT_NE(page->button(), nullptr);
    EXPECT_EQ(router().location(), "/no-connect");
    // The press starts a check and the page closes on its result, so time has to pass before the
    // location is read.
    clickCentre(page->button());
    pass(std::chrono::seconds(1));
    settle(20);
    EXPECT_EQ(router().location(), before);
    // Two and not one: the first page was left with Escape, but its retry was kept and runs
    // together with the second.
    EXPECT_EQ(retried, 2) << "both failures' retries ran once the connection was back";
}

TEST_F(RootScreen, ALongAbsenceLocksAndATapWaitsForTheUnlock) {
    signIn(true);
    // As after the PIN page and the splash.
    registry().get<WorkspaceState>().initialize();
    router().go("/messenger");
    settle();
    // The tests call the lifecycle directly, since the window system sends no such changes for a
    // window that is not on the screen.
    AppLifecycle& lifecycle = *app->lifecycle();
    lifecycle.applicationStateChanged(Qt::ApplicationInactive);
    // The blur comes with the loss of focus itself, however short the absence turns out to be.
    EXPECT_TRUE(registry().get<BlurAppState>().isBlur());
    // One second past the 36000 s that still do not lock, as the table in
    // AbsenceDecidesRefreshLockAndReplay shows.
    pass(std::chrono::seconds(36001));
    lifecycle.applicationStateChanged(Qt::ApplicationActive);
    settle();
    EXPECT_FALSE(registry().get<BlurAppState>().isBlur());
    EXPECT_FALSE(settings->isUnlocked());
    EXPECT_EQ(router().location(), "/auth");

    // Locked: the tap waits; the unlock sends it on half a second later.
    auto tap = std::make_shared<NotificationPayload>();
    tap->entry = AppEntryType::messenger;
    EventBus::instance().post(FcmTapEvent(tap));
    settle();
    // Compares pointers: the renderer holds on to this very payload.
    EXPECT_EQ(app->renderer()->pendingTap(), tap);
    EXPECT_EQ(router().location(), "/auth");
    // The flag is set before the redirect is asked for, so that the redirect already finds the
    // session unlocked.
    settings->setUnlocked(true);
    registry().get<RedirectState>().doRedirect();
    settle();
    // Kept for the failure text below: it tells where the unlock itself led, before the waiting
    // tap was sent on.
    const QString unlockedAt = router().location();
    pass(std::chrono::milliseconds(500));
    // The waiting tap is dropped once it has been sent on, so a later return cannot open it again.
    EXPECT_EQ(app->renderer()->pendingTap(), nullptr);
    EXPECT_TRUE(router().location().contains("messenger"))
        << unlockedAt.toStdString() << " then " << router().location().toStdString();
}

TEST(AppLifecycleOnTheClock, AbsenceDecidesRefreshLockAndReplay) {
    // Both limits are exclusive: 600 s does not refresh and 601 s does, 36000 s does not lock and
    // 36001 s does. A lock holds the replay back, since the tap then waits for the unlock. Without
    // a PIN nothing is refreshed, locked or replayed, however long the absence.
    struct Case {
        const char* name;
        bool pin;
        std::optional<qint64> absentS; // none: a resume without a change before it
        bool refreshed, locked, replayed;
    };
    const Case cases[] = {
        {"600 s", true, 600, false, false, true},
        {"601 s", true, 601, true, false, true},
        {"36000 s", true, 36000, true, false, true},
        {"36001 s", true, 36001, true, true, false},
        {"no PIN", false, 36001, false, false, false},
        {"never inactive", true, std::nullopt, false, false, true},
    };
    for (const Case& c : cases) {
        testing_support::ManualTimers timers;
        int refreshed = 0, mail = 0, locked = 0, replayed = 0, blurs = 0, pauses = 0;
        std::optional<Qt::ApplicationState> told;
        // Counters take the place of the services, so the lifecycle's decisions are seen without a
        // window.
        AppLifecycle::Hooks hooks;
        hooks.tellRedirects = [&](Qt::ApplicationState s) { told = s; };
        hooks.setBlur = [&](bool on) { blurs += on ? 1 : 0; };
        hooks.isPinStored = [&] { return c.pin; };
        hooks.refreshHomeEvents = [&] { ++refreshed; };
        hooks.refreshMail = [&] { ++mail; };
        hooks.lock = [&] { ++locked; };
        // A tap is always waiting here, so whether it is replayed depends on the absence and the
        // PIN alone.
        hooks.hasPendingTap = [] { return true; };
        hooks.replayTap = [&] { ++replayed; };
        hooks.pauseSync = [&] { ++pauses; };
        AppLifecycle lifecycle(hooks);
        if (c.absentS) {
            lifecycle.applicationStateChanged(Qt::ApplicationInactive);
            // The absence is cut in two around a second state change: 601 s becomes 300 and then
            // 301. Had the second change restarted the count, that row would see 301 s and not
            // refresh.
            timers.advance(std::chrono::seconds(*c.absentS / 2));
            // A second change keeps the first time.
            lifecycle.applicationStateChanged(Qt::ApplicationSuspended);
            // Subtracting the first half instead of halving again keeps the odd second, so the
            // parts add up to exactly absentS.
            timers.advance(std::chrono::seconds(*c.absentS - *c.absentS / 2));
            // Each of the two changes away from active asks for the blur anew.
            EXPECT_EQ(blurs, 2) << c.name;
        }
        lifecycle.applicationStateChanged(Qt::ApplicationActive);
        EXPECT_EQ(told, Qt::ApplicationActive) << c.name;
        // The start of the absence is forgotten on return, so the next absence is measured from
        // its own beginning.
        EXPECT_FALSE(lifecycle.inactiveSince()) << c.name;
        // The replay is due 500 ms after the return: none may have come at 499, and the next
        // millisecond brings it in the rows that expect one.
        timers.advance(std::chrono::milliseconds(499));
        EXPECT_EQ(replayed, 0) << c.name;
        timers.advance(std::chrono::milliseconds(1));
        // These compare whether a hook was called, not how often.
        EXPECT_EQ(refreshed > 0, c.refreshed) << c.name;
        EXPECT_EQ(mail > 0, c.refreshed) << c.name;
        EXPECT_EQ(locked > 0, c.locked) << c.name;
        EXPECT_EQ(replayed > 0, c.replayed) << c.name;
        EXPECT_EQ(pauses, 0) << c.name << ": focus loss keeps the sync";
    }
}

TEST(AppLifecycleOnTheClock, OnlyTheSystemsSleepPausesTheSync) {
    int pauses = 0, resumes = 0;
    // Just the two sync hooks are set, so the state changes below also run with the remaining
    // hooks empty.
    AppLifecycle::Hooks hooks;
    hooks.pauseSync = [&] { ++pauses; };
    hooks.resumeSync = [&] { ++resumes; };
    AppLifecycle lifecycle(hooks);
    lifecycle.applicationStateChanged(Qt::ApplicationInactive);
    lifecycle.applicationStateChanged(Qt::ApplicationHidden);
    lifecycle.applicationStateChanged(Qt::ApplicationActive);
    // Neither counter can go down, so a sum of zero means that neither hook was called.
    EXPECT_EQ(pauses + resumes, 0);
    lifecycle.systemSleeping(true);
    lifecycle.systemSleeping(false);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
}

TEST_F(RootScreen, TheLogoutDialogLeavesOnlyOnItsLeaveButton) {
    signIn(true);
    settle();
    LogoutSteps& steps = registry().get<LogoutSteps>();
    // A homeserver that never answers.
    auto never = std::make_shared<Completer>();
    // Nothing completes the Completer, so this step ends only by the logout's own time limit. The
    // wait is a local of the coroutine and lives as long as it is suspended.
    steps.messengerLogout = [never]() -> QCoro::Task<void> {
        auto waiting = never->wait();
        co_await waiting;
    };
    // Looks through the widgets of the whole application, so it finds the dialog whatever its
    // parent; null when none is visible.
    const auto dialog = [] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<ZanthAlertDialog*>(w); d && d->isVisible())
                return d;
        // The cast keeps the lambda's deduced return type the same as in the return above.
        return static_cast<ZanthAlertDialog*>(nullptr);
    };
    // The label is matched against the object name, not against the text on the button.
    const auto button = [](const char* label) {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == label && w->isVisible())
                return w;
        return static_cast<QWidget*>(nullptr);
    };
    // Staying, closing and a tap outside: the dialog goes and nothing else changes.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Не выходить", [&] { clickCentre(button("@idAuthConfirmBtn")); }},
        {"the close action", [&] { QTest::keyClick(dialog(), Qt::Key_Escape); }},
        {"a tap outside", [&] { clickAt(app.get(), QPoint(6, app->height() - 6)); }},
    };
    for (const auto& [way, act] : ways) {
        // The dialog is opened anew for each way. One session serves all three, because none of
        // them may change it.
        exitButtonOnPressed(registry());
        settle();
        ASSERT_TRUE(dialog()) << way;
        ASSERT_TRUE(button("@idAuthConfirmBtn")) << way;
        act();
        settle();
        // A second on the manual clock for its timers, then up to three seconds of real time for
        // whatever does not follow that clock.
        pass(std::chrono::seconds(1));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog(); }, 3000)) << way;
        EXPECT_EQ(logouts(), 0) << way;
        EXPECT_FALSE(settings->pinCode().isEmpty()) << way;
    }

    // Leave, twice in a row: one logout, the tokens gone although the homeserver never answers.
    exitButtonOnPressed(registry());
    settle();
    // In this dialog the button named for cancelling is the one that logs out, while the one named
    // for confirming stays.
    QWidget* leave = button("@idAuthCancelBtn");
    ASSERT_TRUE(leave);
    clickCentre(leave);
    settle();
    // Goes to the logout directly, past the dialog, while the first one is still waiting for the
    // messenger step.
    logout(*settings, steps, true, true);
    settle();
    EXPECT_EQ(router().location(), "/login");
    EXPECT_EQ(reports.filter("---logout--- По инициативе пользователя").size(), 1);
    // The logout works in two stages: the user and the PIN go at once, the access token only after
    // the messenger step has ended or run out of time.
    EXPECT_FALSE(settings->user().has_value());
    EXPECT_TRUE(settings->pinCode().isEmpty());
    EXPECT_FALSE(settings->accessToken().isEmpty()) << "the tokens wait for the homeserver";
    // One second beyond the limit, so the messenger step has been given up by the time the token
    // is checked.
    pass(kMessengerLogoutTimeout + std::chrono::seconds(1));
    EXPECT_TRUE(settings->accessToken().isEmpty());
    EXPECT_FALSE(isLogoutRunning());
}

} // namespace

namespace {

TEST_F(RootScreen, ATapOpensItsRoomAndAnUnknownEntryOrABrokenLinkOpensNothing) {
    // Unlocked as well as signed in: in a locked session the taps would be held instead of acted
    // on.
    signIn(true);
    registry().get<WorkspaceState>().initialize();
    router().go("/messenger");
    settle();
    const QString start = router().location();
    // Posts a tap with exactly these fields. An absent id or link is nullopt, which is not the
    // same as an empty string.
    const auto tapWith = [&](AppEntryType entry, std::optional<QString> id, std::optional<QString> link) {
        auto tap = std::make_shared<NotificationPayload>();
        tap->entry = entry;
        tap->entryId = std::move(id);
        tap->link = std::move(link);
        EventBus::instance().post(FcmTapEvent(tap));
        settle();
    };
    tapWith(AppEntryType::unknown, "5", std::nullopt);
    EXPECT_EQ(router().location(), start);
    tapWith(AppEntryType::messenger, std::nullopt, "::not a link::");
    EXPECT_EQ(router().location(), start);
    // The link that cannot be read is passed over silently, with no message to the user.
    EXPECT_EQ(snackText(), "");
    // The room's page prepares its store, whose first request the stand refuses for this
    // session's made-up token and so ends in the sign-in page: the room's location came first.
    QStringList seen;
    // Collects each location as it comes, because the final one says nothing about where the tap
    // led. Without a context object the connection is ended by hand.
    const QMetaObject::Connection recording = QObject::connect(
        &router(), &NavigationLocation::locationChanged, [&] { seen << router().location(); });
    tapWith(AppEntryType::messenger, "!room:server.test", std::nullopt);
    QObject::disconnect(recording);
    ASSERT_FALSE(seen.isEmpty());
    // The colon of the room id is written as two hyphens in the path: !room:server.test becomes
    // !room--server.test.
    EXPECT_EQ(seen.first(), "/messenger/room/!room--server.test") << seen.join(' ').toStdString();
}

TEST_F(RootScreen, AServiceTapOpensItsPage) {
    // Each row gives the entry, its id and the first location expected. An id that cannot name a
    // detail page leads to the list instead: "not-a-number" opens /services/tasks and an empty id
    // opens /services/news, while "7" and "12" open their own pages.
    const struct {
        AppEntryType entry;
        const char* id;
        const char* location;
    } cases[] = {
        {AppEntryType::ideas, "42", "/services/your-ideas/idea/42"},
        {AppEntryType::yourIdeas, "x", "/services/your-ideas"},
        {AppEntryType::calendar, "evt-1", "/calendar"},
        {AppEntryType::calendarLocalReminder, "evt-1", "/calendar"},
        {AppEntryType::tasks, "7", "/services/tasks/detail/7"},
        {AppEntryType::tasks, "not-a-number", "/services/tasks"},
        {AppEntryType::news, "12", "/services/news/news-detail/12"},
        {AppEntryType::news, "", "/services/news"},
        {AppEntryType::motivation, "1", "/services/motivation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        // Signed in again for each row, since the row before ended at the sign-in page.
        signIn(true);
        registry().get<WorkspaceState>().initialize();
        router().go("/messenger");
        settle();
        // The made-up token failed the start's password check: the calendar would ask for it.
        registry().get<DazezNotesState>().setAuthStatus(DazezNotesAuthStatus::authorized);
        // The page's loads meet the stand's refusal of this session's made-up token and end at the
        // sign-in page: the page's location came first.
        QStringList seen;
        const QMetaObject::Connection recording = QObject::connect(
            &router(), &NavigationLocation::locationChanged, [&] { seen << router().location(); });
        auto tap = std::make_shared<NotificationPayload>();
        tap->entry = c.entry;
        // The empty id arrives as a present but empty string, not as an absent one.
        tap->entryId = QString::fromLatin1(c.id);
        EventBus::instance().post(FcmTapEvent(tap));
        settle();
        // Ended before the list it writes to goes out of scope with this row.
        QObject::disconnect(recording);
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen.first(), c.location) << seen.join(' ').toStdString();
    }
}

// A tapped calendar notice opens its event's dialog over the calendar, fetched by the notice from
// the stand although the calendar's month (March 2026 on the clock) does not hold the event of
// March 2025; a local reminder's dialog comes a second after the calendar.
TEST_F(RootScreen, ATappedCalendarNoticeOpensItsEventsDialogFetchedByTheNotice) {
    // A real sign-in at the stand, unlike signIn(): the notice has to fetch its event, and a
    // made-up token would be refused.
    const auto signedIn = testing_support::runSync(registry().get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
    ASSERT_TRUE(signedIn.isSuccess()) << signedIn.errorMessage().toStdString();
    settings->setUser(boost::json::object{{"userPrincipalName", "ivan.petrov@go.lumo.test"},
                                          {"email", "ivan.petrov@go.lumo.test"}});
    settings->setPinCode("12345");
    settings->setUnlocked(true);
    // Sets the stand's day to the eve of the event, which the taps below place on 6 March 2025 at
    // 14:00.
    stand.control("PUT", "/_stand/clock", R"({"today": "2025-03-05", "zone": "Europe/Moscow"})");
    registry().get<WorkspaceState>().initialize();
    router().go("/messenger");
    settle();
    registry().get<DazezNotesState>().setAuthStatus(DazezNotesAuthStatus::authorized);
    // Waits in real time for the stand's answers, for ten seconds at most; the manual clock stands
    // still. It does not tell whether the wait succeeded, so the callers check the condition
    // again.
    const auto settleUntil = [this](const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    const auto shownDialog = [this]() -> calendar::DazezCalendarEventInfoDialog* {
        for (auto* d : app->findChildren<calendar::DazezCalendarEventInfoDialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    };
    const QString eventId = QStringLiteral("4B9D2F6E1A8C4735B0E3D7A2C6F91E05");
    // Built from the event's id with a prefix and the user's name; this is the id that must appear
    // in the request's path.
    const QString notice = "N-" + eventId + "-ivan.petrov";
    for (const AppEntryType entry : {AppEntryType::calendar, AppEntryType::calendarLocalReminder}) {
        SCOPED_TRACE(int(entry));
        // Forgets the requests of the previous turn, so the single request expected below belongs
        // to this one.
        stand.clearRequests();
        auto tap = std::make_shared<DazezCalendarNotificationPayload>();
        tap->entry = entry;
        // Here the entry id is a small JSON object holding the event's id, not the bare id of the
        // other services' taps.
        tap->entryId = QStringLiteral(R"({"eventId": "%1", "noticeType": "I"})").arg(eventId);
        tap->id = eventId;
        tap->noticeType = QStringLiteral("I");
        tap->from = QDateTime(QDate(2025, 3, 6), QTime(14, 0), QTimeZone("Europe/Moscow"));
        tap->durationMin = 60;
        tap->eventTitle = QStringLiteral("Презентация");
        // The notice's own id is absent: the rescheduled one stands in for it.
        tap->rescheduledEventId = notice;
        EventBus::instance().post(FcmTapEvent(tap));
        settle();
        EXPECT_EQ(router().location(), "/calendar");
        if (entry == AppEntryType::calendarLocalReminder) {
            // These turns run the event loop without moving the manual clock, so the reminder's
            // second has not passed.
            settle(20);
            EXPECT_EQ(shownDialog(), nullptr) << "before its second";
            pass(std::chrono::seconds(1));
        }
        // The dialog can be visible before its event has loaded, so both conditions are waited
        // for.
        settleUntil([&] { return shownDialog() && shownDialog()->state().isInitialized(); });
        calendar::DazezCalendarEventInfoDialog* dialog = shownDialog();
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(dialog->state().isInitialized());
        settle();
        // Exactly one request: the event is fetched by the notice's id and not asked for twice.
        EXPECT_EQ(stand.requests("/lumo-calendar/api/v1/event/" + notice).size(), 1u);
        // The tap carried just the first word of this title, so the full one proves that the
        // dialog shows the fetched event.
        EXPECT_EQ(dialog->state().event().title(), "Презентация нового продукта");
        EXPECT_FALSE(testsupport::textsShowing(dialog, "Большой зал").isEmpty()) << "the fetched place";
        QTest::keyClick(dialog, Qt::Key_Escape);
        settleUntil([&] { return shownDialog() == nullptr; });
        ASSERT_EQ(shownDialog(), nullptr);
        // Leaves the calendar, so that the second entry has to open it again.
        router().go("/messenger");
        settle();
    }
}

TEST_F(RootScreen, ALinkIntoTheIdeasOpensTheWorkspaceWithItsStoreStarted) {
    signIn(true);
    registry().get<WorkspaceState>().initialize();
    router().go("/messenger");
    settle();
    auto& ideas = registry().get<ideas::YourIdeasState>();
    // Without this the test would prove nothing, as the store might have been started by something
    // else.
    ASSERT_FALSE(ideas.isInitialized());
    int storyLoads = 0;
    QBindable<bool> loading = ideas.successIdeasState().bindableIsLoading();
    // Counts the changes to true, that is, the starts of a load and not their ends. The returned
    // handler must stay in a variable, because destroying it ends the watching.
    const auto counting = loading.onValueChanged([&] { storyLoads += loading.value() ? 1 : 0; });
    QStringList seen;
    const QMetaObject::Connection recording =
        QObject::connect(&router(), &NavigationLocation::locationChanged, [&] { seen << router().location(); });
    // A link opens the route without the services' tile, which starts the store before it pushes:
    // the workspace starts it itself.
    registry().get<DeepLinks>().pushLink(QStringLiteral("/services/your-ideas"));
    settle();
    QObject::disconnect(recording);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), "/services/your-ideas") << seen.join(' ').toStdString();
    // The made-up session ends at the sign-in page afterwards; the stories began to load once.
    EXPECT_EQ(storyLoads, 1);
}

} // namespace

namespace {

TEST_F(RootScreen, ABurstOfSystemLogoutsLogsOutOnceWhileTheHomeserverIsSilent) {
    signIn(true);
    // Set to true so that the false at the end can be put down to the logout.
    settings->setOtherStatesInitialized(true);
    auto never = std::make_shared<Completer>();
    // Silent for the whole test, which keeps the first logout running while the other events
    // arrive.
    registry().get<LogoutSteps>().messengerLogout = [never]() -> QCoro::Task<void> {
        auto waiting = never->wait();
        co_await waiting;
    };
    int messages = 0;
    // Counts at the bus, because the snack bar lookup knows just the current bar and could not
    // tell one message from several.
    auto counting = EventBus::instance().subscribe<AppException>(
        nullptr, [&](const AppException& e) { messages += e.show ? 1 : 0; });
    // The retries' logout asks for no PIN: only the running logout keeps the later ones out.
    EventBus::instance().post(UnauthorizedException{});
    for (int i = 0; i < 3; ++i)
        EventBus::instance().post(TooMuchRetriesException{"Слишком много попыток"});
    settle();
    pass(std::chrono::milliseconds(300));
    // Four events were posted, one expired sign-in and three failed retries, and together they
    // give one logout and one message.
    EXPECT_EQ(logouts(), 1);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(router().location(), "/login");
    EXPECT_TRUE(isLogoutRunning()) << "the homeserver has not answered";
    // With the 300 ms passed above this is already beyond the limit, so no extra second is needed.
    pass(kMessengerLogoutTimeout);
    EXPECT_FALSE(isLogoutRunning());
    EXPECT_TRUE(settings->accessToken().isEmpty());
    EXPECT_FALSE(settings->otherStatesInitialized());
}

} // namespace

TEST_F(RootScreen, AnOutdatedVersionCoversSignInTheLockAndTheShellUntilTheEnd) {
    QWidget* update = app->updatePage();
    ASSERT_NE(update, nullptr);
    // The page exists from the start and waits hidden, so the same pointer serves the whole test.
    EXPECT_TRUE(update->isHidden());
    signIn(true);
    router().go("/login");
    settle();
    EventBus::instance().post(IncorrectApiVersionException{QStringLiteral("Incorrect API version")});
    settle();
    // Being visible is not enough: the page must fill the window exactly and carry the right
    // title.
    const auto covered = [&] {
        return update->isVisible() && update->geometry() == app->rect() &&
               update->findChild<TextView*>(QStringLiteral("UpdateAppPageTitle"))->text() ==
                   QStringLiteral("Текущая версия приложения устарела");
    };
    EXPECT_TRUE(covered());
    EXPECT_FALSE(registry().get<RedirectState>().isLastVersion());
    // The lock, the shell and a snack bar over it: the notice stays on top of all of them.
    for (const char* location : {"/auth", "/messenger", "/services"}) {
        // The navigation itself is not blocked; what matters is that the page it brings does not
        // rise above the notice.
        router().go(QString::fromLatin1(location));
        settle();
        EXPECT_TRUE(covered()) << location;
    }
    AppException shown;
    shown.show = true;
    shown.message = QStringLiteral("поверх");
    EventBus::instance().post(shown);
    settle();
    pass(std::chrono::milliseconds(300));
    EXPECT_TRUE(covered());
    // childAt gives the deepest widget at the centre, so the walk goes up through its parents
    // until it meets the notice. It ends in null if something else lies on top.
    QWidget* top = app->childAt(app->rect().center());
    while (top && top != update)
        top = top->parentWidget();
    EXPECT_EQ(top, update);
}

// The outdated version's notice is the last word: a dialog open when it comes goes, and one asked for
// after it (the failure of the very request the back end refused) never shows. A dialog left over
// the notice sat on a layer that took no input: a dead end.
TEST_F(RootScreen, NoDialogStaysOrOpensOverTheOutdatedNotice) {
    signIn(true);
    // A session the stand knows: with a made-up token the page's loads end in a logout, which on a
    // loaded machine came before the dialog below and closed it.
    const auto signedIn =
        testing_support::runSync(registry().get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
    ASSERT_TRUE(signedIn.isSuccess()) << signedIn.errorMessage().toStdString();
    router().go("/services");
    settle();
    // Gives the descriptions of the visible alert dialogs. A dialog without one adds an empty
    // string, so it still keeps the list from being empty.
    const auto shownDialogs = [] {
        QStringList texts;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<ZanthAlertDialog*>(w); d && d->isVisible())
                texts << d->settings().description.value_or(QString());
        return texts;
    };
    // The task is kept and not awaited: it becomes ready when the dialog closes, which is what is
    // watched below.
    auto before = registry().get<ZanthModals>().showFailureDialog(QStringLiteral("открыт раньше"),
                                                                  QStringLiteral("rid-1"));
    settle();
    ASSERT_EQ(shownDialogs(), QStringList{QStringLiteral("открыт раньше")});

    EventBus::instance().post(IncorrectApiVersionException{QStringLiteral("Incorrect API version")});
    QWidget* update = app->updatePage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return update->isVisible(); }, 10000));
    // Watches the task and not just the widget, because code waiting on the dialog must also be
    // able to go on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return before.isReady(); }, 10000)) << "the open dialog stayed";
    EXPECT_TRUE(shownDialogs().isEmpty()) << shownDialogs().join(' ').toStdString();

    // A failure that came with the refusal ends at once, as dismissed: whoever waits on it goes on.
    auto later = registry().get<ZanthModals>().showFailureDialog(
        QStringLiteral("Не удалось загрузить пользователей\n"), QStringLiteral("rid-2"));
    // Nobody answers this dialog, so the task can become ready only if the dialog is dismissed
    // without being asked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return later.isReady(); }, 10000));
    settle();
    EXPECT_TRUE(shownDialogs().isEmpty()) << shownDialogs().join(' ').toStdString();
    QWidget* top = app->childAt(app->rect().center());
    while (top && top != update)
        top = top->parentWidget();
    // The refused dialog must not leave a layer above the notice either, even one that shows
    // nothing.
    EXPECT_EQ(top, update);
}
