// The Dazez Notes password page over the stand's calendar service, as its route builds it: the
// read-only e-mail, the button that waits for a password, a refusal's dialog that keeps the page,
// the stand's password that registers and goes on, the skip of a registration, and a new password.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_calendar/pages/ln_pass_entry_page.h"
#include "zanth_calendar/stores/dazez_notes_pass_entry_state.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/will_pop_scope_wrapper.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/stores/calendar/dazez_notes_state.h"
#include "zanth_common/stores/zanth_password_text_field_state.h"
#include "zanth_common/ui/components/secret_line_edit.h"
#include "zanth_common/ui/components/zanth_password_text_field.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/copy_to_clipboard_button.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

namespace zanth::calendar {
namespace {

class PassEntryStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        if (HasFatalFailure())
            return;
        settings->setUser(boost::json::object{{"userPrincipalName", "ivan.petrov@go.lumo.test"},
                                              {"email", "Ivan.Petrov@go.lumo.test"}});
        notes().setAuthStatus(DazezNotesAuthStatus::notRegistered);
        window.resize(1000, 760);
        host = new ZanthOverlayHost(registry().get<KitContext>(), &window);
        if (registry().isRegistered<ZanthModals>())
            registry().unregister<ZanthModals>();
        registry().registerSingleton<ZanthModals>(std::make_shared<ZanthModals>(registry().get<KitContext>(), *host));
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
        stand.clearRequests();
    }
    static ServiceRegistry& registry() { return ServiceRegistry::instance(); }
    static DazezNotesState& notes() { return registry().get<DazezNotesState>(); }
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    static void settleUntil(const std::function<bool()>& done, int ms = 10000) {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    std::unique_ptr<WillPopScopeWrapper> build(const QString& mode) {
        RouteTable& routes = registry().get<ZanthRouter>().routes();
        RouterState state;
        state.pathParameters.insert(QStringLiteral("mode"), mode);
        std::unique_ptr<WillPopScopeWrapper> wrapper(
            qobject_cast<WillPopScopeWrapper*>(routes.at(routes.indexOf(QStringLiteral("l_n_pass_entry_page"))).builder(state)));
        EXPECT_TRUE(wrapper);
        EXPECT_TRUE(wrapper->blockBack());
        wrapper->setParent(&window);
        wrapper->resize(900, 700);
        wrapper->show();
        return wrapper;
    }
    static LNPassEntryPage* pageOf(WillPopScopeWrapper& wrapper) { return qobject_cast<LNPassEntryPage*>(wrapper.child()); }
    static void type(LNPassEntryPage& page, const QString& password) {
        QLineEdit* edit = page.passwordField()->lineEdit();
        page.state().passwordState()->setControllerText(QString());
        // A long or unprintable text is pasted, as the keyboard cannot type it.
        if (password.size() > 64 || std::any_of(password.begin(), password.end(), [](QChar c) { return !c.isPrint(); }))
            edit->insert(password);
        else
            QTest::keyClicks(edit, password);
    }
    ZanthAlertDialog* alert() const {
        for (ZanthAlertDialog* d : window.findChildren<ZanthAlertDialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    QStringList shownTexts(QWidget* root) const {
        QStringList out;
        for (TextView* v : root->findChildren<TextView*>())
            if (v->isVisible())
                out << v->text();
        return out;
    }
    QWidget window;
    ZanthOverlayHost* host = nullptr;
};

TEST_F(PassEntryStand, ARefusalKeepsThePageAndTheStandsPasswordGoesOn) {
    ZanthRouter& router = registry().get<ZanthRouter>();
    auto wrapper = build(QStringLiteral("login"));
    LNPassEntryPage& page = *pageOf(*wrapper);
    EXPECT_EQ(page.title()->text(), "Вход в Dazez Notes");
    EXPECT_TRUE(page.description()->text().startsWith("Для корректной работы в приложении «Мэйнхолле»"))
        << "the product's name, not the installation's " << page.description()->text().toStdString();
    EXPECT_TRUE(page.description()->text().contains("После авторизации вы увидите данные вашего рабочего календаря и почты"));
    EXPECT_TRUE(page.appBar());
    EXPECT_TRUE(page.emailField()->settings().readOnly);
    EXPECT_EQ(page.emailField()->shownText(), "Ivan.Petrov@go.lumo.test");
    EXPECT_EQ(page.actionTitle(), "Войти");
    EXPECT_FALSE(page.actionButton()->showsEnabled()) << "no password yet";

    type(page, QStringLiteral("wrong\x01password"));
    ASSERT_TRUE(page.actionButton()->showsEnabled());
    // Enter in the field sends it as the button does.
    QTest::keyClick(page.passwordField()->lineEdit(), Qt::Key_Return);
    settleUntil([&] { return alert() != nullptr; });
    ZanthAlertDialog* dialog = alert();
    ASSERT_TRUE(dialog);
    const QStringList said = shownTexts(dialog);
    EXPECT_TRUE(said.contains("Произошла ошибка")) << said.join(" | ").toStdString();
    EXPECT_TRUE(said.join(" ").contains("Не удалось установить пароль Dazez Notes")) << said.join(" | ").toStdString();
    EXPECT_TRUE(dialog->findChild<CopyToClipboardButton*>()) << "the request id can be copied";
    EXPECT_EQ(page.state().countOfFails(), 1);
    EXPECT_FALSE(page.skipButton()) << "only a registration may be skipped";
    EXPECT_EQ(page.state().passwordState()->text(), QString::fromUtf8("wrong\x01password")) << "the password stays typed";
    EXPECT_EQ(notes().authStatus(), DazezNotesAuthStatus::notRegistered);
    QTest::keyClick(dialog, Qt::Key_Escape);

    // Ten kilobytes typed: nowhere in the store's text form.
    type(page, QString(10240, QLatin1Char('x')));
    EXPECT_FALSE(page.state().toString().contains(QStringLiteral("xxxxxxxx")));
    settleUntil([&] { return alert() == nullptr; });

    type(page, QStringLiteral("Notes-Petrov2024"));
    EXPECT_FALSE(page.state().toString().contains("Notes-Petrov2024"));
    spawn(&page, page.handleEnterPressed(), "the test's password");
    settleUntil([&] { return notes().authStatus() == DazezNotesAuthStatus::authorized; });
    EXPECT_EQ(notes().authStatus(), DazezNotesAuthStatus::authorized);
    EXPECT_EQ(page.state().countOfFails(), 0) << "a success starts the count over";
    const auto sent = stand.requests("/lumo-calendar/api/v1/user/register");
    ASSERT_EQ(sent.size(), 2u);
    const QJsonObject body = QJsonDocument::fromJson(sent.back().body).object();
    EXPECT_EQ(body.value("username"), "Ivan.Petrov@go.lumo.test");
    EXPECT_EQ(body.value("password"), "Notes-Petrov2024");
    // Signed in from the calendar, the user goes back to it: the installation's last steps are
    // not shown again (the way back is driven in the e2e flow dazez_password).
    QTest::qWait(300);
    EXPECT_FALSE(router.location().contains("finish-installation")) << router.location().toStdString();
}

TEST_F(PassEntryStand, WhileThePasswordIsSentAVeilCoversThePageWithTheSpinnerWhole) {
    stand.script({.method = "POST", .path = "/lumo-calendar/api/v1/user/register",
                  .fault = testsupport::StandFault::Hang});
    auto wrapper = build(QStringLiteral("login"));
    LNPassEntryPage& page = *pageOf(*wrapper);
    type(page, QStringLiteral("Notes-Petrov2024"));
    QTest::keyClick(page.passwordField()->lineEdit(), Qt::Key_Return);
    settleUntil([&] { return page.barrier()->isVisible(); });
    ASSERT_TRUE(page.barrier()->isVisible());
    EXPECT_EQ(page.barrier()->geometry(), page.rect()) << "over the whole page";
    const QRect spinner = page.progress()->geometry();
    EXPECT_TRUE(page.barrier()->rect().contains(spinner));
    EXPECT_EQ(spinner.center(), page.barrier()->rect().center());
    EXPECT_EQ(page.progress()->settings().background.alpha(), 0) << "no box of its own";
    KitContext& kit = registry().get<KitContext>();
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        kit.setBrightness(brightness);
        settle();
        const QColor ground = qcolor(kit.theme().colors().background);
        const QImage shot = page.grab().toImage();
        // A corner, clear of the form: the page's ground under 30 % black.
        const QColor corner = shot.pixelColor(4, page.height() - 4);
        for (const auto& [seen, under] : {std::pair{corner.red(), ground.red()}, std::pair{corner.green(), ground.green()},
                                          std::pair{corner.blue(), ground.blue()}})
            EXPECT_NEAR(seen, under * (1 - 0x4D / 255.0), 2) << (brightness == Brightness::dark ? "dark" : "light");
    }
    kit.setBrightness(Brightness::light);
}

TEST_F(PassEntryStand, ARegistrationMaySkipAfterAFailureAndAnUpdateSaysSo) {
    {
        auto wrapper = build(QStringLiteral("anything"));
        LNPassEntryPage& page = *pageOf(*wrapper);
        EXPECT_TRUE(page.state().isRegisterMode());
        EXPECT_FALSE(page.appBar()) << "a registration has no bar";
        EXPECT_FALSE(page.skipButton());
        type(page, QStringLiteral("wrong"));
        spawn(&page, page.handleEnterPressed(), "the test's password");
        settleUntil([&] { return page.skipButton() != nullptr; });
        ASSERT_TRUE(page.skipButton());
        page.handleSkipPressed();
        settleUntil([&] { return registry().get<ZanthRouter>().location().contains("finish-installation"); });
        EXPECT_TRUE(registry().get<ZanthRouter>().location().contains("finish-installation"));
        EXPECT_EQ(notes().authStatus(), DazezNotesAuthStatus::notRegistered) << "a skip leaves the password required";
    }
    auto wrapper = build(QStringLiteral("update"));
    LNPassEntryPage& page = *pageOf(*wrapper);
    EXPECT_EQ(page.title()->text(), "Обновление пароля Dazez Notes");
    EXPECT_TRUE(page.description()->text().endsWith("» необходимо обновить учетные данные корпоративного Dazez Notes."));
    EXPECT_EQ(page.actionTitle(), "Обновить");
    type(page, QStringLiteral("Notes-Petrov2024"));
    spawn(&page, page.handleEnterPressed(), "the test's password");
    settleUntil([&] { return shownTexts(&window).contains("Пароль Dazez Notes успешно обновлен"); });
    EXPECT_TRUE(shownTexts(&window).contains("Пароль Dazez Notes успешно обновлен"));
}

} // namespace
} // namespace zanth::calendar
