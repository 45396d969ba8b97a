/*
 * Registers two window states, each in an overload that makes the platform's objects from the
 * engine and one that takes them ready-made, so another window or tray can be put in. The size
 * lock is made and started at once, the status at its first use.
 */
#include "desktop_window_registration.h"

#include "zanth_common/services/platform/tray.h"
#include "zanth_common/services/platform/window_manager.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/desktop/window_size_lock_state.h"
#include "zanth_common/stores/desktop/window_status_state.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth {

void registerWindowSizeLock(ServiceRegistry& registry, engine::Engine* engine) {
    registerWindowSizeLock(registry, makePlatformWindowManager(engine), makePlatformTray(engine));
}

void registerWindowSizeLock(ServiceRegistry& registry, std::shared_ptr<WindowManager> window,
                            std::shared_ptr<Tray> tray) {
    auto state = std::make_shared<WindowSizeLockState>(std::move(window), std::move(tray));
    // Nothing in it waits: the tray and the limits are set before the next row runs.
    spawn(state.get(), state->initialize(), "WindowSizeLockState::initialize");
    registry.registerSingleton<WindowSizeLockState>(state);
}

void registerWindowStatus(ServiceRegistry& registry, engine::Engine* engine) {
    registerWindowStatus(registry, makePlatformWindowManager(engine));
}

void registerWindowStatus(ServiceRegistry& registry, std::shared_ptr<WindowManager> window) {
    // The engine overload makes the window manager when the row runs; just the state waits for
    // first use. DynamicConfigsState must be registered by then.
    registry.registerLazySingleton<WindowStatusState>([&registry, window = std::move(window)] {
        auto state = std::make_shared<WindowStatusState>(window, registry.get<DynamicConfigsState>());
        // Started before the state is handed out, so its first user gets one whose initialization
        // has begun.
        spawn(state.get(), state->initialize(), "WindowStatusState::initialize");
        return state;
    });
}

} // namespace zanth
