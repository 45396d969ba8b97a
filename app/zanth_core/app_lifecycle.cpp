/*
 * Turns changes of the application state into blurring, refreshing, locking and replaying a
 * notification tap, all through hooks. Losing the user stamps m_inactiveSince, and the next return
 * to the active state consumes the stamp and chooses the work by the length of the absence.
 */
#include "app_lifecycle.h"

#include "zanth_common/utils/clock.h"

namespace zanth {

namespace {

void call(const std::function<void()>& hook) {
    if (hook)
        hook();
}

} // namespace

AppLifecycle::AppLifecycle(Hooks hooks, QObject* parent) : QObject(parent), m_hooks(std::move(hooks)) {}

void AppLifecycle::applicationStateChanged(Qt::ApplicationState state) {
    if (m_hooks.tellRedirects)
        m_hooks.tellRedirects(state);
    switch (state) {
    case Qt::ApplicationActive:
        resumed();
        break;
    case Qt::ApplicationInactive:
    case Qt::ApplicationSuspended:
        if (m_hooks.setBlur)
            m_hooks.setBlur(true);
        // A second change keeps the first time.
        if (!m_inactiveSince)
            m_inactiveSince = clock::now();
        break;
    case Qt::ApplicationHidden:
        break;
    }
}

void AppLifecycle::systemSleeping(bool sleeping) {
    call(sleeping ? m_hooks.pauseSync : m_hooks.resumeSync);
}

void AppLifecycle::resumed() {
    if (m_hooks.setBlur)
        m_hooks.setBlur(false);
    // Cleared before the early returns below, so an absence without a stored PIN is not added to
    // the next one.
    const std::optional<QDateTime> since = std::exchange(m_inactiveSince, std::nullopt);
    if (!m_hooks.isPinStored || !m_hooks.isPinStored())
        return;
    if (m_hooks.useBiometricAuth && m_hooks.useBiometricAuth())
        call(m_hooks.startBiometricCheck);
    // The absolute value keeps an absence counted when the clock was set back. An absence of 700 s
    // refreshes only, 40000 s refreshes and locks, and a missing stamp counts as 0.
    const qint64 elapsedS = since ? std::abs(since->secsTo(clock::now())) : 0;
    if (elapsedS > kRefreshAfterS) {
        call(m_hooks.refreshHomeEvents);
        call(m_hooks.refreshMail);
    }
    if (elapsedS > kLockAfterS) {
        call(m_hooks.lock);
        return;
    }
    if (m_hooks.hasPendingTap && m_hooks.hasPendingTap()) {
        // The tap is read when the timer fires, not now.
        m_replay = timers::singleShot(kTapReplayDelay, [this] {
            if (m_hooks.hasPendingTap && m_hooks.hasPendingTap())
                call(m_hooks.replayTap);
        });
    }
}

} // namespace zanth
