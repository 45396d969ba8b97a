/*
 * Builds the tables of registry rows from which the desktop application's services and stores are
 * made: one for desktop services, one for repositories, one for stores. A row pairs a name with a
 * function that registers something in the ServiceRegistry. Most of these functions register a
 * lazy factory, so a store's collaborators are looked up at its first use, not when its row runs.
 * That lets a row name a dependency which a later row or another table registers, as long as it is
 * there by the first use. The factories keep a reference to the registry, so the registry has to
 * outlive them.
 */
#include "core_module.h"

#include "desktop_window_registration.h"
#include "notifications/notification_registrations.h"
#include "routing.h"

#include "zanth_common/services/common_registrations.h"
#include "zanth_common/services/platform/camera_capture.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/services/version/update_windows_repository.h"
#include "zanth_common/stores/blur_app_state.h"
#include "zanth_common/stores/desktop/desktop_update_state.h"
#include "zanth_common/stores/desktop/disable_windows_local_notifications_state.h"
#include "zanth_common/stores/desktop/windows_optimized_graphics_mode_state.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/stores/settings/user_service_settings_state.h"
#include "zanth_common/stores/theme_state.h"
#include "zanth_common/stores/voice_record_state.h"
#include "zanth_core/intro/intro_state.h"
#include "zanth_core/intro/zanth_intro.h"
#include "zanth_core/shell/main_menu_tablet.h"

#include "zanth_common/stores/main_menu_state.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/kit/kit_context.h"

namespace zanth {

namespace {

// A store made at its first use from the settings alone.
template <typename T> void registerOverSettings(ServiceRegistry& registry) {
    // Only the factory is stored here; Settings is asked for when T is first requested, so
    // Settings may be registered after this row has run.
    registry.registerLazySingleton<T>([&registry] { return std::make_shared<T>(registry.get<Settings>()); });
}

// Both collaborators are fetched inside the factory. UpdateWindowsRepository comes from
// coreRepositoryRows, so that table may run after this row, but before the state is first used.
void registerWindowsUpdate(ServiceRegistry& registry) {
    registry.registerLazySingleton<WindowsUpdateState>([&registry] {
        return std::make_shared<WindowsUpdateState>(registry.get<DynamicConfigsState>(),
                                                    registry.get<UpdateWindowsRepository>());
    });
}

// One row stands for several common entries: the table shows just "CacheManagerWrapper", while the
// file service and the image loader are registered along with it. Anything that leaves out or
// replaces this row loses them too.
void registerImageCache(ServiceRegistry& registry) {
    registerCommonEntry(registry, "CacheManagerWrapper");
    // The image views' network pictures: the one cache, ten downloads at a time.
    registerCommonEntry(registry, "ImageFileService");
    registerCommonEntry(registry, "NetworkImageLoader");
    installScreenServices(registry);
}

// The row keeps the bare pointer, not a copy of the text, so the name must outlive the row; the
// string literals passed below do.
RegistryRow common(const char* name) {
    return {name, [name](ServiceRegistry& registry) {
                // The remote configuration is handed over as a function, so it is read when the
                // entry asks for it, not when the row runs.
                registerCommonEntry(registry, name, [&registry]() -> std::optional<DynamicConfig> {
                    // No DynamicConfigsState in the registry and a state that holds no
                    // configuration yet give the same answer, an empty optional.
                    const auto* configs = registry.find<DynamicConfigsState>();
                    return configs ? configs->configs() : std::nullopt;
                });
            }};
}

// The desktop switches are looked up as the store is made: a host without them leaves them out.
void registerUserServiceSettings(ServiceRegistry& registry) {
    registry.registerLazySingleton<UserServiceSettingsState>([&registry] {
        // Settings and UserSettingsRepository are fetched with get, as the store cannot do without
        // them. The other three use find and may be null, so the store has to cope without a theme
        // or a desktop switch.
        UserServiceSettingsState::Collaborators collaborators;
        collaborators.settings = &registry.get<Settings>();
        collaborators.theme = registry.find<ThemeState>();
        collaborators.optimizedGraphics = registry.find<WindowsOptimizedGraphicsModeState>();
        collaborators.disableNotifications = registry.find<DisableWindowsLocalNotificationsState>();
        return std::make_shared<UserServiceSettingsState>(registry.get<UserSettingsRepository>(), collaborators);
    });
}

void registerIntro(ServiceRegistry& registry) {
    // The intro's parts are passed as functions, so making the state builds no widget; the overlay
    // is made when overlayView is called.
    registry.registerLazySingleton<intro::IntroState>([&registry] {
        intro::IntroState::Collaborators collaborators;
        collaborators.settings = &registry.get<Settings>();
        // Looked up again at each call, unlike the settings pointer above, which is fixed once the
        // state is made.
        collaborators.userServiceSettings = [&registry] { return registry.find<UserServiceSettingsState>(); };
        // Each call makes a new widget and returns it as a bare pointer, so the caller takes
        // charge of its lifetime. The widget works on the very state passed in and must not
        // outlive it.
        collaborators.overlayView = [&registry](intro::IntroState& state) -> QWidget* {
            intro::ZanthIntro::Settings s;
            // From 640 wide the mock screens stand beside the program's own rail.
            s.wideFrame = [&registry](QWidget* substrate) -> QWidget* {
                // The frame is built from the registry's own router, workspace and menu, so the
                // mock screens share their state with the running program. The substrate is the
                // content it wraps.
                return new AppWrapTablet(registry.get<KitContext>(), registry.get<ZanthRouter>(),
                                         registry.get<WorkspaceState>(), registry.get<MainMenuState>(), substrate);
            };
            return new intro::ZanthIntro(registry.get<KitContext>(), state, s);
        };
        return std::make_shared<intro::IntroState>(collaborators);
    });
}

} // namespace

// The engine pointer is copied out of the context first, because the row functions run after this
// call has returned, when a captured reference to the context could be dangling.
std::vector<RegistryRow> coreDesktopRows(const ModuleContext& context) {
    engine::Engine* engine = context.engine;
    return {
        {"WindowSizeLockState",
         [engine](ServiceRegistry& registry) { registerWindowSizeLock(registry, engine); }},
        {"WindowStatusState",
         [engine](ServiceRegistry& registry) { registerWindowStatus(registry, engine); }},
        {"WindowsUpdateState", registerWindowsUpdate},
        {"WindowsOptimizedGraphicsModeState", registerOverSettings<WindowsOptimizedGraphicsModeState>},
        {"DisableWindowsLocalNotificationsState",
         registerOverSettings<DisableWindowsLocalNotificationsState>},
        {"CacheManagerWrapper", registerImageCache},
        // The one recorder of the app: every open room records through it. The camera, the
        // other capture device, comes with it.
        {"VoiceRecordState",
         [engine](ServiceRegistry& registry) {
             // The recorder is made at the first request, so the audio device is not touched while
             // rows are being registered.
             registry.registerLazySingleton<VoiceRecordState>([engine] {
                 return std::make_shared<VoiceRecordState>(makePlatformAudioRecorder(engine),
                                                           VoiceRecordState::kMaxDuration);
             });
             registry.registerLazySingleton<CameraCapture>([engine] { return makePlatformCameraCapture(engine); });
         }},
        {"BlurAppState",
         [](ServiceRegistry& registry) { registry.registerSingleton(std::make_shared<BlurAppState>()); }},
        {"NotificationManager",
         [engine](ServiceRegistry& registry) { registerNotificationManager(registry, engine); }},
        {"LocalNotificationDesktopState",
         [engine](ServiceRegistry& registry) { registerLocalNotificationDesktop(registry, engine); }},
    };
}

// Entries that the factories of the other two tables ask for are registered here, such as
// UpdateWindowsRepository for WindowsUpdateState and UserSettingsRepository for
// UserServiceSettingsState.
std::vector<RegistryRow> coreRepositoryRows() {
    return {
        common("UpdateWindowsRepository"),   common("UsersRepository"),
        common("LegacyUsersRepository"),     common("UserActionsRepository"),
        common("CmsFavoritesRepository"),    common("ScreenshotsLogsRepository"),
        common("StorageRepository"),         common("CommonDataRepository"),
        common("UserSettingsRepository"),    common("StatisticsRepository"),
        common("UserActionsStaticticState"),
    };
}

// UserServiceSettingsState looks up ThemeState, and IntroState looks up UserServiceSettingsState,
// WorkspaceState and MainMenuState; each lookup happens at first use, after the whole table has
// run.
std::vector<RegistryRow> coreStoreRows() {
    return {
        {"WorkspaceState", registerWorkspace},
        {"ThemeState", registerOverSettings<ThemeState>},
        {"UserServiceSettingsState", registerUserServiceSettings},
        {"DeepLinks", registerDeepLinks},
        {"MainMenuState", registerMainMenu},
        {"IntroState", registerIntro},
    };
}

} // namespace zanth
