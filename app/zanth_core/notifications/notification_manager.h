#pragma once

#include "local_notifications.h"

#include "zanth_common/models/notifications/notification_payload.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

class PushClient;

// How one local notification looks on this desktop.
struct NotificationDetails {
    // "messengerActionsCategory" for messenger payloads (they offer a reply), else empty.
    QString category;
    // The longer text the payload carries: its message, or a calendar payload's description.
    QString expandedText;
};

// The desktop form of the per-platform details: no picture is fetched (the notification server is
// given none).
NotificationDetails getNotificationDetails(const Notification& notification);

// The app-wide manager of local notifications: shows them under their ids, answers taps and
// replies, and keeps a tap that cannot be opened yet until the workspace is reached.
class NotificationManager : public QObject {
    Q_OBJECT
public:
    static inline const QString kMessengerCategory = QStringLiteral("messengerActionsCategory");

    struct Hooks {
        // The router's current location; none while no router is registered.
        std::function<std::optional<QUrl>()> routerUri;
        // The current location lies in the workspace.
        std::function<bool()> isWorkspace;
        // Sends a text message to the room without waiting; false when no repository is registered.
        std::function<bool(const QString& roomId, const QString& text)> sendMessage;
        std::function<bool()> isCalendarPushAvailable;
        // Empty: a random 0..999 from the system's source.
        std::function<int()> randomId;
    };

    NotificationManager(LocalNotifications& client, std::shared_ptr<PushClient> push, Hooks hooks,
                        QObject* parent = nullptr);
    ~NotificationManager() override;

    std::shared_ptr<const NotificationPayload> pendingPayload() const { return m_pendingPayload; }
    void setPendingPayload(std::shared_ptr<const NotificationPayload> payload, bool fromTap = false);
    bool hasPendingTap() const { return m_hasPendingTap; }
    std::optional<QString> lastNotificationId() const { return m_lastNotificationId; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> initializeLocalNotification();
    QCoro::Task<void> showNotification(Notification notification);
    void onDidReceiveLocalNotification(int id, const QString& title, const QString& body,
                                       const QString& payload);
    void onTapNotification(const NotificationTap& tap);
    // The error text; on this host always one.
    QCoro::Task<std::optional<QString>> deleteCurrentPushToken();

    // Posts the held tap as FcmTapEvent and forgets it; false when there is none.
    bool firePendingTap();
    // A messenger payload is hidden while its room is open on the screen.
    bool isHideMessengerPush(const NotificationPayload& payload) const;

    PushClient* pushClient() const { return m_push.get(); }

private:
    int nextRandomId() const;
    void show(int id, const QString& title, const QString& body, const NotificationPayload& payload,
              const NotificationDetails& details);

    LocalNotifications& m_client;
    std::shared_ptr<PushClient> m_push;
    Hooks m_hooks;
    std::shared_ptr<const NotificationPayload> m_pendingPayload;
    bool m_hasPendingTap = false;
    std::optional<QString> m_lastNotificationId;
};

} // namespace zanth
