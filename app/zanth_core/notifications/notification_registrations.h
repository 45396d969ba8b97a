#pragma once

#include <QCoroTask>

namespace engine {
class Engine;
}

namespace zanth {

class ServiceRegistry;

// The local notifications client with the notification manager and the silent push client, and
// the desktop message notifications, each in its place of the start-up order; without an engine
// the host's notifier and tray are missing (nothing is shown, a log line says so).
void registerNotificationManager(ServiceRegistry& registry, engine::Engine* engine);
void registerLocalNotificationDesktop(ServiceRegistry& registry, engine::Engine* engine);

// The start-up step: the manager, then the desktop message notifications, which from then on
// follow the messenger's initialisations and sync batches. Later calls do nothing.
QCoro::Task<void> initializeNotifications(ServiceRegistry& registry);

} // namespace zanth
