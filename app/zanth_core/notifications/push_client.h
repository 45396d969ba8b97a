#pragma once

#include "zanth_common/models/notifications/notification_payload.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace zanth {

// The push-messaging client as the notification code listens to it.
class PushClient : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The error text; none when the token was deleted.
    virtual QCoro::Task<std::optional<QString>> deleteToken() = 0;

Q_SIGNALS:
    // A message while the program runs.
    void message(const zanth::RemoteMessage& message);
    // A notification of the push service was tapped and opened the program.
    void messageOpenedApp(const zanth::RemoteMessage& message);
};

// The client on this host: it is never started, so nothing arrives and a token cannot be deleted.
class SilentPushClient final : public PushClient {
    Q_OBJECT
public:
    using PushClient::PushClient;
    QCoro::Task<std::optional<QString>> deleteToken() override;
};

} // namespace zanth
