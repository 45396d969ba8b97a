// The logout sequence: its steps in order, what it clears and keeps, and the tokens cleared
// whatever the push service or the homeserver answers.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/manual_timers.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/logout/logout.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QCoroTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace zanth;
using testing_support::runSync;

namespace {

// Suspends a step for real, so code that does not await it moves on in the meantime. It finishes
// only while an event loop runs.
QCoro::Task<void> later(int delayMs) {
    return QCoro::sleepFor(std::chrono::milliseconds(delayMs));
}

class Logout : public ::testing::Test {
protected:
    // Builds a signed-in user with values that differ from what a logout leaves behind. Some tests
    // call it again for a second logout, so it must stay repeatable; it does not reset the log or
    // the failure flags.
    void SetUp() override {
        settings =
            testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
        settings->setAccessToken("access");
        settings->setRefreshToken("refresh");
        settings->setUser(boost::json::object{{"userPrincipalName", "ivan@go"}});
        settings->setPinCode("1234");
        settings->setMatrixUserId("@ivan:stand");
        settings->setUnlocked(true);
        settings->setOtherStatesInitialized(true);
        settings->setLogin("ivan.petrov");
        settings->setBackendUri(QUrl("https://custom.test.invalid"));
        // Set away from its default, or the reset after logout could not be seen.
        settings->setShowFilterAll(false);
        CrashReporter::instance().setBeforeSend({});
        // Crash reports go into the same log as the steps, so one list shows the order of both.
        CrashReporter::instance().setSink([this](const CrashReport& r) {
            log << (r.kind == CrashReport::Kind::Message ? "message: " : "exception: ") + r.message;
        });
    }
    // The sink captures the fixture, while the reporter outlives it.
    void TearDown() override { CrashReporter::instance().setSink({}); }

    // Steps that log their names (and, at the redirect, whether the tokens are still there).
    LogoutSteps recordingSteps() {
        // The steps capture the fixture and must not outlive it. The failure flags are read when a
        // step runs, not when it is built here.
        LogoutSteps s;
        const auto note = [this](const QString& name) { return [this, name] { log << name; }; };
        s.clearMessengerCache = note("clear messenger cache");
        s.forgetNotificationTap = note("forget notification tap");
        // Logs before and after its wait, which shows what the logout does while the answer is
        // pending. The failure is thrown after the wait and so surfaces in the awaited task, not
        // in the call that starts it.
        s.deletePushToken = [this]() -> QCoro::Task<void> {
            log << "delete push token";
            // Shorter than the 30 ms of the homeserver step, which fixes the order of the two
            // answers in the log.
            auto wait = later(20);
            co_await std::move(wait);
            log << "push token deleted";
            if (pushFails)
                throw std::runtime_error("push service unreachable");
        };
        s.marketingLogout = note("marketing logout");
        s.disposeInitializedStates = [this] {
            // Records whether the user data was already cleared when this step ran.
            log << QString("dispose initialised stores (user %1)").arg(settings->user() ? "kept" : "gone");
        };
        s.messengerLogout = [this]() -> QCoro::Task<void> {
            // Records the token at the start of the step, since the homeserver logout has to begin
            // while the token is still there.
            log << QString("homeserver logout (token %1)").arg(settings->accessToken());
            auto wait = later(30);
            co_await std::move(wait);
            log << "homeserver answered";
            if (homeserverFails)
                throw std::runtime_error("homeserver unreachable");
        };
        s.disposeStates = note("dispose app-wide stores");
        s.clearRouteStack = note("clear route stack");
        s.requestSignIn = [this] { log << QString("sign-in (token %1)").arg(settings->accessToken()); };
        s.unregisterMessengerApi = [this] {
            log << QString("unregister messenger api (token '%1')").arg(settings->accessToken());
        };
        s.initializeLoginState = note("initialise sign-in");
        return s;
    }

    // Leaves the access and refresh tokens to the callers, because they are cleared at a different
    // moment than the rest.
    void expectUserDataCleared() {
        EXPECT_FALSE(settings->user());
        EXPECT_EQ(settings->pinCode(), "");
        EXPECT_EQ(settings->pushToken(), "");
        // An absent id and an empty one both count as cleared.
        EXPECT_EQ(settings->matrixUserId().value_or(""), "");
        EXPECT_FALSE(settings->isUnlocked());
        EXPECT_TRUE(settings->showFilterAll()) << "back to its default";
        // Device choices, the back end and the last login survive.
        EXPECT_EQ(settings->login(), "ivan.petrov");
        EXPECT_EQ(settings->backendUri(), QUrl("https://custom.test.invalid"));
    }

    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    QStringList log;
    bool pushFails = false;
    bool homeserverFails = false;
};

} // namespace

TEST_F(Logout, StepsRunInOrderAndTheTokensGoLast) {
    // Without a stored push token the deletion step would not run at all.
    settings->setPushToken("push");
    runSync(runLogout(*settings, recordingSteps(), true, true));
    // The push deletion and the homeserver logout are started but not waited for, so the sign-in
    // opens while the access token is still set. Their answers come after 20 and 30 ms, and only
    // then are the tokens cleared and the last two steps run.
    EXPECT_EQ(log, QStringList({
                       "message: ---logout--- По инициативе пользователя",
                       "clear messenger cache",
                       "forget notification tap",
                       "delete push token",
                       "marketing logout",
                       "dispose initialised stores (user gone)",
                       "homeserver logout (token access)",
                       "dispose app-wide stores",
                       "clear route stack",
                       "sign-in (token access)",
                       "push token deleted",
                       "homeserver answered",
                       "unregister messenger api (token '')",
                       "initialise sign-in",
                   }));
    expectUserDataCleared();
    EXPECT_EQ(settings->accessToken(), "");
    EXPECT_EQ(settings->refreshToken(), "");
}

TEST_F(Logout, WithoutDisposingStoresTheHomeserverIsLeftAlone) {
    auto steps = recordingSteps();
    auto running = runLogout(*settings, steps, false, false);
    // No push token and nothing to await: done by the time logout returns.
    EXPECT_TRUE(running.isReady());
    // Compared with the full logout, the push, homeserver and app-wide store steps are missing and
    // the first message gives another reason. The tokens still go after the redirect.
    EXPECT_EQ(log, QStringList({
                       "message: ---logout---Из-за 401 ошибки",
                       "clear messenger cache",
                       "forget notification tap",
                       "marketing logout",
                       "dispose initialised stores (user gone)",
                       "clear route stack",
                       "sign-in (token access)",
                       "unregister messenger api (token '')",
                       "initialise sign-in",
                   }));
    expectUserDataCleared();
    EXPECT_EQ(settings->accessToken(), "");
    EXPECT_TRUE(settings->otherStatesInitialized()) << "the app-wide stores were not disposed";
}

TEST_F(Logout, TokensAreClearedWhateverTheServicesAnswer) {
    // The three mixes in which at least one service fails; the case where both succeed is covered
    // by the order test.
    for (const auto& [push, homeserver] : {std::pair{true, false}, {false, true}, {true, true}}) {
        // The previous round has logged the user out, so each round needs a fresh signed-in state
        // and an empty log.
        SetUp();
        log.clear();
        pushFails = push;
        homeserverFails = homeserver;
        settings->setPushToken("push");
        runSync(runLogout(*settings, recordingSteps(), true, true));
        EXPECT_EQ(settings->accessToken(), "") << push << homeserver;
        EXPECT_EQ(settings->refreshToken(), "");
        EXPECT_TRUE(log.contains("initialise sign-in"));
        // Each failing service is reported once, so two failures give two reports and neither
        // hides the other.
        EXPECT_EQ(log.filter("exception: ").size(), int(push) + int(homeserver))
            << log.join("\n").toStdString();
        expectUserDataCleared();
    }
}

TEST_F(Logout, AFailureInsideTheBlockClearsTheTokensAtOnce) {
    auto steps = recordingSteps();
    // This step throws directly and not from an awaited task, so it breaks off the sequence at its
    // place.
    steps.marketingLogout = [] { throw std::runtime_error("marketing client broke"); };
    runSync(runLogout(*settings, steps, true, true));
    // The steps after the failing one are skipped, but the route stack is still cleared and the
    // sign-in still opens. By then the token is already blank, unlike in a normal logout, where it
    // is still "access" at the redirect.
    EXPECT_EQ(log, QStringList({
                       "message: ---logout--- По инициативе пользователя",
                       "clear messenger cache",
                       "forget notification tap",
                       "exception: logout: marketing client broke",
                       "clear route stack",
                       "sign-in (token )",
                   }));
    EXPECT_EQ(settings->refreshToken(), "");
    EXPECT_FALSE(settings->user());
}

TEST_F(Logout, HostDefaultsAndTheGivenSteps) {
    // The host's defaults: no push client, so a stored push token's deletion fails, reported;
    // the tokens go all the same and the app-wide stores are marked uninitialised.
    settings->setPushToken("push");
    // Waits for the whole sequence, so the failed deletion is already in the log when it is
    // checked.
    runSync(runLogout(*settings, LogoutSteps::hostDefaults(*settings), true, true));
    EXPECT_EQ(settings->accessToken(), "");
    EXPECT_FALSE(settings->otherStatesInitialized());
    EXPECT_TRUE(log.contains("exception: push token deletion: no push client is initialised"))
        << log.join("\n").toStdString();

    // logout() returns at once.
    SetUp();
    log.clear();
    // Starts the sequence and leaves it running. The checks right after it rely on no event loop
    // having run since.
    logout(*settings, recordingSteps(), true, false);
    EXPECT_TRUE(log.contains("sign-in (token access)")) << "the redirect does not wait";
    EXPECT_EQ(settings->accessToken(), "access") << "the homeserver logout is still running";
    // The homeserver step ends only if events are processed. The loop stops once the last step is
    // logged; 100 rounds with 2 ms of sleep each leave at least 200 ms for a wait of 30 ms.
    for (int i = 0; i < 100 && !log.contains("initialise sign-in"); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    EXPECT_TRUE(log.contains("initialise sign-in"));
    EXPECT_EQ(settings->accessToken(), "");
}

TEST_F(Logout, LogoutAndMessageOpensSignInThenShowsTheMessage300MsLater) {
    // Time stands still unless the test advances it, so the delay can be checked to the
    // millisecond. It has to exist before the delay is started.
    testing_support::ManualTimers timers;
    auto steps = recordingSteps();
    steps.openRoute = [this](const QString& route) { log << "open " + route; };
    QStringList shown;
    QObject context;
    const auto subscription =
        EventBus::instance().subscribe<AppException>(&context, [&](const AppException& e) {
            shown << QString("%1 %2").arg(e.show ? "shown" : "hidden", e.toString());
        });

    // Without stores to dispose and with no push token nothing is awaited: the logout ends at once.
    auto empty = logoutAndMessage(*settings, steps, false, QString());
    EXPECT_TRUE(log.contains("open login_page"));
    // The route opens directly after the last logout step, with nothing logged in between.
    EXPECT_EQ(log.indexOf("initialise sign-in"), log.indexOf("open login_page") - 1)
        << log.join("\n").toStdString();
    // Goes well past the delay to show that an empty message is never posted, not just posted
    // late.
    timers.advance(std::chrono::seconds(1));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty());

    const QString message = "Вы превысили допустимое количество попыток ввода пин-кода";
    auto withMessage = logoutAndMessage(*settings, steps, false, message);
    // Checks both sides of the limit: nothing at 299 ms, the message at 300. Events are processed
    // at both points because the bus delivers through the event loop; otherwise the empty list
    // could just mean an undelivered event.
    timers.advance(std::chrono::milliseconds(299));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty());
    timers.advance(std::chrono::milliseconds(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, QStringList{"shown " + message});
}
