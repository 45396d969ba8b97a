#pragma once

#include "zanth_common/services/platform/connectivity.h"

#include <boost/json/object.hpp>

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zanth::messenger::voip {

// The app's lifecycle as the call machinery reads it: paused and detached are "in the background".
enum class AppLifecycleState { resumed, inactive, paused, detached };

enum class MicrophonePermission { granted, denied };

// What calls need of the device that the messenger does not own: the device id, the screen wake
// lock, the proximity sensor, the incoming-call notification, the microphone permission and its
// dialog, the app's lifecycle and the network kind. zanth_core implements it for the desktop.
class CallPlatform : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The device's party id; none when the device has no name.
    virtual std::optional<QString> deviceId() const = 0;

    virtual QCoro::Task<bool> isWakeLockOn() = 0;
    // Throws when the lock cannot be switched.
    virtual QCoro::Task<void> setWakeLock(bool on) = 0;

    // Near when the value is 1 or more; ends with the returned handle. A host without a sensor
    // calls nothing.
    virtual std::shared_ptr<void> subscribeProximity(std::function<void(int value)> onEvent) = 0;

    virtual void showIncomingCall(const QString& id, const boost::json::object& parameters) = 0;
    virtual QCoro::Task<void> endAllCalls() = 0;

    virtual MicrophonePermission microphoneStatus() = 0;
    virtual QCoro::Task<MicrophonePermission> requestMicrophone() = 0;
    // The microphone-access dialog with the given description; false when no window can show it.
    virtual bool showMicrophoneDialog(const QString& description) = 0;

    virtual AppLifecycleState lifecycleState() const = 0;
    // Null when the host has none: the network is then taken as never changing.
    virtual Connectivity* connectivity() = 0;

Q_SIGNALS:
    void lifecycleChanged(zanth::messenger::voip::AppLifecycleState state);
};

} // namespace zanth::messenger::voip
