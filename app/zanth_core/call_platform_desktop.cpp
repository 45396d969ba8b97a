/*
 * Answers what a call asks of its platform: the screen wake lock, the microphone permission and
 * the application's lifecycle state. On Windows the wake lock is a thread execution state;
 * elsewhere it is a cookie from the screen saver service on D-Bus, kept until it is given back.
 * The microphone status is the remembered result of the last request. Proximity, the incoming-call
 * screen and ending calls have nothing behind them here and do nothing.
 */
#include "call_platform_desktop.h"

#include "zanth_common/services/repositories/push_repository_api.h"
#include "zanth_common/utils/completer.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QPointer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWindow>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace zanth {

namespace {

Q_LOGGING_CATEGORY(lcCallPlatform, "lumo.voip.platform", QtInfoMsg)

using messenger::voip::AppLifecycleState;
using messenger::voip::MicrophonePermission;

// When the service does not answer in this time, D-Bus delivers an error reply, and setWakeLock
// throws it like any other error.
constexpr int kBusTimeoutMs = 2000;

} // namespace

DesktopCallPlatform::DesktopCallPlatform(Links links, QDBusConnection bus, QObject* parent)
    : CallPlatform(parent), m_links(std::move(links)), m_bus(std::move(bus)) {
    // Detached from its parent, so that a parent's destruction cannot delete it while m_links
    // still holds it.
    if (m_links.connectivity)
        m_links.connectivity->setParent(nullptr);
    followWindows();
}

DesktopCallPlatform::~DesktopCallPlatform() {
    // A lock left on would keep the screen awake after the program.
    if (m_inhibitCookie && m_bus.isConnected()) {
        QDBusMessage release = QDBusMessage::createMethodCall(
            QString::fromLatin1(kScreenSaverService), QString::fromLatin1(kScreenSaverPath),
            QString::fromLatin1(kScreenSaverInterface), QStringLiteral("UnInhibit"));
        release << *m_inhibitCookie;
        // Sent without waiting for a reply, so the destructor does not block on the bus.
        m_bus.send(release);
    }
#ifdef Q_OS_WIN
    // ES_CONTINUOUS alone drops the display request. The state belongs to the calling thread, so
    // this has to run on the thread that set it.
    if (m_windowsLock)
        SetThreadExecutionState(ES_CONTINUOUS);
#endif
}

std::optional<QString> DesktopCallPlatform::deviceId() const {
    return PushRepositoryApi::getDeviceId();
}

QCoro::Task<bool> DesktopCallPlatform::isWakeLockOn() {
    co_return m_inhibitCookie.has_value() || m_windowsLock;
}

QCoro::Task<void> DesktopCallPlatform::setWakeLock(bool on) {
#ifdef Q_OS_WIN
    // ES_CONTINUOUS makes the request last until the next such call; without it the display's idle
    // timer would be reset just once.
    SetThreadExecutionState(on ? (ES_CONTINUOUS | ES_DISPLAY_REQUIRED) : ES_CONTINUOUS);
    m_windowsLock = on;
    co_return;
#else
    // A second Inhibit would overwrite the first cookie, and that lock could no longer be
    // released. The check also guarantees that a cookie exists when UnInhibit is sent below.
    if (on == m_inhibitCookie.has_value())
        co_return;
    const QString service = QString::fromLatin1(kScreenSaverService);
    // Not an error: the call goes on without the lock, and since no cookie is stored, a later
    // request tries again.
    if (!m_bus.isConnected() || !m_bus.interface() || !m_bus.interface()->isServiceRegistered(service)) {
        qCInfo(lcCallPlatform) << "no screen saver service on the session bus: the screen may dim during a call";
        co_return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, QString::fromLatin1(kScreenSaverPath),
                                                       QString::fromLatin1(kScreenSaverInterface),
                                                       on ? QStringLiteral("Inhibit") : QStringLiteral("UnInhibit"));
    if (on)
        call << QStringLiteral("Lumo") << QStringLiteral("Звонок");
    else
        call << *m_inhibitCookie;
    // Asked without blocking: the answer comes between other work of the UI thread.
    QDBusPendingCall pending = m_bus.asyncCall(call, kBusTimeoutMs);
    // The completer turns the watcher's signal into something to await. It is shared because both
    // the lambda and this coroutine use it.
    auto done = std::make_shared<Completer>();
    auto* watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [done, watcher] {
        done->complete();
        watcher->deleteLater();
    });
    // The object may be destroyed while the reply is awaited, so no member may be touched after
    // co_await until this pointer has been checked.
    QPointer<DesktopCallPlatform> alive(this);
    auto waiting = done->wait();
    co_await waiting;
    if (!alive)
        co_return;
    const QDBusMessage reply = pending.reply();
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw std::runtime_error(reply.errorMessage().toStdString());
    // The cookie changes only after a successful reply. If UnInhibit fails, it is still there for
    // another try.
    if (on) {
        if (reply.arguments().isEmpty())
            throw std::runtime_error("the screen saver gave no cookie");
        // Presence is told by the optional and not by the number, so a cookie of 0 is a lock like
        // any other.
        m_inhibitCookie = reply.arguments().constFirst().toUInt();
    } else {
        m_inhibitCookie.reset();
    }
    co_return;
#endif
}

// The caller gets a non-null token to hold, as from a real subscription, while the callback is
// dropped.
std::shared_ptr<void> DesktopCallPlatform::subscribeProximity(std::function<void(int)>) {
    // A desktop has no proximity sensor: nothing ever arrives.
    return std::make_shared<int>(0);
}

void DesktopCallPlatform::showIncomingCall(const QString&, const boost::json::object&) {
    // No native incoming-call screen is registered on this host.
}

QCoro::Task<void> DesktopCallPlatform::endAllCalls() {
    co_return;
}

// Cannot ask by itself: it answers denied until requestMicrophone has run once.
MicrophonePermission DesktopCallPlatform::microphoneStatus() {
    return m_microphone.value_or(MicrophonePermission::denied);
}

// Asks anew on each call and stores the answer for microphoneStatus; without a microphone link the
// answer is denied.
QCoro::Task<MicrophonePermission> DesktopCallPlatform::requestMicrophone() {
    bool granted = false;
    if (m_links.microphone) {
        auto asking = m_links.microphone->hasPermission();
        granted = co_await std::move(asking);
    }
    m_microphone = granted ? MicrophonePermission::granted : MicrophonePermission::denied;
    co_return *m_microphone;
}

// False when the hook is empty or when it returns false itself.
bool DesktopCallPlatform::showMicrophoneDialog(const QString& description) {
    return m_links.showMicrophoneDialog && m_links.showMicrophoneDialog(description);
}

AppLifecycleState DesktopCallPlatform::lifecycleState() const {
    const auto windows = QGuiApplication::topLevelWindows();
    bool anyWindow = false;
    for (const QWindow* window : windows) {
        if (window->flags() & (Qt::Popup | Qt::ToolTip))
            continue;
        anyWindow = true;
        const QWindow::Visibility visibility = window->visibility();
        if (visibility != QWindow::Hidden && visibility != QWindow::Minimized)
            return AppLifecycleState::resumed;
    }
    // Before the first window (start-up, tests) the app counts as in front.
    return anyWindow ? AppLifecycleState::paused : AppLifecycleState::resumed;
}

void DesktopCallPlatform::followWindows() {
    // Under a plain QCoreApplication the cast gives null, and no lifecycle changes are emitted.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    connect(app, &QGuiApplication::applicationStateChanged, this, [this] {
        // The state is computed anew instead of taken from the signal, and comparing it with
        // m_lastState keeps repeated signals from announcing the same state twice.
        const AppLifecycleState state = lifecycleState();
        if (state != m_lastState) {
            m_lastState = state;
            Q_EMIT lifecycleChanged(state);
        }
    });
}

} // namespace zanth
