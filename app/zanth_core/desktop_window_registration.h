#pragma once

#include <memory>

namespace engine {
class Engine;
}

namespace zanth {

class ServiceRegistry;
class Tray;
class WindowManager;

// The window's size limits and the tray icon: made, started and registered at once, first of all,
// so closing the window hides it from the start.
void registerWindowSizeLock(ServiceRegistry& registry, engine::Engine* engine);
void registerWindowSizeLock(ServiceRegistry& registry, std::shared_ptr<WindowManager> window,
                            std::shared_ptr<Tray> tray);

// The window's status that sets the sync poll's period, made and started at its first use (the sync
// or the user's first input), when the remote configuration it reads is registered.
void registerWindowStatus(ServiceRegistry& registry, engine::Engine* engine);
void registerWindowStatus(ServiceRegistry& registry, std::shared_ptr<WindowManager> window);

} // namespace zanth
