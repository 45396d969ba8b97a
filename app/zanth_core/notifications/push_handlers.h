#pragma once

#include "zanth_common/models/notifications/notification_payload.h"

#include <boost/json/object.hpp>

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

namespace zanth {

class NotificationManager;
class PushClient;

// What push messages do: notifications through the manager, calls through the call service, taps
// that opened the program kept for later. On this host the push client is silent, so these run
// only when a test feeds them.
class PushHandlers : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The call service's incoming invite (the program runs).
        std::function<void(const boost::json::object& content)> onCallInvite;
        // The incoming-call screen of a push handled in the background.
        std::function<void(const QString& uuid, const boost::json::object& content)> showCallkitIncoming;
        std::function<bool()> isPinCodeEntered;
        std::function<bool()> isCalendarPushAvailable;
    };

    PushHandlers(NotificationManager& manager, PushClient& client, Hooks hooks, QObject* parent = nullptr);

    // Subscribes to the client's two streams; later calls do nothing.
    void registerFirebaseListeners();

    void onForegroundMessage(const RemoteMessage& message);
    void onMessageOpenedApp(const RemoteMessage& message);
    QCoro::Task<void> backgroundPushHandling(boost::json::object data);
    void parseNordwellPush(const boost::json::object& data, bool isBackgroundHandling = true);
    void parseNordwellPushContent(const boost::json::object& map, bool isBackgroundHandling = true);

private:
    NotificationManager& m_manager;
    PushClient& m_client;
    Hooks m_hooks;
    bool m_registered = false;
};

} // namespace zanth
