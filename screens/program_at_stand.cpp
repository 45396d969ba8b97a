#include "program_at_stand.h"

#include "screens_paths.h"
#include "zanth_common/pages/lock_screen/lock_screen.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/services/version/app_version.h"
#include "zanth_common/stores/theme_state.h"
#include "zanth_common/ui/components/secret_line_edit.h"
#include "zanth_common/ui/components/zanth_password_text_field.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/timers.h"
#include "zanth_core/composition_root.h"
#include "zanth_core/my_app.h"
#include "zanth_core/pages/auth/login_page.h"
#include "zanth_core/pages/splash/splash.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <set>
#include <stdexcept>

using namespace zanth;

namespace screens {

namespace {

std::runtime_error programFailure(const QString& message) {
    return std::runtime_error(("screens: " + message).toStdString());
}

// Runs a settings task on the event loop; a task that does not end in 10 s is an error, not a hang.
void finishWithin10s(QCoro::Task<void> task, const char* what) {
    bool done = false;
    auto body = [&done](QCoro::Task<void> inner) -> QCoro::Task<void> {
        co_await std::move(inner);
        done = true;
    };
    auto running = body(std::move(task));
    if (!settleUntil([&done] { return done; }, 10000))
        throw programFailure(QStringLiteral("%1 did not end within 10 s").arg(QLatin1String(what)));
}

} // namespace

// The program's own timers, each of which can be let run out at once: the splash's minimum is the
// only wait between a sign-in and the workspace that stands for nothing a shot shows.
class ProgramAtStand::Timers final : public TimerSource {
    struct Running;
    // Shared with the timers: a store kept past the program (a static) may end its timer later.
    using Set = std::set<Running*>;

public:
    Timers() : m_qt(TimerSource::current()), m_running(std::make_shared<Set>()) { TimerSource::setCurrent(this); }
    ~Timers() override { TimerSource::setCurrent(nullptr); }

    TimerPtr start(std::chrono::milliseconds interval, bool periodic, std::function<void()> tick) override {
        return std::make_unique<Running>(m_running, m_qt, interval, periodic, std::move(tick));
    }

    // Ends the pending single shot of that interval now, as if its time had passed; false without one.
    bool runOut(std::chrono::milliseconds interval) {
        for (Running* timer : *m_running) {
            if (timer->periodic || timer->interval != interval || !timer->inner->isActive())
                continue;
            timer->inner->cancel();
            // The tick may end the timer itself.
            const std::function<void()> tick = timer->tick;
            tick();
            return true;
        }
        return false;
    }

private:
    struct Running final : Timer {
        Running(std::shared_ptr<Set> set, TimerSource& qt, std::chrono::milliseconds interval, bool periodic,
                std::function<void()> tick)
            : set(std::move(set)), interval(interval), periodic(periodic), tick(std::move(tick)),
              inner(qt.start(interval, periodic, this->tick)) {
            this->set->insert(this);
        }
        ~Running() override { set->erase(this); }
        void cancel() override { inner->cancel(); }
        bool isActive() const override { return inner->isActive(); }

        std::shared_ptr<Set> set;
        std::chrono::milliseconds interval;
        bool periodic;
        std::function<void()> tick;
        TimerPtr inner;
    };

    TimerSource& m_qt;
    std::shared_ptr<Set> m_running;
};

ProgramAtStand::ProgramAtStand(ScreensEnv& env) : m_env(env) {
    QElapsedTimer made;
    made.start();
    profile::add("program.made", 1);
    if (!m_dir.isValid())
        throw programFailure(QStringLiteral("no temporary folder"));
    const QString deployment = m_dir.filePath(QStringLiteral("deployment.json"));
    QProcess writer;
    writer.start(QStringLiteral("bash"), {QString::fromUtf8(screens_paths::writeDeploymentScript()),
                                          deployment, m_stand.origin().toString(QUrl::StripTrailingSlash)});
    if (!writer.waitForFinished(20000) || writer.exitCode() != 0)
        throw programFailure("write-deployment.sh failed: " +
                             QString::fromUtf8(writer.readAllStandardError()));
    Deployment::setCurrent(Deployment::fromFile(deployment));
    m_secure = std::make_shared<InMemorySecureStore>();
    m_timers = std::make_unique<Timers>();
    start();
    profile::add("program.made_ms", made.elapsed());
}

ProgramAtStand::~ProgramAtStand() {
    stop();
}

void ProgramAtStand::start() {
    QElapsedTimer started;
    started.start();
    profile::add("program.starts", 1);
    m_settings = Settings::create(App::zanth, {m_dir.filePath(QStringLiteral("prefs.ini")), m_secure});
    finishWithin10s(m_settings->initStorage(), "reading the settings");
    ServiceRegistry& registry = ServiceRegistry::instance();
    registry.reset();
    CompositionRoot root;
    root.sendCrashReports = false;
    root.compose(registry, m_settings);
    // What the start-up's upgrade step records; the screens skip the start-up steps.
    m_settings->setVersion(currentVersion());
    // Through the user's choice, as the settings page makes it: the window follows it.
    registry.get<ThemeState>().setThemeMode(m_env.brightness() == Brightness::dark ? ThemeMode::dark
                                                                                   : ThemeMode::light);
    m_window = std::make_unique<MyApp>();
    m_window->setAttribute(Qt::WA_DontShowOnScreen);
    m_window->resize(m_width, 720);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    m_window->showRouter(registry);
    settle(200);
    profile::add("program.start_ms", started.elapsed());
}

void ProgramAtStand::stop() {
    if (!m_settings)
        return;
    try {
        finishWithin10s(m_settings->flushSecureWrites(), "writing the secure values");
    } catch (const std::exception& error) {
        qWarning("%s", error.what()); // what was kept in memory goes with the run anyway
    }
    m_settings->syncPreferences();
    m_window.reset();
    ServiceRegistry::instance().reset();
    m_settings.reset();
    settle(50);
}

void ProgramAtStand::restart(bool forget) {
    stop();
    if (forget) {
        m_secure = std::make_shared<InMemorySecureStore>();
        QFile::remove(m_dir.filePath(QStringLiteral("prefs.ini")));
    }
    start();
}

ZanthRouter& ProgramAtStand::router() {
    return ServiceRegistry::instance().get<ZanthRouter>();
}

QWidget& ProgramAtStand::window() {
    return *m_window;
}

QString ProgramAtStand::location() {
    return router().location();
}

void ProgramAtStand::setWidth(int width) {
    m_width = width;
    m_window->resize(width, 720);
    settle(150);
}

QList<LowContrast>& contrastFindings() {
    static QList<LowContrast> found;
    return found;
}

QImage ProgramAtStand::grab() {
    // Lets a page that just opened finish its entrance, and what it asked the stand for arrive.
    constexpr int kSettleMs = 400;
    settle(kSettleMs);
    QElapsedTimer taking;
    taking.start();
    QImage shot = m_window->grab().toImage();
    profile::add("grab.takes", 1);
    profile::add("grab.draw_ms", taking.elapsed());
    // Drawing lays out what no event asked for yet (a sheet sized to the content that just came,
    // which then slides to its new height): the picture is taken again until two in a row agree,
    // for as long again as the page was given.
    QElapsedTimer again;
    again.start();
    while (again.elapsed() < kSettleMs) {
        settle(int(kSettleMs - again.elapsed()));
        taking.restart();
        QImage next = m_window->grab().toImage();
        profile::add("grab.takes", 1);
        profile::add("grab.draw_ms", taking.elapsed());
        if (next == shot)
            break;
        shot = std::move(next);
    }
    if (again.elapsed() >= kSettleMs)
        profile::add("grab.never_agreed", 1);
    taking.restart();
    contrastFindings().append(lowContrastTexts(
        *m_window, shot, m_env.brightness() == Brightness::dark ? ZanthTheme::dark() : ZanthTheme::light()));
    profile::add("grab.contrast_ms", taking.elapsed());
    return shot;
}

void ProgramAtStand::reach(const QString& wanted, int ms) {
    if (!settleUntil([&] { return location() == wanted; }, ms))
        throw programFailure(QStringLiteral("expected %1, the program is at %2").arg(wanted, location()));
}

bool ProgramAtStand::pinEntryEmpty() {
    auto* lock = find<LockScreen>();
    return lock && lock->accessibleDescription().startsWith(QStringLiteral("Введено цифр: 0 "));
}

bool ProgramAtStand::showsText(const QString& text) {
    for (TextView* view : m_window->findChildren<TextView*>())
        if (view->isVisible() && view->text() == text)
            return true;
    return false;
}

void ProgramAtStand::typeDigits(QWidget* to, const QString& digits) {
    if (!to)
        throw programFailure(QStringLiteral("no widget to type into"));
    for (QChar digit : digits) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, QString(digit));
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, QString(digit));
        QApplication::sendEvent(to, &release);
    }
}

void ProgramAtStand::submitSignIn(const QString& login, const QString& password) {
    auto* page = waitFor<LoginPage>();
    if (!page)
        throw programFailure(QStringLiteral("no sign-in form at ") + location());
    QLineEdit* loginEdit = page->loginField()->lineEdit();
    loginEdit->setFocus();
    loginEdit->clear();
    QTest::keyClicks(loginEdit, login);
    QLineEdit* passwordEdit = page->passwordField()->lineEdit();
    passwordEdit->setFocus();
    passwordEdit->clear();
    QTest::keyClicks(passwordEdit, password);
    QTest::keyClick(passwordEdit, Qt::Key_Return);
}

void ProgramAtStand::atSignIn() {
    if (!m_settings->user() && location() == QStringLiteral("/login"))
        return;
    restart(true);
    reach(QStringLiteral("/login"));
}

void ProgramAtStand::signedInAndUnlocked() {
    const auto inWorkspace = [this] {
        const QString at = location();
        return m_settings->isUnlocked() && at != QStringLiteral("/splash") && at != QStringLiteral("/auth") &&
               !at.startsWith(QStringLiteral("/login"));
    };
    const bool stored = m_settings->user().has_value() && !m_settings->pinCode().isEmpty();
    if (stored && m_settings->isUnlocked()) {
        if (!inWorkspace())
            router().go(QStringLiteral("/messenger"));
    } else if (stored) {
        if (location() != QStringLiteral("/auth")) {
            restart();
            reach(QStringLiteral("/auth"));
        }
        // A wrong PIN keeps its digits in the entry for a second; the message of the wrong PINs
        // stays until the right one.
        settleUntil([this] { return pinEntryEmpty(); }, 3000);
        settle(200);
        typeDigits(waitFor<LockScreen>(), QString::fromLatin1(kPin));
    } else {
        atSignIn();
        submitSignIn(QStringLiteral("ivan.petrov"), QStringLiteral("Lumo-2024!"));
        reach(QStringLiteral("/login/set-pin-code"));
        typeDigits(waitFor<LockScreen>(), QString::fromLatin1(kPin) + kPin);
        reach(QStringLiteral("/login/finish-installation"));
        QWidget* finish = waitFor<QWidget>(QStringLiteral("FinishInstallationPage"));
        if (!finish)
            throw programFailure(QStringLiteral("no finish page"));
        QTest::keyClick(finish, Qt::Key_Return);
    }
    // The splash's greeting is kept for its minimum while the stores start; the shots show what
    // comes after it, so the minimum runs out at once, and the workspace opens when the stores are
    // ready, as it would three seconds later.
    const auto splashMinimumOver = [this] {
        return location() == QStringLiteral("/splash") && m_timers->runOut(Splash::kMinimum);
    };
    if (!settleUntil([&] { return inWorkspace() || splashMinimumOver(); }) || !settleUntil(inWorkspace))
        throw programFailure(QStringLiteral("not in the workspace, at ") + location());
    // The start-up applies the server's settings, which put the light theme back while the user's
    // experimental functions are off: the theme is chosen again, as the settings page would.
    ServiceRegistry::instance().get<ThemeState>().setThemeMode(
        m_env.brightness() == Brightness::dark ? ThemeMode::dark : ThemeMode::light);
    settle(300);
}

void ProgramAtStand::locked() {
    if (location() == QStringLiteral("/auth"))
        return;
    if (!m_settings->user() || m_settings->pinCode().isEmpty())
        signedInAndUnlocked();
    restart();
    reach(QStringLiteral("/auth"));
    settle(300);
}

} // namespace screens
