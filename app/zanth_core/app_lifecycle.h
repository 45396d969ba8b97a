#pragma once

#include "zanth_common/utils/timers.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

namespace zanth {

// What the root screen does when the application loses and regains the user. On the desktop an
// inactive window (no window focused, minimised, in the tray) blurs and starts the absence but
// keeps the messenger's sync running, so notifications and the window-status delays go on; the
// sync pauses only while the system sleeps.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kRefreshAfterS = 600;
    static constexpr qint64 kLockAfterS = 36000;
    static constexpr std::chrono::milliseconds kTapReplayDelay{500};

    // Each may be empty (a subsystem not built yet does nothing).
    struct Hooks {
        std::function<void(Qt::ApplicationState)> tellRedirects;
        std::function<void(bool)> setBlur;
        std::function<bool()> isPinStored;
        std::function<bool()> useBiometricAuth;
        std::function<void()> startBiometricCheck;
        std::function<void()> refreshHomeEvents;
        std::function<void()> refreshMail;
        std::function<void()> lock;
        // A tapped notification waits to be opened; replayTap opens and forgets it.
        std::function<bool()> hasPendingTap;
        std::function<void()> replayTap;
        std::function<void()> pauseSync;
        std::function<void()> resumeSync;
    };

    explicit AppLifecycle(Hooks hooks, QObject* parent = nullptr);

    void applicationStateChanged(Qt::ApplicationState state);
    // The system goes to sleep (true) or wakes up (false).
    void systemSleeping(bool sleeping);

    std::optional<QDateTime> inactiveSince() const { return m_inactiveSince; }

private:
    void resumed();

    Hooks m_hooks;
    std::optional<QDateTime> m_inactiveSince;
    TimerPtr m_replay;
};

} // namespace zanth
