// The two pages on the lock screen: choosing the PIN after the first sign-in and unlocking with it.

#include "auth_context.h"
#include "auth_pages.h"
#include "availability_notice.h"
#include "zanth_common/services/settings/pin_hash.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/pages/lock_screen/lock_screen.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/will_pop_scope_wrapper.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth {

namespace {

const QString kPinAttemptsExhausted =
    QStringLiteral("Вы превысили допустимое количество попыток ввода пин-кода");

void logoutToSignIn(const AuthContext& context) {
    LogoutSteps* steps = context.logoutSteps ? context.logoutSteps() : nullptr;
    logout(*context.settings, steps ? *steps : LogoutSteps{}, false, true);
    nav::goNamed(*context.router, QStringLiteral("login_page"));
}

// Takes the system's back (Escape, Alt+Left, the mouse's back button) aimed at a lock page
// before the router hears it: the router would pop a page that sits over another one in the root
// navigator whatever its wrapper says, and the lock pages must stay. Later application filters
// run first, so this one, made with the page, is asked before the router's.
class LockPageBackRefusal : public QObject {
public:
    explicit LockPageBackRefusal(QWidget* page) : QObject(page), m_page(page) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool back = (event->type() == QEvent::KeyPress &&
                           (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape ||
                            (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Left &&
                             static_cast<QKeyEvent*>(event)->modifiers() == Qt::AltModifier))) ||
                          (event->type() == QEvent::MouseButtonPress &&
                           static_cast<QMouseEvent*>(event)->button() == Qt::BackButton);
        if (!back)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget && m_page->isVisible() && (widget == m_page || m_page->isAncestorOf(widget));
    }

private:
    QWidget* m_page;
};

QWidget* refusingBack(QWidget* page) {
    new LockPageBackRefusal(page);
    return page;
}

} // namespace

QCoro::Task<void> awaitDropped(QCoro::Task<QVariant> task) {
    const QVariant ignored = co_await std::move(task);
    Q_UNUSED(ignored);
}

void endSignInWithMessage(const AuthContext& context, const QString& message) {
    EventBus& bus = EventBus::instance();
    // The root screen's listener logs out and shows the text; without one this does the same.
    if (bus.listenerCount<TooMuchRetriesException>() > 0) {
        bus.post(TooMuchRetriesException{message});
        return;
    }
    LogoutSteps* steps = context.logoutSteps ? context.logoutSteps() : nullptr;
    LogoutSteps given = steps ? *steps : LogoutSteps{};
    ZanthRouter* router = context.router;
    if (!given.openRoute)
        given.openRoute = [router](const QString& name) { router->goNamed(name); };
    const bool shownByListener = bus.listenerCount<AppException>() > 0;
    spawn(router, logoutAndMessage(*context.settings, given, false, shownByListener ? message : QString()),
          "sign-in ended");
    if (!shownByListener) {
        auto modals = context.modals;
        QTimer::singleShot(kLogoutMessageDelay, router, [modals, message] {
            if (ZanthModals* m = modals ? modals() : nullptr) {
                ZanthModals::SnackBarOptions options;
                options.delay = SnackbarDuration::debugMode;
                m->showZanthSnackBar(message, options);
            }
        });
    }
}

QWidget* createSetPinPage(const AuthContext& context) {
    LockScreen::Settings s;
    s.mode = LockScreenMode::setPin;
    s.title = QStringLiteral("Задайте код доступа");
    s.repeatTitle = QStringLiteral("Повторите код доступа");
    s.cornerBuilder = context.hiddenLogsButton;
    AuthContext c = context;
    // Only a slow salted hash of the PIN is kept; it is made off the UI thread.
    s.callbacks.onSetPin = [c](QString code) {
        spawn(
            c.router,
            [c, code]() -> QCoro::Task<void> {
                auto hashing = pin_hash::hashOnWorker(code);
                const QString hashed = co_await std::move(hashing);
                if (hashed.isEmpty()) {
                    qWarning("the PIN could not be hashed; it is not kept");
                    co_return;
                }
                c.settings->setPinCode(hashed);
                c.settings->setPinAttempts(0);
                c.settings->setUnlocked(true);
                nav::goNamedNext(*c.router, QStringLiteral("finish_installation_page"), QVariant(true));
            },
            "set-PIN page");
    };
    auto* screen = new LockScreen(*context.kit, std::move(s));
    screen->setObjectName(QStringLiteral("SetPinPage"));
    return refusingBack(new WillPopScopeWrapper(screen, true));
}

namespace {

// The signed-in user's name above the code cells.
QWidget* lockHeader(const AuthContext& context) {
    const KitContext& kit = *context.kit;
    auto* header = new QWidget;
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 24, 0, 0);
    const auto user = context.settings->zanthUser();
    auto* name = new TextView(user ? user->nameSurname() : QString(),
                              kit.theme().text(TextRole::headlineSmall), header);
    name->setAlignment(Qt::AlignHCenter);
    name->setObjectName(QStringLiteral("@idAuthUserSurnameText"));
    name->setAccessibleName(name->objectName());
    headerLayout->addWidget(name);
    return header;
}

} // namespace

QWidget* createAuthPage(const AuthContext& context) {
    QWidget* header = lockHeader(context);

    AuthContext c = context;
    LockScreen::Settings s;
    s.mode = LockScreenMode::checkPin;
    s.repeatTitle = QStringLiteral("Повторите код доступа");
    s.header = header;
    s.showHintButton = true;
    s.cornerBuilder = context.hiddenLogsButton;
    Settings* settings = context.settings;
    s.callbacks.attemptsCount = settings->pinAttempts();
    s.callbacks.onAttemptsCountChanged = [settings](int count) { settings->setPinAttempts(count); };
    s.callbacks.onCheckPin = [settings](QString code) {
        return pin_hash::verifyOnWorker(settings->pinCode(), code);
    };
    s.callbacks.onSuccess = [c](bool) {
        c.settings->setPinAttempts(0);
        c.settings->setPinChangeAttempts(0);
        c.settings->setUnlocked(true);
        nav::goNamedNext(*c.router, QStringLiteral("splash"));
    };
    s.callbacks.onAttemptsExhausted = [c] {
        QTimer::singleShot(0, c.router, [c] { endSignInWithMessage(c, kPinAttemptsExhausted); });
    };
    s.hintButtonOnPressed = [c] {
        ZanthAlertDialog::Settings dialog;
        dialog.level = AlertLevel::info;
        dialog.title = QStringLiteral("Восстановление доступа");
        dialog.description =
            QStringLiteral("Для восстановления доступа необходимо выполнить повторный вход в приложение");
        dialog.confirmText = QStringLiteral("Войти заново");
        auto shown = std::make_shared<QPointer<QWidget>>();
        KitContext* kitContext = c.kit;
        dialog.onConfirm = [c, kitContext, shown] {
            modalPop(*kitContext, *shown, true);
            QTimer::singleShot(0, c.router, [c] { logoutToSignIn(c); });
        };
        ZanthModals* modals = c.modals ? c.modals() : nullptr;
        if (!modals)
            return;
        auto* content = new ZanthAlertDialog(*kitContext, dialog);
        *shown = content;
        auto showing = modals->showDialog(content);
        spawn(c.router, awaitDropped(std::move(showing)), "access recovery dialog");
    };
    s.exitButtonOnPressed = [c] {
        ZanthAlertDialog::Settings dialog;
        dialog.level = AlertLevel::info;
        dialog.format = AlertFormat::doubleButton;
        dialog.title = QStringLiteral("Подтвердите выход");
        dialog.confirmText = QStringLiteral("Выйти");
        dialog.cancelText = QStringLiteral("Не выходить");
        auto shown = std::make_shared<QPointer<QWidget>>();
        KitContext* kitContext = c.kit;
        dialog.onConfirm = [c, kitContext, shown] {
            modalPop(*kitContext, *shown, true);
            QTimer::singleShot(0, c.router, [c] { logoutToSignIn(c); });
        };
        dialog.onCancel = [kitContext, shown] { modalPop(*kitContext, *shown, false); };
        ZanthModals* modals = c.modals ? c.modals() : nullptr;
        if (!modals)
            return;
        auto* content = new ZanthAlertDialog(*kitContext, dialog);
        *shown = content;
        auto showing = modals->showDialog(content);
        spawn(c.router, awaitDropped(std::move(showing)), "logout confirmation");
    };
    auto* screen = new LockScreen(*context.kit, std::move(s));
    screen->setObjectName(QStringLiteral("AuthPage"));
    if (DynamicConfigsState* configs = context.dynamicConfigs ? context.dynamicConfigs() : nullptr)
        new AvailabilityNoticeWatcher(*context.kit, *configs, context.modals, screen);
    return refusingBack(new WillPopScopeWrapper(screen, true));
}

} // namespace zanth
