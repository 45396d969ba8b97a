// The code page's store against the test back end: each wrong code and what it shows, the end
// with no attempts left, a pasted code, new codes and the countdown on a manual clock.

#include "app/stand_http_stack.h"
#include "common/manual_timers.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_core/pages/auth/sms_page_state_local.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace zanth;
using namespace std::chrono_literals;

namespace {

// Runs the Qt event loop while it waits, since the store's network replies and coroutines go on
// only when events are processed. The condition is read before the first pass, so one that already
// holds returns at once. The limit of 10000 ms is measured by QElapsedTimer and does not move with
// the manual clock.
bool smsWaitUntil(const std::function<bool()>& condition) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

const QString kSmsUser = QStringLiteral("anna.sokolova@go.lumo.test");
const QString kSmsPassword = QStringLiteral("Sokol#77spring");

// What each token request carried.
QStringList tokenCodes(testsupport::TestStand& stand) {
    QStringList codes;
    for (const auto& r : stand.requests()) {
        if (!r.path.endsWith("/protocol/openid-connect/token"))
            continue;
        // "-" stands for a token request that had no auth_code field, so such a request still
        // takes its place in the list instead of vanishing from it.
        QString code = QStringLiteral("-");
        for (const QByteArray& pair : r.body.split('&'))
            if (pair.startsWith("auth_code="))
                code = QUrl::fromPercentEncoding(pair.mid(10));
        codes << code;
    }
    return codes;
}

// Takes the sign-in as far as the second factor, keeps the data of that answer, and lets each test
// build the page store over it with open(). A test may change or drop the data before it opens the
// page.
class SmsCode : public ::testing::Test {
protected:
    void SetUp() override {
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        auth = &ServiceRegistry::instance().get<AuthRepository>();
        auto first = auth->login(kSmsUser, kSmsPassword);
        const auto asked = testing_support::runSync(std::move(first));
        ASSERT_TRUE(asked.data.has_value());
        data = asked.data;
        // What the password step sent is forgotten here, so tokenCodes() lists just what the page
        // itself sends.
        stand.clearRequests();
    }
    void TearDown() override {
        // The store was built on auth, which points into the registry, so it has to go before the
        // registry is emptied.
        store.reset();
        ServiceRegistry::instance().reset();
        testing_support::useDeployment();
    }
    // May be called several times in one test: the assignment ends the previous store. The
    // counters and endings are not cleared, so they add up over all openings.
    void open() {
        SmsPageStateLocal::Hooks hooks;
        hooks.loadCurrentUser = [this]() -> QCoro::Task<bool> {
            ++loads;
            co_return true;
        };
        hooks.onSucceeded = [this] { ++succeeded; };
        hooks.onTooManyRetries = [this](const QString& text) { endings << text; };
        store = std::make_unique<SmsPageStateLocal>(*auth, *settings, LoginDomain::go, hooks);
        store->initialize(data, kSmsPassword, kSmsUser);
    }
    // Setting the text is enough to start the check. The wait leaves the manual clock where it is,
    // so the verdict, which that clock clears a second later, is still there for the caller to
    // read.
    void typeCode(const QString& code) {
        store->smsCodeController().setText(code);
        ASSERT_TRUE(smsWaitUntil([&] { return !store->isChecking() && store->succeeded().has_value(); }));
    }

    // Declared before the stand and the store, so manual time is in place before they are made and
    // outlives them.
    testing_support::ManualTimers clock{QDateTime::currentDateTimeUtc()};
    testsupport::TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    AuthRepository* auth = nullptr;
    std::optional<Auth2Factor> data;
    std::unique_ptr<SmsPageStateLocal> store;
    int loads = 0;
    int succeeded = 0;
    QStringList endings;
};

} // namespace

TEST_F(SmsCode, EachWrongCodeShowsTheServersTextAndWhatIsLeftThenTheLastEndsTheSignIn) {
    open();
    EXPECT_EQ(store->userMessage(), "+7 *** ***-**-12");
    // The stand allows three tries: the first wrong code leaves 2, the second 1, the third 0. The
    // same code can be typed again because the field is emptied between the rounds.
    for (int left : {2, 1, 0}) {
        typeCode("111111");
        EXPECT_EQ(store->succeeded(), std::optional<bool>(false)) << left;
        EXPECT_TRUE(store->errorMessage().endsWith(QStringLiteral("\nОсталось попыток: %1").arg(left)))
            << store->errorMessage().toStdString();
        EXPECT_FALSE(store->errorMessage().startsWith("\n")) << "the server's text comes first";
        // Holds for the third code as well: with 0 left the page still shows the error first, and
        // the end is reported only when the second below has run out.
        EXPECT_TRUE(endings.isEmpty());
        // 999 ms and then 1 ms pin the delay to one second exactly: the typed code is still there
        // just before it and gone, with the verdict, at it.
        clock.advance(999ms);
        EXPECT_EQ(store->smsCodeController().text(), "111111");
        clock.advance(1ms);
        EXPECT_FALSE(store->succeeded().has_value());
        EXPECT_EQ(store->smsCodeController().text(), "");
    }
    EXPECT_EQ(endings, QStringList{SmsPageStateLocal::kTooManyAttempts});
    EXPECT_EQ(settings->accessToken(), "");
    EXPECT_EQ(loads, 0);
}

TEST_F(SmsCode, APastedCodeIsCutToSixAndCheckedOnceThenTheUserIsLoaded) {
    open();
    // Eight digits go in and the first six stay. Cutting the text changes the field again, so a
    // second check would show as a second entry in tokenCodes().
    store->smsCodeController().setText("48291578");
    EXPECT_EQ(store->smsCodeController().text(), "482915");
    ASSERT_TRUE(smsWaitUntil([&] { return succeeded == 1; }));
    EXPECT_EQ(tokenCodes(stand), QStringList{"482915"});
    EXPECT_FALSE(settings->accessToken().isEmpty());
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(store->succeeded(), std::optional<bool>(true));
}

TEST_F(SmsCode, TheCountdownOnTheClockAndANewCodeWithoutOne) {
    struct Case {
        qint64 seconds;
        std::optional<QString> shown;
    };
    // 65 s is 1 min 5 s. 3605 s loses its full hour and leaves 5 s. A date of this very moment
    // still shows "00:00", while one 5 s in the past gives no countdown at all.
    const Case cases[] = {{65, "01:05"}, {3605, "00:05"}, {0, "00:00"}, {-5, std::nullopt}};
    for (const Case& c : cases) {
        data->canSendNewCodeDate = clock.now().addSecs(c.seconds);
        open();
        EXPECT_EQ(store->durationBeforeResend(), c.shown) << c.seconds;
    }
    data->canSendNewCodeDate = clock.now().addSecs(2);
    open();
    EXPECT_EQ(store->durationBeforeResend(), std::optional<QString>("00:02"));
    clock.advance(1s);
    EXPECT_EQ(store->durationBeforeResend(), std::optional<QString>("00:01"));
    // Three seconds have now passed since the opening, so the date lies 1 s back, as in the
    // negative case above.
    clock.advance(2s);
    EXPECT_TRUE(store->canSendAgain());
    // A date that is no date: no countdown.
    data->canSendNewCodeDate = QDateTime();
    open();
    EXPECT_TRUE(store->canSendAgain());

    // None of the openings above asked for a code, so this is the first token request since SetUp.
    testing_support::runSync(store->requestCode());
    EXPECT_EQ(tokenCodes(stand), QStringList{"-"}) << "a new code is asked for without one";
    EXPECT_FALSE(store->isRequestingCode());
}

TEST_F(SmsCode, TheMessageWithoutDataOrRecipientAndHoursDropped) {
    data.reset();
    open();
    EXPECT_EQ(store->userMessage(), "Проверочный код был отправлен");
    EXPECT_TRUE(store->canSendAgain());
    data = Auth2Factor{};
    open();
    EXPECT_EQ(store->userMessage(), "");
    // 3600 + 300 + 3 is 3903 s, or 1 h 5 min 3 s, and the hour is left out.
    EXPECT_EQ(SmsPageStateLocal::formatWait(3600 + 5 * 60 + 3), "05:03");
}
