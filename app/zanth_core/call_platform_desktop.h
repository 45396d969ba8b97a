#pragma once

#include "zanth_common/services/platform/audio_recorder.h"
#include "zanth_common/services/platform/connectivity.h"
#include "zanth_messenger/voip/call_platform.h"

#include <QDBusConnection>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

// Calls on the desktop: the computer's name as the device id, the screen kept awake through the
// session's screen saver (org.freedesktop.ScreenSaver; nothing without the service; the thread's
// execution state on Windows), no proximity sensor and no incoming-call notification, the
// microphone granted when an input exists, and "in the background" while every window is hidden
// to the tray or minimised.
class DesktopCallPlatform final : public messenger::voip::CallPlatform {
    Q_OBJECT
public:
    static constexpr const char* kScreenSaverService = "org.freedesktop.ScreenSaver";
    static constexpr const char* kScreenSaverPath = "/org/freedesktop/ScreenSaver";
    static constexpr const char* kScreenSaverInterface = "org.freedesktop.ScreenSaver";

    struct Links {
        std::unique_ptr<Connectivity> connectivity;
        std::unique_ptr<AudioRecorder> microphone;
        // The microphone-access dialog; false when no window can show it.
        std::function<bool(const QString& description)> showMicrophoneDialog;
    };

    DesktopCallPlatform(Links links, QDBusConnection bus, QObject* parent = nullptr);
    ~DesktopCallPlatform() override;

    std::optional<QString> deviceId() const override;
    QCoro::Task<bool> isWakeLockOn() override;
    QCoro::Task<void> setWakeLock(bool on) override;
    std::shared_ptr<void> subscribeProximity(std::function<void(int)> onEvent) override;
    void showIncomingCall(const QString& id, const boost::json::object& parameters) override;
    QCoro::Task<void> endAllCalls() override;
    messenger::voip::MicrophonePermission microphoneStatus() override;
    QCoro::Task<messenger::voip::MicrophonePermission> requestMicrophone() override;
    bool showMicrophoneDialog(const QString& description) override;
    messenger::voip::AppLifecycleState lifecycleState() const override;
    Connectivity* connectivity() override { return m_links.connectivity.get(); }

private:
    void followWindows();

    Links m_links;
    QDBusConnection m_bus;
    std::optional<uint> m_inhibitCookie;
    bool m_windowsLock = false;
    std::optional<messenger::voip::MicrophonePermission> m_microphone;
    messenger::voip::AppLifecycleState m_lastState = messenger::voip::AppLifecycleState::resumed;
};

} // namespace zanth
