// The hidden request-log corner in the root window against the test back end: the splash stand-in
// and the lock screen as the router builds them, with the deployment the run script writes.

#include "app/settings_helper/file_secure_store.h"
#include "app/zanth_common/services/settings/settings_fixture.h"
#include "app/zanth_core/program_run.h"
#include "common/run_sync.h"
#include "support/stand_deployment.h"
#include "support/teststand_process.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/pages/lock_screen/lock_screen.h"
#include "zanth_common/pages/logs/log_detail_page.h"
#include "zanth_common/pages/logs/logs_page.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/ui/components/secret_line_edit.h"
#include "zanth_common/ui/components/zanth_password_text_field.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/utils/timers.h"
#include "zanth_core/composition_root.h"
#include "zanth_core/my_app.h"
#include "zanth_core/pages/auth/backend_settings_pages.h"
#include "zanth_core/pages/auth/login_page.h"
#include "zanth_core/store_startup.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace zanth;

namespace {

// For work that takes its own time, such as requests to the stand. It reports the outcome rather
// than failing, so callers wrap it in an ASSERT or EXPECT.
bool cornerWaitUntil(const std::function<bool()>& condition, int ms = 15000) {
    return testsupport::waitUntil(condition, ms);
}

// Several passes, because handling one event may post another. It waits for no particular result,
// so it suits effects that are already queued; anything slower goes through cornerWaitUntil.
void cornerDrain() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Sends the key events straight to the widget, so it needs no focus. The key code is counted from
// Key_0: '4' has the digit value 4 and becomes Key_4. Pass digits only, as other characters have
// the value -1.
void cornerTypeDigits(QWidget* to, const QString& digits) {
    for (QChar d : digits) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + d.digitValue(), Qt::NoModifier, QString(d));
        QApplication::sendEvent(to, &press);
    }
}

// Qt's timers, except that the splash's minimum stay waits until the test lets it end: what the
// test does on the splash does not race its three seconds.
class SplashHoldingTimers final : public TimerSource {
public:
    // The source in force is taken in the initialiser, before this object puts itself in its
    // place; the other way round, start() would pass timers on to itself.
    SplashHoldingTimers() : m_qt(TimerSource::current()) { TimerSource::setCurrent(this); }
    // The current source is a global pointer and must not go on naming this object once it is
    // gone.
    ~SplashHoldingTimers() override { TimerSource::setCurrent(nullptr); }

    // Holds back one-shot timers of exactly the splash's minimum length and passes the rest on
    // unchanged. The match is by length alone, so any other one-shot timer of that length would be
    // held as well.
    TimerPtr start(std::chrono::milliseconds interval, bool periodic, std::function<void()> tick) override {
        if (periodic || interval != Splash::kMinimum)
            return m_qt.start(interval, periodic, std::move(tick));
        auto held = std::make_unique<Held>();
        held->tick = std::move(tick);
        // The list only borrows the timer, which belongs to the caller through the returned
        // pointer. The owner link set next lets the timer take itself off the list when it is
        // cancelled or destroyed.
        m_held.push_back(held.get());
        held->owner = this;
        return held;
    }
    // Ends the splash stays started so far.
    void release() {
        // The list is emptied before any callback runs, so a callback that starts another stay
        // adds it to the new list, where it waits for the next release() instead of changing the
        // vector being walked.
        const auto held = std::exchange(m_held, {});
        for (Held* h : held) {
            // The timer is no longer listed, so a later cancel has nothing to erase.
            h->owner = nullptr;
            // The callback is moved out before the call: the timer already counts as inactive
            // while it runs, and cancelling it from inside does not destroy the function being
            // executed.
            if (h->tick)
                std::exchange(h->tick, {})();
        }
    }

private:
    // A timer that never fires by itself. It is active for as long as it holds a callback, which
    // release() or cancel() takes away.
    struct Held final : Timer {
        std::function<void()> tick;
        SplashHoldingTimers* owner = nullptr;
        ~Held() override { cancel(); }
        // May be called repeatedly: the first call clears both the callback and the owner, so the
        // destructor's own call after an explicit cancel finds nothing to do.
        void cancel() override {
            tick = {};
            if (owner)
                std::erase(owner->m_held, this);
            owner = nullptr;
        }
        bool isActive() const override { return static_cast<bool>(tick); }
    };

    TimerSource& m_qt;
    std::vector<Held*> m_held;
};

constexpr char kCornerPassword[] = "Lumo-2024!";
constexpr char kCornerPin[] = "24680";

// One start of the program over kept files, with the request log's corner to tap.
struct CornerRun : program_testing::ProgramRun {
    using ProgramRun::ProgramRun;
    // Asked of the router by route name, so the tests do not depend on the path behind it.
    QString logsLocation() { return router().namedLocation(QStringLiteral("logs_page")); }
    // Taps as the window system delivers them: to the window, at the page's point, so whatever
    // lies there takes the press first.
    void tapCorner(QWidget* page, int times) {
        // The point is 20 pixels in from the page's own top left corner, converted to window
        // coordinates; mapTo needs the page to be a descendant of the view.
        const QPoint at = page->mapTo(view.get(), QPoint(20, 20));
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(view->windowHandle(), Qt::LeftButton, {}, at);
        cornerDrain();
    }
    // Drains after the pop, so that the caller sees the location and pages as they are once the
    // queued work is done.
    void back() {
        router().pop();
        cornerDrain();
    }
};

// Gives each test its own stand and its own directory. Runs started within one test share that
// directory, so a second start finds the settings the first one stored.
class LogsCornerInTheWindow : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::writeStandDeployment(stand.baseUrl(), dir.filePath("deployment.json"));
        // An ASSERT inside the helper above leaves only the helper, so its failure has to be
        // looked up here before the file is read.
        if (HasFatalFailure())
            return;
        Deployment::setCurrent(Deployment::fromFile(dir.filePath("deployment.json")));
    }
    // The deployment set in SetUp is global and points at this test's stand, so it is replaced
    // before the stand is destroyed with the fixture.
    void TearDown() override { testing_support::useDeployment(); }

    // From the sign-in form through the new PIN to the splash, or to the page before it.
    void signInToTheSplash(CornerRun& run, bool toTheSplash = true, std::function<void()> atSetPin = {}) {
        ASSERT_TRUE(run.reaches("/login")) << run.location().toStdString();
        auto* page = run.find<LoginPage>();
        ASSERT_NE(page, nullptr);
        QLineEdit* login = page->loginField()->lineEdit();
        login->setFocus();
        QTest::keyClicks(login, "ivan.petrov");
        QLineEdit* password = page->passwordField()->lineEdit();
        password->setFocus();
        QTest::keyClicks(password, kCornerPassword);
        QTest::keyClick(password, Qt::Key_Return);
        ASSERT_TRUE(run.reaches("/login/set-pin-code")) << run.location().toStdString();
        if (atSetPin)
            atSetPin();
        // The new PIN is typed twice without a pause, 24680 and 24680 again, ten digits in all;
        // the lock screen of a later start takes it once.
        cornerTypeDigits(run.find<LockScreen>(), QString(kCornerPin) + kCornerPin);
        ASSERT_TRUE(run.reaches("/login/finish-installation")) << run.location().toStdString();
        // Stops at the finish page for tests that go on from the sign-in area rather than from the
        // splash.
        if (!toTheSplash)
            return;
        QWidget* finish = run.find<QWidget>("FinishInstallationPage");
        ASSERT_NE(finish, nullptr);
        QTest::keyClick(finish, Qt::Key_Return);
        ASSERT_TRUE(run.reaches("/splash")) << run.location().toStdString();
    }

    // Nothing of the sign-in's secrets in what the log shows or copies.
    void expectNoSecrets(const QString& text, const QString& access, const QString& refresh) {
        EXPECT_FALSE(text.contains(QLatin1String(kCornerPassword)));
        EXPECT_FALSE(text.contains(access));
        if (!refresh.isEmpty()) {
            EXPECT_FALSE(text.contains(refresh));
        }
    }

    QTemporaryDir dir;
    testsupport::TestStand stand;
};

} // namespace

TEST_F(LogsCornerInTheWindow, FiveTapsOnTheSplashOpenTheMaskedLogAndALogoutEmptiesIt) {
    // Created before the run, so that the splash's stay is requested from it, and destroyed after
    // the run, so that timers still held by the program can reach their owner while they are
    // cancelled.
    SplashHoldingTimers timers;
    CornerRun run(dir.path(), 1280);
    signInToTheSplash(run);
    QWidget* splash = run.find<QWidget>("Splash");
    ASSERT_NE(splash, nullptr);
    // Four taps are one short of opening the log. Going to the log and back restarts the count, so
    // the single tap after it is the first of a new series and not the fifth; the four that follow
    // make 1 + 4 = 5.
    run.tapCorner(splash, 4);
    auto leaving = run.router().push(run.logsLocation());
    cornerDrain();
    ASSERT_EQ(run.location(), run.logsLocation());
    run.back();
    ASSERT_EQ(run.location(), "/splash");
    run.tapCorner(splash, 1);
    EXPECT_EQ(run.location(), "/splash") << "four taps, away and back, then one: the count began again";
    run.tapCorner(splash, 4);
    ASSERT_EQ(run.location(), run.logsLocation()) << "five in a row";

    auto* logsPage = run.find<LogsPage>();
    ASSERT_NE(logsPage, nullptr);
    EXPECT_TRUE(run.showsText(QStringLiteral("Логирование запросов")));
    const QString access = run.settings->accessToken();
    const QString refresh = run.settings->refreshToken();
    ASSERT_FALSE(access.isEmpty());
    // The list builds the cards in view: every row is scrolled to and its card read.
    QString shown;
    VirtualList* list = logsPage->list();
    // Stays -1 until the first token request that has a response turns up, so that the report
    // copied later covers an answer as well as a request.
    int tokenRow = -1;
    for (int row = 0; row < list->rowCount(); ++row) {
        list->scrollToRow(row);
        auto* item = dynamic_cast<LogsPage::Item*>(list->widgetForRow(row));
        ASSERT_NE(item, nullptr) << "row " << row;
        // Only the titles are collected here; the full text of one entry is checked through the
        // copied report.
        shown += item->titleView()->text() + '\n';
        if (item->entry()->request.url.contains(QLatin1String("openid-connect/token")) && tokenRow < 0 &&
            item->entry()->response)
            tokenRow = row;
    }
    ASSERT_GE(tokenRow, 0) << "the sign-in's token request is listed";
    // The loop ended on the last row, so the token's card may have left the view. It is scrolled
    // back to and looked up again instead of keeping a pointer from the loop.
    list->scrollToRow(tokenRow);
    auto* tokenCard = dynamic_cast<LogsPage::Item*>(list->widgetForRow(tokenRow));
    ASSERT_NE(tokenCard, nullptr);
    expectNoSecrets(shown, access, refresh);

    // Emptied first, so that the text read below can only come from copyReport().
    QApplication::clipboard()->clear();
    tokenCard->open();
    cornerDrain();
    auto* detail = run.find<LogDetailPage>();
    ASSERT_NE(detail, nullptr);
    detail->copyReport();
    const QString report = QApplication::clipboard()->text();
    // Proves that the token request's own report was copied; without it, an empty clipboard would
    // pass the check for secrets.
    EXPECT_TRUE(report.contains(QLatin1String("openid-connect/token")));
    expectNoSecrets(report, access, refresh);

    // The splash's start-up ends meanwhile: the log stays until it is closed, then the start-up
    // goes on to the workspace.
    const QString open = run.location();
    timers.release();
    // The other stores start in the turn the start-up ends in.
    ASSERT_TRUE(cornerWaitUntil([&] { return run.settings->otherStatesInitialized(); }));
    cornerDrain();
    EXPECT_EQ(run.location(), open);
    ASSERT_NE(run.find<LogDetailPage>(), nullptr);
    // Closed by the pages' own back arrows.
    auto* detailBack = run.find<LogDetailPage>()->findChild<AppBarBack*>();
    ASSERT_NE(detailBack, nullptr);
    testsupport::tap(detailBack);
    cornerDrain();
    ASSERT_EQ(run.location(), run.logsLocation());
    auto* logsBack = run.find<LogsPage>()->findChild<AppBarBack*>(QStringLiteral("logsBack"));
    ASSERT_NE(logsBack, nullptr);
    testsupport::tap(logsBack);
    // Accepts any place outside both the splash and the log, since the point is that the postponed
    // navigation happens, not which page it picks.
    ASSERT_TRUE(cornerWaitUntil([&] {
        const QString at = run.location();
        return !at.startsWith("/splash") && !at.startsWith(run.logsLocation());
    })) << run.location().toStdString();
    auto& steps = ServiceRegistry::instance().get<LogoutSteps>();
    // Called directly, without a page, while the program is running; the wait for the sign-in form
    // below shows that the running program follows it.
    testing_support::runSync(runLogout(*run.settings, steps, false, true));
    ASSERT_TRUE(run.reaches("/login")) << run.location().toStdString();
    // The log is opened through the router this time, since what counts here is its content after
    // the logout and not the corner.
    auto opening = run.router().push(run.logsLocation());
    ASSERT_TRUE(run.reaches(run.logsLocation()));
    // The page and its empty result may not exist yet on the first tries, so each is tested before
    // it is used.
    ASSERT_TRUE(cornerWaitUntil([&] {
        auto* page = run.find<LogsPage>();
        return page && page->emptyResult() && page->emptyResult()->isVisible();
    }));
    EXPECT_TRUE(run.showsText(QStringLiteral("Запросов для отображения не найдено")));
}

TEST_F(LogsCornerInTheWindow, TheLockedScreenIgnoresTheCornerUntilThePinIsEntered) {
    {
        // The enclosing block ends this run before the next one starts over the same directory.
        // The second start then finds the user and the PIN stored here and comes up on the lock
        // screen.
        CornerRun run(dir.path(), 1280);
        // Before a PIN is set nothing is locked: the new-PIN screen's corner opens the log.
        signInToTheSplash(run, true, [&] {
            run.tapCorner(run.find<LockScreen>(), 5);
            EXPECT_EQ(run.location(), run.logsLocation());
            run.back();
            // The helper types the PIN right after this callback, so the new PIN screen has to be
            // back on top first.
            ASSERT_TRUE(run.reaches("/login/set-pin-code")) << run.location().toStdString();
        });
    }
    CornerRun run(dir.path(), 1280);
    ASSERT_TRUE(run.reaches("/auth")) << run.location().toStdString();
    auto* lock = run.find<LockScreen>();
    ASSERT_NE(lock, nullptr);
    // The same five taps that opened the log from the new PIN screen, now with a PIN stored and
    // not yet entered.
    run.tapCorner(lock, 5);
    EXPECT_EQ(run.location(), "/auth");
    // The location alone would not show a log page placed in the window without a route change.
    EXPECT_EQ(run.find<LogsPage>(), nullptr);

    cornerTypeDigits(lock, kCornerPin);
    ASSERT_TRUE(run.reaches("/splash")) << run.location().toStdString();
    // The corner works again in the same run, so it was the missing unlock that held it back and
    // not the stored PIN.
    run.tapCorner(run.find<QWidget>("Splash"), 5);
    EXPECT_EQ(run.location(), run.logsLocation());
}

namespace {

// Two stands on their own ports: "prod" is the first, "fakeProd" the second; the rest stay on
// the first, as the run script writes them.
class TwoStandsInTheWindow : public LogsCornerInTheWindow {
protected:
    void SetUp() override {
        // The base has to run first: it writes the deployment file that is changed below, and it
        // sets the current deployment, which the last line here replaces.
        LogsCornerInTheWindow::SetUp();
        const QString path = dir.filePath("deployment.json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        auto deployment = boost::json::parse(file.readAll().toStdString()).as_object();
        // An open QFile refuses a second open, so it is closed before it is reopened for writing.
        file.close();
        // The file keeps origins as Base64 of the address without its trailing slash, so the
        // second stand's address is put in the same form.
        const QByteArray second = fakeProd.baseUrl().toString(QUrl::StripTrailingSlash).toUtf8().toBase64();
        deployment["environments"].as_object()["fakeProd"].as_object()["origin"] = second.constData();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(boost::json::serialize(deployment)));
        file.close();
        Deployment::setCurrent(Deployment::fromFile(path));
    }
    QString origin(testsupport::TestStand& s) { return s.baseUrl().toString(QUrl::StripTrailingSlash); }
    // Counts the token requests a stand has recorded since its last clearRequests(). Only the end
    // of the path is compared, so whatever precedes it does not matter.
    static int tokenRequests(testsupport::TestStand& s) {
        int count = 0;
        for (const auto& r : s.requests())
            count += r.path.endsWith(QLatin1String("/protocol/openid-connect/token")) ? 1 : 0;
        return count;
    }

    testsupport::TestStand fakeProd;
};

} // namespace

TEST_F(TwoStandsInTheWindow, SavingTheOtherStandLogsOutAndTheNextSignInGoesThere) {
    {
        auto prefs = Settings::create(
            App::zanth, {dir.filePath("prefs.ini"),
                         std::make_shared<testing_support::FileSecureStore>(dir.filePath("secure.json"))});
        testing_support::runSync(prefs->initStorage());
        // Stores the first stand's address ahead of the start, so that the settings page later has
        // a stored stand to open on.
        prefs->setBackendUri(QUrl(origin(stand)));
        // The program is about to open the same files, so pending secure writes are finished
        // before this settings object goes away.
        testing_support::runSync(prefs->flushSecureWrites());
    }
    CornerRun run(dir.path(), 1280);
    // Stops before the splash; the stand is changed from the sign-in area with a session already
    // in place, so that there is something to log out of.
    signInToTheSplash(run, false);
    ASSERT_GE(tokenRequests(stand), 1);
    // Together with the line above it shows that the first session went to the first stand alone.
    EXPECT_EQ(tokenRequests(fakeProd), 0);
    ASSERT_FALSE(run.settings->accessToken().isEmpty());

    run.router().go(run.router().namedLocation(QStringLiteral("backend_auth_page")));
    ASSERT_TRUE(run.reaches("/login/backend-auth")) << run.location().toStdString();
    auto* gate = run.find<BackendAuthPage>();
    ASSERT_NE(gate, nullptr);
    // No Return follows: the gate moves on by itself after the sixth digit.
    QTest::keyClicks(gate, "580947");
    ASSERT_TRUE(run.reaches("/login/backend-settings")) << run.location().toStdString();
    EXPECT_EQ(run.find<BackendAuthPage>(), nullptr) << "the gate is off the stack";

    auto* page = run.find<BackendSettingsPage>();
    ASSERT_NE(page, nullptr);
    QStringList labels;
    QStringList ids;
    // Labels and object names are collected in display order, so the comparisons below also fix
    // the order of the stands.
    for (ZanthListTile* row : page->rows()) {
        labels << row->settings().value.value_or(QString());
        ids << row->objectName();
    }
    EXPECT_EQ(labels, (QStringList{"prod", "fakeProd", "dev", "mtest"}));
    EXPECT_EQ(ids, (QStringList{"@idStandConnection-Backends.prod", "@idStandConnection-Backends.fakeProd",
                                "@idStandConnection-Backends.dev", "@idStandConnection-Backends.mtest"}));
    EXPECT_EQ(page->state().currentBackend(), Backends::prod) << "it opens on the stored stand";
    // A save button without a handler is inactive. It gets one when a different stand is chosen,
    // which is checked again after the tap on the second stand.
    EXPECT_FALSE(page->saveButton()->settings().onTap) << "the stored stand is no change";

    // The hidden entry to the log, by five taps on the heading.
    const auto heading = testsupport::textsShowing(page, QStringLiteral("Выберите стенд:"));
    // Exactly one match is required, because the taps go to the first widget found.
    ASSERT_EQ(heading.size(), 1);
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(heading.first(), Qt::LeftButton);
    cornerDrain();
    // The link is looked at only after the five taps and the drain, as it is the taps that bring
    // it up.
    ASSERT_NE(page->logsLink(), nullptr);
    testsupport::tap(page->logsLink());
    ASSERT_TRUE(run.reaches(run.logsLocation())) << run.location().toStdString();
    EXPECT_TRUE(run.showsText(QStringLiteral("Логирование запросов")));
    run.back();
    ASSERT_TRUE(run.reaches("/login/backend-settings")) << run.location().toStdString();

    // Clears what was recorded before the change, so that the configuration request and the token
    // count checked below both belong to the time after the save.
    fakeProd.clearRequests();
    testsupport::tap(page->row(Backends::fakeProd));
    ASSERT_TRUE(page->saveButton()->settings().onTap);
    testsupport::tap(page->saveButton());
    ASSERT_TRUE(run.reaches("/login")) << run.location().toStdString();
    // Saving ends the old session completely: tokens, user and PIN are all gone, so nothing of the
    // first stand's session is carried to the second.
    EXPECT_TRUE(run.settings->accessToken().isEmpty());
    EXPECT_TRUE(run.settings->refreshToken().isEmpty());
    EXPECT_FALSE(run.settings->user().has_value());
    EXPECT_TRUE(run.settings->pinCode().isEmpty());
    EXPECT_EQ(run.settings->backendUri()->port(), fakeProd.port());
    // The sign-in form can show before the new stand has been asked for its configuration, so this
    // is waited for rather than checked at once.
    EXPECT_TRUE(cornerWaitUntil([&] {
        return !fakeProd.requests(QStringLiteral("/lumo-user-params/api/v1/common")).empty();
    })) << "the second stand's configuration is loaded";

    // Cleared only now, after the logout and the switch, so that the zero checked at the end
    // speaks of the second sign-in and not of the first.
    stand.clearRequests();
    auto* login = run.find<LoginPage>();
    ASSERT_NE(login, nullptr);
    QLineEdit* loginEdit = login->loginField()->lineEdit();
    // The form may still hold an earlier login, and typed keys would be added to it.
    loginEdit->clear();
    loginEdit->setFocus();
    QTest::keyClicks(loginEdit, "ivan.petrov");
    QLineEdit* password = login->passwordField()->lineEdit();
    password->clear();
    password->setFocus();
    QTest::keyClicks(password, kCornerPassword);
    QTest::keyClick(password, Qt::Key_Return);
    ASSERT_TRUE(run.reaches("/login/set-pin-code")) << run.location().toStdString();
    // Exactly one, since this stand's record was cleared before the save: one password sign-in
    // makes one token request.
    EXPECT_EQ(tokenRequests(fakeProd), 1);
    EXPECT_EQ(tokenRequests(stand), 0) << "no request of the new session reaches the old stand";
}
