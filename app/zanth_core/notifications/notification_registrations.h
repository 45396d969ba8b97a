#pragma once

#include <QCoroTask>

namespace engine {
class Engine;
}

namespace zanth {

class ServiceRegistry;

// The local notifications client, the notification manager, the desktop message notifications and
// the silent push client; without an engine the host's notifier and tray are missing (nothing
// is shown, a log line says so).
void registerNotifications(ServiceRegistry& registry, engine::Engine* engine);
// Its two halves, in their places of the start-up order: the local notifications with the
// manager, and the desktop message notifications.
void registerNotificationManager(ServiceRegistry& registry, engine::Engine* engine);
void registerLocalNotificationDesktop(ServiceRegistry& registry, engine::Engine* engine);

// The start-up step: the manager, then the desktop message notifications, which from then on
// follow the messenger's initialisations and sync batches. Later calls do nothing.
QCoro::Task<void> initializeNotifications(ServiceRegistry& registry);

} // namespace zanth
