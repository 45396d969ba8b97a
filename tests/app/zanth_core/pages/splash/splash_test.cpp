// The splash page over a recording context: its picture, its greeting and the order of its start-up.

#include "common/manual_timers.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/completer.h"
#include "zanth_core/pages/splash/splash.h"

#include <QApplication>
#include <QFile>
#include <QProperty>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace zanth;

namespace {

// Lets a chain of start-up steps run on, as a coroutine resumed in one round may post work for the
// next. It does not move the manual timers, so a test that waits for time has to advance them and
// then turn the loop.
void turnSplashLoop() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Records every call of the start-up in order; the VPN warning and the main stores wait for the
// test when it holds them.
struct SplashRecorder {
    KitContext kit;
    QStringList log;
    bool vpn = false;
    bool vesk = false;
    // Not empty by default, because an empty PIN at the end of the start-up sends the user to the
    // unauthorized exit, whatever the flags below say.
    QString pin = QStringLiteral("12345");
    bool onBoarding = false;
    bool updateStory = false;
    bool mainStatesThrow = false;
    // Matters only when vpn is true: the warning then stays open until the test completes this.
    std::shared_ptr<Completer> vpnClosed = std::make_shared<Completer>();
    std::shared_ptr<Completer> mainStatesDone; // none: done at once
    // Starts as true, so a test that does not touch it goes straight to the VPN probe and its log
    // has no "reload configs".
    QProperty<bool> configsLoaded{true};
    QString failure;

    // The callbacks capture the recorder itself, so it has to outlive the page and is declared
    // before it in each test. vesk is copied here and has to be set before this call; vpn, pin and
    // the flags are read when the page asks, so later changes still count.
    SplashContext context() {
        SplashContext c;
        c.kit = &kit;
        c.isVesk = vesk;
        // A binding to the property and not its value, so the page sees the configuration arrive
        // after it was built.
        c.configsLoaded = QBindable<bool>(&configsLoaded);
        c.reloadDynamicConfigs = [this] { log << "reload configs"; };
        c.isVpnActive = [this] {
            log << "vpn probe";
            return vpn;
        };
        c.showVpnWarning = [this]() -> QCoro::Task<void> {
            log << "vpn warning";
            auto closing = vpnClosed->wait();
            co_await closing;
            // Runs after a suspension and reaches the log through the lambda's captured pointer,
            // so the lambda object must live until the coroutine ends.
            log << "vpn closed";
        };
        c.loadUserErrors = [this]() -> QCoro::Task<void> {
            log << "error texts";
            co_return;
        };
        c.initializeMainStates = [this]() -> QCoro::Task<void> {
            // Logged before the throw and the wait, so the entry means that the step was entered,
            // not that it succeeded.
            log << "main states";
            // Thrown inside a coroutine, the error is kept in the task and comes out where the
            // page awaits it, not at the call.
            if (mainStatesThrow)
                throw std::runtime_error("the workspace failed");
            if (mainStatesDone) {
                auto waiting = mainStatesDone->wait();
                co_await waiting;
            }
        };
        c.initializeOtherStates = [this] { log << "other states"; };
        c.sendUserEntryStatistic = [this] { log << "entry statistic"; };
        c.pinCode = [this] { return pin; };
        c.showOnBoarding = [this] { return onBoarding; };
        c.appUpdateStoryPending = [this] { return updateStory; };
        c.goToOnBoarding = [this] { log << "on_boarding"; };
        c.goToAppUpdateStory = [this] { log << "app_update_story"; };
        c.nextEnd = [this] { log << "nextEnd"; };
        c.postUnauthorized = [this] { log << "unauthorized"; };
        c.postFailure = [this](const QString& message, const QString&) {
            log << "failure";
            failure = message;
        };
        return c;
    }
};

} // namespace

// The cases agree with a rule on the day of the month: day % 13 + 1 names the usual picture and
// day % 8 + 1 the New Year one. The 26th gives 26 % 13 + 1 = 1, and the 31st gives 31 % 8 + 1 = 8
// inside the window. The window opens just after midnight of 25 December 2023 and is over at
// midnight of 15 January 2024. It does not come back a year later: 31 December 2024 gets the usual
// picture 6.
TEST(Splash, ThePictureOfTheDayAndTheNewYearWindow) {
    struct Case {
        QDateTime now;
        const char* asset;
    };
    const Case cases[] = {
        {QDateTime(QDate(2023, 12, 25), QTime(0, 0, 0, 0)), "splash/13.jpg"},
        {QDateTime(QDate(2023, 12, 25), QTime(0, 0, 1)), "splash/new_year/2.jpg"},
        {QDateTime(QDate(2023, 12, 31), QTime(12, 0)), "splash/new_year/8.jpg"},
        {QDateTime(QDate(2024, 1, 8), QTime(12, 0)), "splash/new_year/1.jpg"},
        {QDateTime(QDate(2024, 1, 14), QTime(23, 59)), "splash/new_year/7.jpg"},
        {QDateTime(QDate(2024, 1, 15), QTime(0, 0)), "splash/3.jpg"},
        {QDateTime(QDate(2026, 3, 13), QTime(9, 0)), "splash/1.jpg"},
        {QDateTime(QDate(2026, 3, 26), QTime(9, 0)), "splash/1.jpg"},
        {QDateTime(QDate(2026, 3, 12), QTime(9, 0)), "splash/13.jpg"},
        {QDateTime(QDate(2026, 3, 31), QTime(9, 0)), "splash/6.jpg"},
        {QDateTime(QDate(2024, 12, 31), QTime(9, 0)), "splash/6.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODateWithMs).toStdString());
        clock::setNow([now = c.now] { return now; });
        EXPECT_EQ(Splash::splashAsset(), QStringLiteral("packages/zanth_common/assets/images/") + c.asset);
    }
    // The clock override is shared by the whole process, so it is taken away here; otherwise later
    // tests would run on the date of the last case.
    clock::setNow({});
    // Every picture the rule can name ships with the program.
    for (int n = 1; n <= 13; ++n)
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/packages/zanth_common/assets/images/splash/%1.jpg").arg(n))) << n;
    for (int m = 1; m <= 8; ++m)
        EXPECT_TRUE(
            QFile::exists(QStringLiteral(":/packages/zanth_common/assets/images/splash/new_year/%1.jpg").arg(m)))
            << m;
}

TEST(Splash, TheGreetingNamesTheStoredUserOrAColleague) {
    EXPECT_EQ(Splash::greeting(QString()), "Здравствуйте,\nКоллега!");
    EXPECT_EQ(Splash::greeting("Анна"), "Здравствуйте,\nАнна!");
    testing_support::ManualTimers timers;
    SplashRecorder recorder;
    SplashContext context = recorder.context();
    // 10240 wide letters would need far more than the 720 pixels of the window's height, so the
    // page has to limit the text while still showing its beginning.
    context.firstName = QString(10240, QChar(u'Я'));
    Splash page(context);
    page.resize(1280, 720);
    // Found by type and object name, so renaming the widget breaks the test. The null check is an
    // ASSERT because the next lines use the pointer.
    auto* greeting = page.findChild<TextView*>("SplashGreeting");
    ASSERT_NE(greeting, nullptr);
    EXPECT_TRUE(greeting->text().startsWith("Здравствуйте,\nЯЯЯ"));
    EXPECT_LE(greeting->sizeHint().height(), 720) << "a huge name stays within the window";
}

TEST(Splash, AVpnIsWarnedOfBeforeAnyRequestAndTheMinimumStartsWhenTheWarningCloses) {
    testing_support::ManualTimers timers;
    SplashRecorder recorder;
    recorder.vpn = true;
    Splash page(recorder.context());
    turnSplashLoop();
    EXPECT_EQ(recorder.log, QStringList({"vpn probe", "vpn warning"}));
    // Ten seconds are more than the whole minimum. Had it been counted from the page's showing, it
    // would be used up here and the splash would end as soon as the stores were ready.
    timers.advance(std::chrono::seconds(10));
    turnSplashLoop();
    EXPECT_EQ(recorder.log.size(), 2);

    recorder.vpnClosed->complete();
    turnSplashLoop();
    EXPECT_EQ(recorder.log, QStringList({"vpn probe", "vpn warning", "vpn closed", "error texts", "main states"}));
    // One millisecond short of three seconds after the warning closed nothing may happen; the next
    // millisecond completes the 3000 and lets the page go.
    timers.advance(std::chrono::milliseconds(2999));
    turnSplashLoop();
    EXPECT_FALSE(recorder.log.contains("nextEnd"));
    timers.advance(std::chrono::milliseconds(1));
    turnSplashLoop();
    // Skips the five entries checked above, so this compares just what the end of the minimum set
    // off, in order.
    EXPECT_EQ(recorder.log.mid(5), QStringList({"other states", "entry statistic", "nextEnd"}));
}

TEST(Splash, TheSplashStaysUntilTheMainStoresAreReadyAndAtLeastThreeSeconds) {
    testing_support::ManualTimers timers;
    SplashRecorder recorder;
    recorder.mainStatesDone = std::make_shared<Completer>();
    Splash page(recorder.context());
    turnSplashLoop();
    // The minimum has run out by now, so the stores alone hold the splash. Once they complete, the
    // page leaves without any more time passing.
    timers.advance(std::chrono::seconds(5));
    turnSplashLoop();
    EXPECT_FALSE(recorder.log.contains("other states")) << "the stores are not ready yet";
    recorder.mainStatesDone->complete();
    turnSplashLoop();
    EXPECT_TRUE(recorder.log.endsWith("nextEnd"));
}

// A test run may ask for a shorter minimum and never for a longer one; the stores' start-up is
// still waited for.
TEST(Splash, AShorterMinimumAskedOfTheContextEndsTheWaitSoonerAndOnlyAfterTheStores) {
    // Spaces around the number are ignored, and a whole number from 0 up to the usual minimum is
    // taken as it is. Everything else falls back to the usual minimum: empty text, a negative
    // number, a word, a number with a unit, or a longer time such as 60000.
    const struct {
        const char* asked;
        std::chrono::milliseconds minimum;
    } cases[] = {
        {"", kSplashMinimum},        {"0", std::chrono::milliseconds(0)}, {" 250 ", std::chrono::milliseconds(250)},
        {"2999", std::chrono::milliseconds(2999)}, {"3000", kSplashMinimum}, {"60000", kSplashMinimum},
        {"-1", kSplashMinimum},      {"soon", kSplashMinimum},            {"100ms", kSplashMinimum},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splashMinimumAsked(QByteArray(c.asked)), c.minimum) << '"' << c.asked << '"';

    testing_support::ManualTimers timers;
    SplashRecorder recorder;
    recorder.mainStatesDone = std::make_shared<Completer>();
    SplashContext context = recorder.context();
    context.minimum = std::chrono::milliseconds(250);
    Splash page(std::move(context));
    turnSplashLoop();
    // Uses up exactly the shortened minimum, so the missing "nextEnd" below can only be due to the
    // stores.
    timers.advance(std::chrono::milliseconds(250));
    turnSplashLoop();
    EXPECT_FALSE(recorder.log.contains("nextEnd")) << "the stores are not ready yet";
    recorder.mainStatesDone->complete();
    turnSplashLoop();
    EXPECT_TRUE(recorder.log.endsWith("nextEnd"));
}

// The three seconds count from the page's first showing: a configuration that took two of them
// leaves one, not three more.
TEST(Splash, TheMinimumRunsFromThePagesShowingWithTheConfigurationLoadingInsideIt) {
    testing_support::ManualTimers timers;
    SplashRecorder recorder;
    recorder.configsLoaded = false;
    Splash page(recorder.context());
    turnSplashLoop();
    timers.advance(std::chrono::seconds(2));
    // The assignment alone has to wake the page through its binding. Two seconds are gone by now,
    // so 999 ms and then 1 ms more complete the three seconds.
    recorder.configsLoaded = true;
    turnSplashLoop();
    EXPECT_TRUE(recorder.log.contains("main states"));
    EXPECT_FALSE(recorder.log.contains("nextEnd"));
    timers.advance(std::chrono::milliseconds(999));
    turnSplashLoop();
    EXPECT_FALSE(recorder.log.contains("nextEnd"));
    timers.advance(std::chrono::milliseconds(1));
    turnSplashLoop();
    EXPECT_TRUE(recorder.log.endsWith("nextEnd"));
}

TEST(Splash, TheVeskFlavourNeitherWaitsForTheConfigurationNorLoadsErrorTextsNorSendsTheStatistic) {
    testing_support::ManualTimers timers;
    SplashRecorder recorder;
    recorder.vesk = true;
    recorder.configsLoaded = false;
    Splash page(recorder.context());
    // Time moves before the loop has turned once, so the advance counts only if the minimum is
    // already running when the constructor returns. The log then lacks "reload configs", "error
    // texts" and "entry statistic", although the configuration was never loaded.
    timers.advance(Splash::kMinimum);
    turnSplashLoop();
    EXPECT_EQ(recorder.log, QStringList({"vpn probe", "main states", "other states", "nextEnd"}));
}

TEST(Splash, TheOfficeFlavourStartsOnceTheConfigurationIsHeldAndOnlyOnce) {
    testing_support::ManualTimers timers;
    SplashRecorder recorder;
    recorder.configsLoaded = false;
    recorder.mainStatesDone = std::make_shared<Completer>();
    Splash page(recorder.context());
    turnSplashLoop();
    // With no configuration held the page asks for a reload and stops there: even the VPN probe
    // has to wait.
    EXPECT_EQ(recorder.log, QStringList({"reload configs"}));
    EXPECT_FALSE(page.hasStarted());

    recorder.configsLoaded = true;
    turnSplashLoop();
    EXPECT_TRUE(page.hasStarted());
    // A reload while the stores start clears the configuration and sets it again: no second run.
    recorder.configsLoaded = false;
    recorder.configsLoaded = true;
    recorder.mainStatesDone->complete();
    timers.advance(Splash::kMinimum);
    turnSplashLoop();
    // Counts and not just presence, since a second run would leave the same entries in the log
    // once more.
    EXPECT_EQ(recorder.log.count("main states"), 1);
    EXPECT_EQ(recorder.log.count("nextEnd"), 1);
}

TEST(Splash, TheNextScreen) {
    struct Case {
        const char* name;
        QString pin;
        bool onBoarding;
        bool updateStory;
        const char* last;
    };
    // The cases fix the order of the checks: a missing PIN comes before everything, then the
    // onboarding, then the update story, and "nextEnd" is what remains.
    const Case cases[] = {
        {"plain", "12345", false, false, "nextEnd"},
        {"onboarding due", "12345", true, false, "on_boarding"},
        {"onboarding beats the update story", "12345", true, true, "on_boarding"},
        {"update story", "12345", false, true, "app_update_story"},
        {"the PIN went meanwhile", "", true, true, "unauthorized"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ManualTimers timers;
        SplashRecorder recorder;
        recorder.pin = c.pin;
        recorder.onBoarding = c.onBoarding;
        recorder.updateStory = c.updateStory;
        Splash page(recorder.context());
        timers.advance(Splash::kMinimum);
        turnSplashLoop();
        ASSERT_FALSE(recorder.log.isEmpty());
        EXPECT_EQ(recorder.log.last(), c.last);
        // The last entry alone would hide an earlier navigation, so the four possible exits are
        // added up and exactly one is allowed.
        const int ends = recorder.log.count("nextEnd") + recorder.log.count("on_boarding") +
                         recorder.log.count("app_update_story") + recorder.log.count("unauthorized");
        EXPECT_EQ(ends, 1);
    }
}

TEST(Splash, AFailingStepLeavesTheSplashWithTheErrorText) {
    testing_support::ManualTimers timers;
    SplashRecorder recorder;
    recorder.mainStatesThrow = true;
    Splash page(recorder.context());
    // The minimum is used up on purpose: the missing "nextEnd" below is then owed to the failure
    // and not to a timer still running.
    timers.advance(Splash::kMinimum);
    turnSplashLoop();
    EXPECT_EQ(recorder.failure, "Произошла непредвиденная ошибка. Если она сохраняется - обратитесь в службу "
                                "поддержки.\n\nthe workspace failed");
    EXPECT_FALSE(recorder.log.contains("nextEnd"));
    EXPECT_FALSE(recorder.log.contains("other states"));

    // A failing VPN check is a failing step too.
    SplashRecorder second;
    SplashContext context = second.context();
    // Replaces the recorder's probe and throws before anything is logged, so "failure" is the only
    // entry expected. No time is advanced here, which shows that a failure is reported without
    // waiting for the minimum.
    context.isVpnActive = []() -> bool { throw std::runtime_error("no interfaces"); };
    Splash again(context);
    turnSplashLoop();
    EXPECT_TRUE(second.failure.endsWith("\n\nno interfaces"));
    EXPECT_EQ(second.log, QStringList({"failure"}));
}

TEST(Splash, APageGoneMeanwhileNavigatesNowhere) {
    testing_support::ManualTimers timers;
    SplashRecorder recorder;
    auto page = std::make_unique<Splash>(recorder.context());
    turnSplashLoop();
    // The stores are ready and just the minimum is left when the page goes. The recorder lives on,
    // so a start-up that still continued after the time below would show in its log.
    page.reset();
    timers.advance(Splash::kMinimum);
    turnSplashLoop();
    EXPECT_FALSE(recorder.log.contains("nextEnd"));
    EXPECT_FALSE(recorder.log.contains("other states"));
}
