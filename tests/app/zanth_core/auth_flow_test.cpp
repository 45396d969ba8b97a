// The first sign-in and the PIN lock on the root window against the test back end, with the
// deployment the run script writes and a secure store that survives a restart.

#include "app/settings_helper/file_secure_store.h"
#include "app/zanth_common/services/settings/settings_fixture.h"
#include "app/zanth_core/program_run.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/stand_deployment.h"
#include "support/teststand_process.h"
#include "zanth_common/pages/lock_screen/lock_screen.h"
#include "zanth_common/pages/lock_screen/lock_screen_code_panel.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/stores/login_state.h"
#include "zanth_common/ui/components/code_cells_field.h"
#include "zanth_common/ui/components/secret_line_edit.h"
#include "zanth_common/ui/components/zanth_password_text_field.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_snack_bar.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_core/composition_root.h"
#include "zanth_core/my_app.h"
#include "zanth_core/pages/auth/login_page.h"
#include "zanth_common/services/settings/pin_hash.h"
#include "zanth_core/pages/auth/sms_page.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zanth;

namespace {

// Drives the program through sign-in, PIN set-up and PIN unlock by sending real key and mouse
// events to its widgets, then checks the route, the visible texts, the stored settings and the
// requests the stand recorded. The AuthFlow fixture writes a deployment pointing at its own stand,
// and a ProgramRun is one start of the program over the fixture's directory. Tests that need a
// restart close the first run in a block and build another over the same directory, so whatever
// the second run knows came through the store. Waiting is done by polling, since routes and texts
// change while events are processed.
bool flowWaitUntil(const std::function<bool()>& condition, int ms = 15000) {
    return testsupport::waitUntil(condition, ms);
}

// Sends the presses straight to the widget, so it works whatever has the focus. The key code is
// computed from the digit, for example '7' gives Key_0 + 7, which is Key_7, so the string must
// hold digits alone. No releases are sent.
void typeDigits(QWidget* to, const QString& digits) {
    for (QChar d : digits) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + d.digitValue(), Qt::NoModifier, QString(d));
        QApplication::sendEvent(to, &press);
    }
}

// Reads one field of a form-encoded body. The first pair with that name wins, and a missing name
// gives a null string.
QString formValue(const testsupport::RecordedRequest& request, const QString& name) {
    for (const QByteArray& pair : request.body.split('&')) {
        const int eq = pair.indexOf('=');
        // '+' becomes a space before the percent decoding, so an encoded plus survives: "a%2Bb+c"
        // reads as "a+b c". In the other order both would turn into spaces.
        if (QUrl::fromPercentEncoding(pair.left(eq)) == name)
            return QUrl::fromPercentEncoding(QByteArray(pair.mid(eq + 1)).replace('+', ' '));
    }
    return {};
}

using zanth::program_testing::ProgramRun;

class AuthFlow : public ::testing::Test {
protected:
    // The plain deployment is in place before the test body starts; a test for another package
    // calls writeDeployment again before it builds its ProgramRun.
    void SetUp() override { writeDeployment({}); }
    // The deployment the run script writes; "vesk" makes the Vesk package the installed one.
    void writeDeployment(const QString& flavour) {
        testsupport::writeStandDeployment(stand.baseUrl(), dir.filePath("deployment.json"),
                                          flavour.isEmpty() ? QStringList() : QStringList{flavour});
        // A fatal failure inside a helper returns from that helper alone. Without this check the
        // next line would load a deployment file that may not have been written.
        if (HasFatalFailure())
            return;
        Deployment::setCurrent(Deployment::fromFile(dir.filePath("deployment.json")));
    }
    // The current deployment is set through a static call and so outlives the fixture; it is set
    // again here so that the next test does not start with this stand's address.
    void TearDown() override { testing_support::useDeployment(); }

    // Fills in the form as a user would and submits it with Return; it does not wait for the
    // outcome. Its assertions end this helper and not the calling test, so callers assert the next
    // route or message themselves.
    void signIn(ProgramRun& run, const QString& login, const QString& password) {
        ASSERT_TRUE(run.reaches("/login")) << run.location().toStdString();
        auto* page = run.find<LoginPage>();
        ASSERT_NE(page, nullptr);
        QLineEdit* loginEdit = page->loginField()->lineEdit();
        loginEdit->setFocus();
        QTest::keyClicks(loginEdit, login);
        QLineEdit* passwordEdit = page->passwordField()->lineEdit();
        passwordEdit->setFocus();
        QTest::keyClicks(passwordEdit, password);
        QTest::keyClick(passwordEdit, Qt::Key_Return);
    }

    // Shared by the runs of one test: the deployment and the secure store file lie here. It is
    // declared before the stand, so the stand is destroyed first and the directory is removed
    // last.
    QTemporaryDir dir;
    testsupport::TestStand stand;
};

} // namespace

// Walks the whole path of a new user and then restarts. The first run sits in a block so that it
// is destroyed before the second one opens the same store.
TEST_F(AuthFlow, FirstSignInWithTheSmsCodeReachesTheSplashThenThePinUnlocks) {
    {
        ProgramRun run(dir.path(), 1280);
        signIn(run, "anna.sokolova", "Sokol#77spring");
        ASSERT_TRUE(run.reaches("/login/sms-check")) << run.location().toStdString();
        auto* sms = run.find<SmsPage>();
        ASSERT_NE(sms, nullptr);
        // The phone number is shown masked, with its last two digits readable, so the user can
        // tell which phone gets the code.
        EXPECT_TRUE(run.showsText("+7 *** ***-**-12"));
        typeDigits(sms->codeField(), "482915");
        ASSERT_TRUE(run.reaches("/login/set-pin-code")) << run.location().toStdString();
        // The password is needed for the sign-in alone, so by the time the PIN page is open the
        // login state must no longer hold it.
        EXPECT_EQ(ServiceRegistry::instance().get<LoginState>().password(), "");

        auto* lock = run.find<LockScreen>();
        ASSERT_NE(lock, nullptr);
        // Ten digits go to one and the same widget: the first five are the new PIN and the next
        // five repeat it. The page moves on without a button once both match.
        typeDigits(lock, "1357913579");
        ASSERT_TRUE(run.reaches("/login/finish-installation")) << run.location().toStdString();
        EXPECT_TRUE(run.showsText("Завершение настройки"));
        EXPECT_TRUE(run.showsText("Пин-код успешно установлен"));
        // The store must hold a hash and not the PIN itself. Verifying a PIN that differs in its
        // last digit shows that the check can also refuse.
        const QString stored = run.settings->pinCode();
        EXPECT_NE(stored, "13579");
        EXPECT_TRUE(pin_hash::verify(stored, "13579"));
        EXPECT_FALSE(pin_hash::verify(stored, "13578"));

        QWidget* finish = run.find<QWidget>("FinishInstallationPage");
        ASSERT_NE(finish, nullptr);
        // Return on the page itself has to finish the set-up; a later test finishes it with the
        // mouse instead.
        QTest::keyClick(finish, Qt::Key_Return);
        ASSERT_TRUE(run.reaches("/splash")) << run.location().toStdString();
    }
    // The next start asks for the PIN, with the user's name above it.
    ProgramRun again(dir.path(), 800);
    ASSERT_TRUE(again.reaches("/auth")) << again.location().toStdString();
    auto* name = again.find<TextView>("@idAuthUserSurnameText");
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->text().isEmpty());
    auto* lock = again.find<LockScreen>();
    ASSERT_NE(lock, nullptr);
    // Unlocking takes five digits once, without the repeat that setting the PIN asks for.
    typeDigits(lock, "13579");
    ASSERT_TRUE(again.reaches("/splash")) << again.location().toStdString();
}

TEST_F(AuthFlow, WithoutASecondFactorTheLoginGoesWithItsDomainAndAWrongPasswordShowsOnce) {
    ProgramRun run(dir.path(), 639);
    signIn(run, "ivan.petrov", "wrong");
    // The refusal comes back from the stand after the key press has returned, so the notice has to
    // be waited for.
    ASSERT_TRUE(flowWaitUntil([&] { return !run.snackText().isEmpty(); })) << run.location().toStdString();
    EXPECT_TRUE(run.snackText().startsWith("Ошибка авторизации\n\n")) << run.snackText().toStdString();
    auto* page = run.find<LoginPage>();
    ASSERT_NE(page, nullptr);
    // A refused sign-in leaves both fields as typed, so that the user can correct a slip without
    // starting over.
    EXPECT_EQ(page->loginField()->lineEdit()->text(), "ivan.petrov");
    EXPECT_EQ(page->passwordField()->lineEdit()->text(), "wrong");
    EXPECT_EQ(run.location(), "/login");

    // Just the password is replaced; the login from the first attempt stays in its field and is
    // sent again.
    page->passwordField()->lineEdit()->clear();
    QTest::keyClicks(page->passwordField()->lineEdit(), "Lumo-2024!");
    QTest::keyClick(page->passwordField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(run.reaches("/login/set-pin-code")) << run.location().toStdString();
    EXPECT_EQ(ServiceRegistry::instance().get<LoginState>().password(), "")
        << "the password goes once a token came";
    const auto requests = stand.requests();
    QString username;
    // The loop runs on after a match, so the name left at the end belongs to the last token
    // request, the one that succeeded.
    for (const auto& r : requests)
        if (r.path.endsWith("/protocol/openid-connect/token"))
            username = formValue(r, "username");
    // The user typed the login without a domain; the domain is added on the way to the token
    // endpoint.
    EXPECT_EQ(username, "ivan.petrov@go.lumo.test");
}

// Three wrong PINs in all are allowed, two in one run and the third after a restart: 2 attempts
// left, then 1, then back to the sign-in page.
TEST_F(AuthFlow, WrongPinsCountAcrossARestartThenSignInAgain) {
    {
        ProgramRun run(dir.path(), 1280);
        signIn(run, "ivan.petrov", "Lumo-2024!");
        ASSERT_TRUE(run.reaches("/login/set-pin-code")) << run.location().toStdString();
        typeDigits(run.find<LockScreen>(), "2468024680");
        ASSERT_TRUE(run.reaches("/login/finish-installation")) << run.location().toStdString();
    }
    {
        ProgramRun run(dir.path(), 1280);
        ASSERT_TRUE(run.reaches("/auth")) << run.location().toStdString();
        auto* lock = run.find<LockScreen>();
        ASSERT_NE(lock, nullptr);
        typeDigits(lock, "11111");
        ASSERT_TRUE(flowWaitUntil([&] { return run.showsText("Осталось попыток: 2"); }));
        EXPECT_TRUE(run.showsText("Вы ввели неверный код доступа."));
        // The wrong digits are cleared some time after the message appears. Typing before the
        // entry is empty would mix the next PIN with the old one.
        ASSERT_TRUE(flowWaitUntil([&] { return lock->store().baseInputCodes().isEmpty(); }, 3000));
        typeDigits(lock, "22222");
        ASSERT_TRUE(flowWaitUntil([&] { return run.showsText("Осталось попыток: 1"); }));
        EXPECT_EQ(run.location(), "/auth");
    }
    // This run knows of the two wrong entries through the store alone. If the count were kept in
    // memory, the third wrong PIN would leave attempts over and the route would stay on the lock.
    ProgramRun run(dir.path(), 1280);
    ASSERT_TRUE(run.reaches("/auth")) << run.location().toStdString();
    typeDigits(run.find<LockScreen>(), "33333");
    ASSERT_TRUE(run.reaches("/login")) << run.location().toStdString();
    EXPECT_TRUE(flowWaitUntil([&] {
        return run.snackText().contains("Вы превысили допустимое количество попыток ввода пин-кода");
    })) << run.snackText().toStdString();
    // Running out of attempts removes the stored PIN as well, so that a further start cannot go
    // back to the lock.
    EXPECT_TRUE(run.settings->pinCode().isEmpty());
}

TEST_F(AuthFlow, AForgottenPinSignsInAgainAndTheLicenceOpensFromTheForm) {
    {
        ProgramRun run(dir.path(), 1280);
        signIn(run, "ivan.petrov", "Lumo-2024!");
        ASSERT_TRUE(run.reaches("/login/set-pin-code")) << run.location().toStdString();
        typeDigits(run.find<LockScreen>(), "1122311223");
        ASSERT_TRUE(run.reaches("/login/finish-installation")) << run.location().toStdString();
        auto* start = run.find<QWidget>("@idBtnStartUsing");
        ASSERT_NE(start, nullptr);
        // The click goes to the ink surface inside the button, as the named widget is just its
        // container.
        QTest::mouseClick(start->findChild<InkSurface*>(), Qt::LeftButton);
        ASSERT_TRUE(run.reaches("/splash")) << run.location().toStdString();
    }
    ProgramRun run(dir.path(), 1280);
    ASSERT_TRUE(run.reaches("/auth")) << run.location().toStdString();
    auto* hint = run.find<QWidget>("@idLockScreenHintBtn");
    ASSERT_NE(hint, nullptr);
    QTest::mouseClick(hint, Qt::LeftButton);
    ZanthActionButton* again = nullptr;
    // The button belongs to something opened by the click above, so it is searched for until it is
    // visible. The match is kept in the outer variable, because the wait itself reports no more
    // than success.
    ASSERT_TRUE(flowWaitUntil([&] {
        for (auto* b : run.view->findChildren<ZanthActionButton*>())
            if (b->isVisible() && b->settings().text == QStringLiteral("Войти заново"))
                again = b;
        return again != nullptr;
    }));
    QTest::mouseClick(again->surface(), Qt::LeftButton);
    ASSERT_TRUE(run.reaches("/login")) << run.location().toStdString();
    // Choosing to sign in again drops the old PIN at once, before new credentials are entered.
    EXPECT_TRUE(run.settings->pinCode().isEmpty());

    auto* agreement = run.find<QWidget>("LoginPage__agreementText");
    ASSERT_NE(agreement, nullptr);
    // The click lands 5 pixels from the left edge at half the height, and that point of the text
    // has to open the licence.
    QTest::mouseClick(agreement, Qt::LeftButton, {}, QPoint(5, agreement->height() / 2));
    ASSERT_TRUE(run.reaches("/login/license-agreement")) << run.location().toStdString();
    EXPECT_TRUE(flowWaitUntil([&] { return run.showsText("Соглашение о конфиденциальности"); }));
    // The document's text is waited for apart from the page title. The prefix ends at the opening
    // quote, so this check does not depend on the product's name.
    EXPECT_TRUE(flowWaitUntil([&] {
        for (TextView* v : run.view->findChildren<TextView*>())
            if (v->isVisible() && v->text().startsWith("Политика конфиденциальности мобильного приложения «"))
                return true;
        return false;
    }));
}

TEST_F(AuthFlow, AStoredPinThatIsNoHashAsksForANewSignIn) {
    {
        // Signs in and stops before choosing a PIN, so that the values written by hand below are
        // the ones the store is left with.
        ProgramRun run(dir.path(), 1280);
        signIn(run, "ivan.petrov", "Lumo-2024!");
        ASSERT_TRUE(run.reaches("/login/set-pin-code")) << run.location().toStdString();
        // A PIN kept in the clear by an older build, and a count that does not read.
        run.settings->setPinCode("13579");
        run.settings->setPinAttempts(0);
    }
    {
        // The store file is edited between two runs, with no program open on it. The file object
        // closes at the end of this block, so the text is written out before the next run reads
        // it.
        QFile file(dir.filePath("secure.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        auto values = boost::json::parse(file.readAll().toStdString()).as_object();
        file.close();
        values["pinAttemptsKey"] = "many";
        // Opened anew with Truncate: if the new text is shorter than the old one, no tail of the
        // old JSON may remain after it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(boost::json::serialize(values)));
    }
    ProgramRun run(dir.path(), 1280);
    EXPECT_EQ(run.settings->pinAttempts(), 0) << "an unreadable count reads 0";
    // The stored PIN cannot be verified as a hash, so the lock would refuse any entry. The program
    // goes to the sign-in page instead and removes the value.
    ASSERT_TRUE(run.reaches("/login")) << run.location().toStdString();
    EXPECT_TRUE(run.settings->pinCode().isEmpty());
}

namespace {

// Escape, Alt+Left and the mouse's back button, as the router hears them, each on the page if
// it is still there. Names the back that took the page away, if one did.
QString pressEveryBack(QWidget* page) {
    // The pointer turns null if a back deletes the page, so the checks below do not touch a
    // destroyed widget.
    const QPointer<QWidget> on(page);
    // Gives a back time to take effect: ten rounds of at most 20 ms each, so about 200 ms at the
    // longest.
    auto settle = [] {
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    QTest::keyClick(on, Qt::Key_Escape);
    settle();
    // A page that is hidden but still alive also counts as taken away.
    if (!on || !on->isVisible())
        return QStringLiteral("Escape");
    QTest::keyClick(on, Qt::Key_Left, Qt::AltModifier);
    settle();
    if (!on || !on->isVisible())
        return QStringLiteral("Alt+Left");
    // A mouse event names the button that changed and, next to it, the buttons held. The press
    // therefore has the back button in both places, and the release below has it in the first
    // alone.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), on->mapToGlobal(QPointF(5, 5)), Qt::BackButton,
                      Qt::BackButton, Qt::NoModifier);
    QApplication::sendEvent(on, &press);
    // The press may already have removed the page, and then there is nothing left to send the
    // release to.
    if (on) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), on->mapToGlobal(QPointF(5, 5)),
                            Qt::BackButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(on, &release);
    }
    settle();
    if (!on || !on->isVisible())
        return QStringLiteral("the mouse's back button");
    return {};
}

// Replaces the stand's remote configuration with one that raises an availability notice.
void raiseAvailabilityNotice(testsupport::TestStand& stand, const QString& message) {
    // Reads the served document, replaces its alert and puts the whole back, so the other settings
    // stay as they were. The document must already contain a "mobile" object: for a missing key
    // operator[] would insert a null, which as_object does not accept.
    const QByteArray served = stand.control("GET", "/lumo-user-params/api/v1/common");
    auto document = boost::json::parse(served.toStdString()).as_object();
    // The version range is wide enough to take in the version of the build under test; outside of
    // the range the notice would not concern it.
    document["mobile"].as_object()["alert"] = boost::json::object{
        {"fromVersion", "0.0.1"}, {"toVersion", "999.0.0"}, {"message", message.toStdString()}};
    stand.control("PUT", "/_stand/user-params/common",
                  QByteArray::fromStdString(boost::json::serialize(document)));
}

} // namespace

TEST_F(AuthFlow, BackIsRefusedOnTheSetPinPageAndTheLockInBothModes) {
    {
        ProgramRun run(dir.path(), 1280);
        signIn(run, "ivan.petrov", "Lumo-2024!");
        ASSERT_TRUE(run.reaches("/login/set-pin-code")) << run.location().toStdString();
        auto* lock = run.find<LockScreen>();
        ASSERT_NE(lock, nullptr);
        typeDigits(lock, "12");
        // A half-typed PIN is the first state to try: a back that got through would lose the entry
        // or leave the user signed in without a PIN.
        ASSERT_EQ(pressEveryBack(lock), "") << run.location().toStdString();
        EXPECT_EQ(run.location(), "/login/set-pin-code");
        // The same widget is still found, so the page was not closed and built again behind an
        // unchanged route.
        EXPECT_EQ(run.find<LockScreen>(), lock);
        EXPECT_EQ(lock->store().baseInputCodes().size(), 2) << "the entry is kept";
        // Three digits more make 2 + 3 = 5, which completes the first entry and brings up the
        // repeat.
        typeDigits(lock, "345");
        ASSERT_EQ(lock->store().showRepeatPinPanel(), true);
        ASSERT_EQ(pressEveryBack(lock), "") << run.location().toStdString();
        EXPECT_EQ(run.location(), "/login/set-pin-code") << "the repeat entry refuses it too";
        typeDigits(lock, "12345");
        ASSERT_TRUE(run.reaches("/login/finish-installation")) << run.location().toStdString();
    }
    ProgramRun run(dir.path(), 1280);
    ASSERT_TRUE(run.reaches("/auth")) << run.location().toStdString();
    auto* lock = run.find<LockScreen>();
    ASSERT_NE(lock, nullptr);
    // One digit now and four below make the five digits of a wrong PIN, so the back is tried with
    // an entry open and again after a refusal.
    typeDigits(lock, "9");
    ASSERT_EQ(pressEveryBack(lock), "") << run.location().toStdString();
    EXPECT_EQ(run.location(), "/auth");
    EXPECT_EQ(run.find<LockScreen>(), lock);
    EXPECT_EQ(lock->store().baseInputCodes().size(), 1);
    typeDigits(lock, "1234");
    ASSERT_TRUE(flowWaitUntil([&] { return run.showsText("Осталось попыток: 2"); }));
    ASSERT_EQ(pressEveryBack(lock), "") << run.location().toStdString();
    EXPECT_EQ(run.location(), "/auth") << "nor after a wrong PIN";
}

TEST_F(AuthFlow, VeskSignsInWithItsPhoneAccountAndItsLicenceIsTheUniversityText) {
    // Replaces the deployment that SetUp wrote. It has to come before the ProgramRun, which starts
    // from the current one.
    writeDeployment("vesk");
    ProgramRun run(dir.path(), 1280, App::vesk);
    ASSERT_TRUE(run.reaches("/login")) << run.location().toStdString();
    auto* agreement = run.find<QWidget>("LoginPage__agreementText");
    ASSERT_NE(agreement, nullptr);
    QTest::mouseClick(agreement, Qt::LeftButton, {}, QPoint(5, agreement->height() / 2));
    ASSERT_TRUE(run.reaches("/login/license-agreement")) << run.location().toStdString();
    ASSERT_TRUE(flowWaitUntil([&] { return run.showsText("Соглашение о конфиденциальности"); }));
    // Comparing the whole list shows that there is one title and that it carries this product's
    // name.
    EXPECT_EQ(run.textsStartingWith("Политика конфиденциальности мобильного приложения «"),
              QStringList{"Политика конфиденциальности мобильного приложения «Веск»"});
    EXPECT_TRUE(run.showsText("     2.2.1. Идентификация Пользователя."));
    for (const QString& text : run.textsStartingWith(""))
        EXPECT_FALSE(text.contains("корпоративном портале")) << text.toStdString();
    // value(0) gives an empty string when no text matches, so a missing clause fails here and does
    // not index an empty list.
    EXPECT_FALSE(run.textsStartingWith("   3.5.").value(0).isEmpty());
    EXPECT_TRUE(run.textsStartingWith("   3.5.").value(0).contains("университет"));

    // Returns to the sign-in page first, because signIn begins by waiting for that route.
    run.router().pop();
    ASSERT_TRUE(run.reaches("/login")) << run.location().toStdString();
    signIn(run, "79035550190", "Vesk-Student7");
    ASSERT_TRUE(run.reaches("/login/set-pin-code"))
        << run.location().toStdString() << run.snackText().toStdString();
    QString username;
    for (const auto& r : stand.requests())
        if (r.path.endsWith("/protocol/openid-connect/token"))
            username = formValue(r, "username");
    EXPECT_EQ(username, "79035550190") << "the phone alone, no domain";
}

TEST_F(AuthFlow, TheMainLicenceNamesTheProductAndTheCorporatePortal) {
    ProgramRun run(dir.path(), 1280);
    ASSERT_TRUE(run.reaches("/login")) << run.location().toStdString();
    // Opens the licence by its route name; the click on the agreement text is covered by other
    // tests.
    run.router().goNamed("license_agreement_page");
    ASSERT_TRUE(run.reaches("/login/license-agreement")) << run.location().toStdString();
    ASSERT_TRUE(flowWaitUntil([&] { return run.showsText("Соглашение о конфиденциальности"); }));
    const QString title = AppExt::title(App::zanth);
    EXPECT_EQ(run.textsStartingWith("Политика конфиденциальности мобильного приложения «"),
              QStringList{"Политика конфиденциальности мобильного приложения «" + title + "»"});
    // The counterpart of the Vesk test: the corporate wording has to be here, and the clause
    // checked there has to be absent.
    EXPECT_TRUE(run.textsStartingWith("     1.1.1.").value(0).contains("корпоративном портале"));
    EXPECT_FALSE(run.showsText("     2.2.1. Идентификация Пользователя."));
}

TEST_F(AuthFlow, TheAvailabilityNoticeShowsOnceOnTheSignInAndThePinPages) {
    const QString message = QStringLiteral("С 22:00 до 23:00 идут плановые работы");
    // The notice is set before the first run starts, so its first load of the configuration
    // already brings it.
    raiseAvailabilityNotice(stand, message);
    // Waits for the notice, closes it and makes sure that it stays closed. An assertion in here
    // ends the lambda and not the test. The configuration store is looked up on each call because
    // the two runs are separate starts of the program.
    auto closeNotice = [&](ProgramRun& run) {
        ASSERT_TRUE(flowWaitUntil([&] { return run.showsText("Системное оповещение"); }))
            << run.location().toStdString();
        EXPECT_TRUE(run.showsText(message));
        auto& configs = ServiceRegistry::instance().get<DynamicConfigsState>();
        EXPECT_TRUE(configs.isAlertOnScreen());
        ZanthActionButton* understood = run.button("Понятно");
        ASSERT_NE(understood, nullptr);
        QTest::mouseClick(understood->surface(), Qt::LeftButton);
        ASSERT_TRUE(flowWaitUntil([&] { return !configs.isAlertOnScreen(); }));
        EXPECT_FALSE(configs.showAlert());
        // Up to 30 rounds of 20 ms, about 600 ms, in which a notice that was raised again would
        // have time to appear.
        for (int i = 0; i < 30; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(run.showsText("Системное оповещение")) << "closed, it stays away";
        EXPECT_FALSE(configs.isAlertOnScreen());
    };
    {
        ProgramRun run(dir.path(), 1280);
        ASSERT_TRUE(run.reaches("/login")) << run.location().toStdString();
        closeNotice(run);
        signIn(run, "ivan.petrov", "Lumo-2024!");
        ASSERT_TRUE(run.reaches("/login/set-pin-code")) << run.location().toStdString();
        typeDigits(run.find<LockScreen>(), "1470214702");
        ASSERT_TRUE(run.reaches("/login/finish-installation")) << run.location().toStdString();
    }
    ProgramRun run(dir.path(), 1280);
    ASSERT_TRUE(run.reaches("/auth")) << run.location().toStdString();
    // The lock loads nothing itself: the configuration store raises the notice on its next load.
    auto* configs = ServiceRegistry::instance().find<DynamicConfigsState>();
    // Checked before the dereference below: find gives a pointer, which has to be non-null here.
    ASSERT_NE(configs, nullptr);
    testing_support::runSync(configs->loadDynamicConfigs());
    closeNotice(run);
    // Closing the notice must not move the user off the lock or bring up the sign-in page
    // underneath.
    EXPECT_EQ(run.location(), "/auth");
    EXPECT_EQ(run.find<QWidget>("LoginPage"), nullptr);
}

// A pushed page takes the keyboard focus from the page under it, so the back keys reach the router
// wherever the user was; the widget that had the focus there has it again once the page is gone.
TEST_F(AuthFlow, TheLicenceTakesTheFocusAndTheBackKeysGiveItBackToThePageUnderIt) {
    ProgramRun run(dir.path(), 1280);
    ASSERT_TRUE(run.reaches("/login")) << run.location().toStdString();
    auto* page = run.find<LoginPage>();
    ASSERT_NE(page, nullptr);
    QLineEdit* loginEdit = page->loginField()->lineEdit();
    // The widget of the sign-in page that gave the focus away last.
    QPointer<QWidget> gaveAway;
    // Records just the moves from inside the page to outside of it, or to no widget at all; a move
    // between two fields of the page is ignored. With the page as context, the connection ends
    // when the page is destroyed.
    QObject::connect(qApp, &QApplication::focusChanged, page, [&](QWidget* old, QWidget* now) {
        if (old && page->isAncestorOf(old) && !(now && page->isAncestorOf(now)))
            gaveAway = old;
    });
    struct BackKey {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const BackKey& back : {BackKey{"Escape", Qt::Key_Escape, Qt::NoModifier},
                                BackKey{"Alt+Left", Qt::Key_Left, Qt::AltModifier}}) {
        SCOPED_TRACE(back.name);
        loginEdit->setFocus();
        QTest::keyClicks(loginEdit, "iv");
        // Cleared right before the click, so that a widget recorded in the previous round cannot
        // pass for this one.
        gaveAway = nullptr;
        auto* agreement = run.find<QWidget>("LoginPage__agreementText");
        ASSERT_NE(agreement, nullptr);
        QTest::mouseClick(agreement, Qt::LeftButton, {}, QPoint(5, agreement->height() / 2));
        ASSERT_TRUE(run.reaches("/login/license-agreement")) << run.location().toStdString();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_FALSE(page->isAncestorOf(focused)) << focused->metaObject()->className();
        EXPECT_TRUE(focused->isVisible());
        ASSERT_NE(gaveAway, nullptr);
        // Copied before the key press, because the focus changes that follow may overwrite the
        // recorded widget.
        const QPointer<QWidget> hadIt = gaveAway;
        // The key goes to the widget that has the focus on the licence and must reach the router
        // from there.
        QTest::keyClick(focused, back.key, back.modifiers);
        ASSERT_TRUE(run.reaches("/login")) << run.location().toStdString();
        EXPECT_TRUE(flowWaitUntil([&] { return hadIt && hadIt->hasFocus(); }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    }
    // Two rounds type "iv" each, so "iviv" shows that the same page, with its text, came back
    // after both keys.
    EXPECT_EQ(loginEdit->text(), "iviv");
}

// Without a secure store nothing of the sign-in outlives the run: the last set-up page says the PIN
// holds until the program ends instead of that it was kept.
TEST_F(AuthFlow, WithoutASecureStoreTheFinishPageSaysThePinLastsUntilTheProgramEnds) {
    auto keyring = std::make_shared<InMemorySecureStore>();
    // Made unavailable before the run is built, so the program meets the missing store from its
    // very start.
    keyring->setAvailable(false);
    ProgramRun run(dir.path(), 1280, App::zanth, keyring);
    signIn(run, "ivan.petrov", "Lumo-2024!");
    ASSERT_TRUE(run.reaches("/login/set-pin-code")) << run.location().toStdString();
    typeDigits(run.find<LockScreen>(), "2468024680");
    ASSERT_TRUE(run.reaches("/login/finish-installation")) << run.location().toStdString();
    EXPECT_FALSE(run.settings->isSecureStoreAvailable());
    // The two messages and the two icons exclude each other, so each is checked for presence and
    // its counterpart for absence.
    EXPECT_TRUE(run.showsText("Пин-код действует до закрытия приложения"));
    EXPECT_FALSE(run.showsText("Пин-код успешно установлен"));
    EXPECT_NE(run.find<QWidget>("FinishInstallationPage__uncheckIcon"), nullptr);
    EXPECT_EQ(run.find<QWidget>("FinishInstallationPage__checkIcon"), nullptr);
}
