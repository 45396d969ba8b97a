// The sign-in form: what the login filter keeps, the length limit, the agreement box against
// Enter, the Vesk form, against the test back end, and how the fields stand at full width.

#include "app/stand_http_stack.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/repositories/legacy_users_repository.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/stores/login_state.h"
#include "zanth_common/ui/components/secret_line_edit.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/components/zanth_password_text_field.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_style.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_fonts.h"
#include "zanth_core/pages/auth/login_page.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

bool loginWaitUntil(const std::function<bool()>& condition) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > 10000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QStringList sentUsernames(testsupport::TestStand& stand) {
    QStringList names;
    for (const auto& r : stand.requests("/auth/realms/"))
        for (const QByteArray& pair : r.body.split('&'))
            if (pair.startsWith("username="))
                names << QUrl::fromPercentEncoding(QByteArray(pair.mid(9)).replace('+', ' '));
    return names;
}

struct LoginPageRun {
    std::shared_ptr<Settings> settings;
    KitContext kit;
    GlobalDispatchingObserver navigator;
    std::unique_ptr<DynamicConfigsState> configs;
    std::unique_ptr<LoginState> login;
    std::unique_ptr<LoginPage> page;

    LoginPageRun(testsupport::TestStand& stand, const QString& prefs, App app) {
        settings = testing_support::registerHttpStack(stand, prefs, app);
        auto& registry = ServiceRegistry::instance();
        configs = std::make_unique<DynamicConfigsState>(registry.get<DynamicConfigsRepository>(), *settings,
                                                        navigator);
        login = std::make_unique<LoginState>(*settings, registry.get<AuthRepository>(),
                                             registry.get<UsersRepository>(),
                                             registry.get<LegacyUsersRepository>(), *configs);
        testing_support::runSync(login->initialize());
        AuthContext context;
        context.kit = &kit;
        context.settings = settings.get();
        context.router = &registry.get<ZanthRouter>();
        context.auth = &registry.get<AuthRepository>();
        context.loginState = [this] { return login.get(); };
        page = std::make_unique<LoginPage>(context);
        page->resize(639, 800);
        page->show();
        page->activateWindow();
        QApplication::setActiveWindow(page.get());
        QApplication::processEvents();
    }
    ~LoginPageRun() {
        page.reset();
        login.reset();
        configs.reset();
        ServiceRegistry::instance().reset();
        testing_support::useDeployment();
    }
    QLineEdit* loginEdit() { return page->loginField()->lineEdit(); }
    QLineEdit* passwordEdit() { return page->passwordField()->lineEdit(); }
    bool shows(const QString& text) {
        for (auto* v : page->findChildren<TextView*>())
            if (v->isVisibleTo(page.get()) && v->text() == text)
                return true;
        return false;
    }
};

} // namespace

TEST(LoginPageForm, TheLoginFilterAndTheLengthLimit) {
    testsupport::TestStand stand;
    QTemporaryDir dir;
    LoginPageRun run(stand, dir.filePath("prefs.ini"), App::zanth);
    // Typing starts in the login, not in the password below it.
    EXPECT_TRUE(run.loginEdit()->hasFocus());
    EXPECT_FALSE(run.passwordEdit()->hasFocus());
    struct Case {
        const char* typed; // typed key by key
        const char* pasted;
        const char* kept;
    };
    const Case cases[] = {
        {"a b", nullptr, "ab"},
        {nullptr, "a   b", "a b"},
        {nullptr, " ivan.petrov ", "ivan.petrov"},
        {nullptr, "иван петров", "иванпетров"}, // Cyrillic letters are letters too
        {" ", nullptr, " "},
        {" x", nullptr, "x"},
    };
    for (const Case& c : cases) {
        run.loginEdit()->clear();
        run.loginEdit()->setFocus();
        if (c.typed)
            QTest::keyClicks(run.loginEdit(), QString::fromUtf8(c.typed));
        if (c.pasted) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
            QTest::keyClick(run.loginEdit(), Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(run.loginEdit()->text(), QString::fromUtf8(c.kept)) << (c.typed ? c.typed : c.pasted);
        EXPECT_EQ(run.login->loginField()->text(), QString::fromUtf8(c.kept));
    }
    for (QLineEdit* edit : {run.loginEdit(), run.passwordEdit()}) {
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, QString(51, u'x'));
        EXPECT_EQ(edit->text().size(), 50);
    }
    EXPECT_EQ(run.passwordEdit()->echoMode(), QLineEdit::Password);
    ASSERT_NE(run.page->domainDropdown(), nullptr);
    EXPECT_TRUE(run.shows("Введите пароль от рабочего компьютера (вход в Windows)"));
}

TEST(LoginPageForm, UntickedTheButtonIsOffButEnterInThePasswordSignsIn) {
    testsupport::TestStand stand;
    QTemporaryDir dir;
    LoginPageRun run(stand, dir.filePath("prefs.ini"), App::zanth);
    EXPECT_TRUE(run.page->signInButton()->showsEnabled());
    run.login->setHasAgreement(false);
    QApplication::processEvents();
    EXPECT_FALSE(run.page->signInButton()->showsEnabled());
    run.loginEdit()->setFocus();
    QTest::keyClicks(run.loginEdit(), "ivan.petrov");
    run.passwordEdit()->setFocus();
    QTest::keyClicks(run.passwordEdit(), "Lumo-2024!");
    stand.clearRequests();
    QTest::keyClick(run.passwordEdit(), Qt::Key_Return);
    ASSERT_TRUE(loginWaitUntil([&] { return !sentUsernames(stand).isEmpty(); }));
    EXPECT_TRUE(sentUsernames(stand).constFirst().startsWith("ivan.petrov@"));
}

TEST(LoginPageForm, VeskHasNoDomainNorForgottenLinkAndSendsTheLoginAlone) {
    testsupport::TestStand stand;
    QTemporaryDir dir;
    LoginPageRun run(stand, dir.filePath("prefs.ini"), App::vesk);
    EXPECT_EQ(run.page->domainDropdown(), nullptr);
    EXPECT_EQ(run.page->findChild<QWidget*>("LoginPage__forgetLoginPasswordTile"), nullptr);
    EXPECT_TRUE(run.shows("Введите пароль"));
    EXPECT_TRUE(run.shows("Введите логин - номер телефона"));
    run.loginEdit()->setFocus();
    QTest::keyClicks(run.loginEdit(), "79160000012");
    run.passwordEdit()->setFocus();
    QTest::keyClicks(run.passwordEdit(), "secret");
    stand.clearRequests();
    QTest::keyClick(run.passwordEdit(), Qt::Key_Return);
    ASSERT_TRUE(loginWaitUntil([&] { return !sentUsernames(stand).isEmpty(); }));
    EXPECT_EQ(sentUsernames(stand), QStringList{"79160000012"});
}

TEST(LoginPageForm, AtFullWidthThePasswordFieldIsAsTallAsTheLoginAndTheDomainSitsInsideIt) {
    registerAppFonts();
    testsupport::TestStand stand;
    QTemporaryDir dir;
    LoginPageRun run(stand, dir.filePath("prefs.ini"), App::zanth);
    run.page->resize(1280, 720);
    QApplication::processEvents();
    const ZanthTextField* login = run.page->loginField();
    const ZanthPasswordTextField* password = run.page->passwordField();
    ZanthDropdown* domain = run.page->domainDropdown();
    ASSERT_NE(domain, nullptr);
    EXPECT_GE(login->height(), 40);
    EXPECT_EQ(password->height(), login->height());
    EXPECT_EQ(password->width(), login->width());
    const QRect field = login->rect().marginsRemoved(QMargins(1, 1, 1, 1));
    EXPECT_TRUE(field.contains(domain->geometry()))
        << "domain at " << domain->geometry().y() << "+" << domain->height() << " in " << login->height();
    // No hint over the domain: the choice and the arrow share the box's middle.
    EXPECT_TRUE(domain->captionRect().isEmpty());
    EXPECT_LE(std::abs(domain->titleRect().center().y() - domain->rect().center().y()), 1);
    EXPECT_LE(std::abs(domain->arrow()->geometry().center().y() - domain->rect().center().y()), 1);
    // The eye sits in the password field's middle.
    const auto* eye = password->findChild<QWidget*>("PasswordToggle");
    ASSERT_NE(eye, nullptr);
    const QRect eyeBox(eye->mapTo(password, QPoint(0, 0)), eye->size());
    EXPECT_LE(std::abs(eyeBox.center().y() - password->rect().center().y()), 1);
}

TEST(LoginPageForm, SignsInByKeyboardAlone) {
    installKitStyle();
    testsupport::TestStand stand;
    QTemporaryDir dir;
    LoginPageRun run(stand, dir.filePath("prefs.ini"), App::zanth);
    run.page->resize(1280, 720);
    QApplication::processEvents();
    // The walk starts where the page puts the cursor.
    run.loginEdit()->setFocus(Qt::OtherFocusReason);
    QWidget* checkbox = run.page->findChild<ZanthCheckbox*>();
    ASSERT_TRUE(checkbox);
    // Tab reads the page as it is drawn: the fields, the button under them, then the box below.
    const QList<QWidget*> wanted = {run.loginEdit(), run.page->domainDropdown(), run.passwordEdit(),
                                    run.page->signInButton()->surface(), checkbox};
    auto walkOnce = [&] {
        QList<QWidget*> stops{QApplication::focusWidget()};
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == run.loginEdit())
                break;
            stops << QApplication::focusWidget();
        }
        QList<QWidget*> reached;
        for (QWidget* w : stops) {
            if (wanted.contains(w))
                reached << w;
        }
        return reached;
    };
    EXPECT_EQ(walkOnce(), wanted);
    EXPECT_EQ(tabOrderFaults(run.page.get()).join(QLatin1Char('\n')).toStdString(), "");
    // Unticking and ticking the box make the button anew, twice: it keeps its place.
    run.login->setHasAgreement(!run.login->hasAgreement());
    QApplication::processEvents();
    run.login->setHasAgreement(!run.login->hasAgreement());
    QApplication::processEvents();
    // The chain itself, whether the button is enabled or shows its spinner just now.
    QList<QWidget*> chain;
    QWidget* at = run.loginEdit();
    do {
        if (wanted.mid(0, 3).contains(at) || at == checkbox || at == run.page->signInButton()->surface())
            chain << at;
        at = at->nextInFocusChain();
    } while (at && at != run.loginEdit());
    EXPECT_EQ(chain, (QList<QWidget*>{run.loginEdit(), run.page->domainDropdown(), run.passwordEdit(),
                                      run.page->signInButton()->surface(), checkbox}));

    // Typed, the box ticked with Space, Enter on the button: the sign-in goes out.
    run.login->setHasAgreement(false);
    QApplication::processEvents();
    run.loginEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(run.loginEdit(), "ivan.petrov");
    QTest::keyClick(run.loginEdit(), Qt::Key_Tab); // the domain
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), run.passwordEdit());
    QTest::keyClicks(run.passwordEdit(), "Lumo-2024!");
    QWidget* box = run.page->findChild<ZanthCheckbox*>();
    while (QApplication::focusWidget() != box) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), run.loginEdit()) << "went round without the box";
    }
    QTest::keyClick(box, Qt::Key_Space);
    QApplication::processEvents();
    ASSERT_TRUE(run.login->hasAgreement());
    stand.clearRequests();
    for (int i = 0; i < 20 && QApplication::focusWidget() != run.page->signInButton()->surface(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), run.page->signInButton()->surface()) << "Tab never reaches the button";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(loginWaitUntil([&] { return !sentUsernames(stand).isEmpty(); }));
    EXPECT_TRUE(sentUsernames(stand).constFirst().startsWith("ivan.petrov@"));
}

TEST(LoginPageForm, AScreenReaderHearsTheFieldsButtonAndBoxByWhatTheyShow) {
    installKitStyle();
    testsupport::TestStand stand;
    QTemporaryDir dir;
    LoginPageRun run(stand, dir.filePath("prefs.ini"), App::zanth);
    run.login->setHasAgreement(true);
    QApplication::processEvents();
    const struct {
        QWidget* widget;
        QAccessible::Role role;
        const char* name;
        bool checked;
        bool secret;
    } cases[] = {
        {run.loginEdit(), QAccessible::EditableText, "Логин", false, false},
        {run.passwordEdit(), QAccessible::EditableText, "Пароль", false, true},
        {run.page->signInButton()->surface(), QAccessible::Button, "Войти", false, false},
        {run.page->findChild<ZanthCheckbox*>(), QAccessible::CheckBox, "Принимаю политику конфиденциальности",
         true, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.widget) << c.name;
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->role(), c.role) << c.name;
        EXPECT_EQ(read->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(bool(read->state().checked), c.checked) << c.name;
        EXPECT_EQ(bool(read->state().passwordEdit), c.secret) << c.name;
    }
    // The test labels stay the object names.
    EXPECT_EQ(run.page->signInButton()->objectName(), "LoginForm__singInButton");
    EXPECT_TRUE(run.page->findChild<QWidget*>("@idAgreementCheckbox") ||
                run.page->findChild<QWidget*>("LoginPage__agreementCheckbox"));
    // Unticked, the box says so.
    run.login->setHasAgreement(false);
    QApplication::processEvents();
    QWidget* box = run.page->findChild<ZanthCheckbox*>();
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(box)->state().checked);
    // A reader's first action on the box ticks it, as Space would.
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(box)->actionInterface();
    ASSERT_TRUE(actions);
    ASSERT_FALSE(actions->actionNames().isEmpty());
    EXPECT_EQ(actions->actionNames().constFirst(), QAccessibleActionInterface::toggleAction());
    actions->doAction(actions->actionNames().constFirst());
    QApplication::processEvents();
    EXPECT_TRUE(run.login->hasAgreement());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(run.page->findChild<ZanthCheckbox*>())->state().checked);
}

// The settings gear is drawn transparent: a reader must not land on a spot that shows nothing
// (an unnamed button with a focus ring round nothing), though a tap there still opens the gate.
// Every other stop of Tab is read by a name.
TEST(LoginPageForm, TheInvisibleGearTakesNoFocusAndEveryStopHasAName) {
    installKitStyle();
    testsupport::TestStand stand;
    QTemporaryDir dir;
    LoginPageRun run(stand, dir.filePath("prefs.ini"), App::zanth);
    auto* gear = run.page->findChild<ZanthIconButton*>(QStringLiteral("LoginPage__settingBtn"));
    ASSERT_TRUE(gear);
    EXPECT_EQ(gear->surface()->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(gear->surface()->isInteractive());
    run.loginEdit()->setFocus(Qt::OtherFocusReason);
    QStringList unnamed;
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* at = QApplication::focusWidget();
        ASSERT_TRUE(at);
        EXPECT_FALSE(gear->isAncestorOf(at)) << "Tab reached the invisible gear";
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(at);
        if (!read || read->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QString::fromLatin1(at->metaObject()->className()) + QLatin1Char(' ') + at->objectName();
        if (at == run.loginEdit())
            break;
    }
    EXPECT_EQ(unnamed.join(QLatin1String(", ")).toStdString(), "");
}
