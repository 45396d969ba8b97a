/*
 * Plugs the calendar notice and places stores, and the settings pages, into the application. Each
 * of the two stores takes the same path: registered through rows(), initialized by a start-up step
 * keyed with its name, and disposed at logout if it was made by then. The factories and steps hold
 * the registry by reference, so it must outlive them.
 */
#include "zanth_settings/settings_module.h"

#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/settings/calendar_notice_settings_state.h"
#include "zanth_common/stores/settings/places_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_settings/module/settings_routes.h"

namespace zanth::settings {

namespace {

void registerCalendarNotices(ServiceRegistry& registry) {
    // The collaborators are looked up inside the factory, when the store is first made, so
    // registration asks for nothing that may not be registered yet.
    registry.registerLazySingleton<CalendarNoticeSettingsState>([&registry] {
        CalendarNoticeSettingsState::Collaborators c;
        c.repository = &registry.get<UserSettingsRepository>();
        c.storage = &registry.get<Settings>();
        return std::make_shared<CalendarNoticeSettingsState>(c);
    });
}

void registerPlaces(ServiceRegistry& registry) {
    registry.registerLazySingleton<PlacesState>([&registry] {
        return std::make_shared<PlacesState>(registry.get<UserSettingsRepository>(), registry.get<Settings>());
    });
}

} // namespace

std::vector<RegistryRow> SettingsModule::rows(const ModuleContext&) const {
    return {
        {"CalendarNoticeSettingsState", registerCalendarNotices},
        {"PlacesState", registerPlaces},
    };
}

void SettingsModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    installSettingsRoutes(routes, registry);
}

void SettingsModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    // The step already in place is copied into the new lambda before the assignment replaces it,
    // so steps added by others are kept.
    steps.disposeInitializedStates = [previous = steps.disposeInitializedStates, &registry] {
        // Asking isReady first matters because get would make a lazy store merely to dispose of
        // it.
        if (registry.isReady<CalendarNoticeSettingsState>()) {
            auto* reminders = &registry.get<CalendarNoticeSettingsState>();
            spawn(reminders, reminders->dispose(), "CalendarNoticeSettingsState::dispose");
        }
        if (registry.isReady<PlacesState>()) {
            auto* places = &registry.get<PlacesState>();
            spawn(places, places->dispose(), "PlacesState::dispose");
        }
        // The earlier step runs after both disposals have been spawned, not awaited; it may be
        // empty, hence the test.
        if (previous)
            previous();
    };
}

void SettingsModule::addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const {
    // Going through get means this step makes the store if nothing else has asked for it yet.
    steps.otherStates[QStringLiteral("CalendarNoticeSettingsState")] = [&registry] {
        return registry.get<CalendarNoticeSettingsState>().initialize();
    };
    steps.otherStates[QStringLiteral("PlacesState")] = [&registry] { return registry.get<PlacesState>().initialize(); };
}

} // namespace zanth::settings
