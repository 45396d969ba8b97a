/*
 * Plugs the profile feature into the program: it lists the services to register, installs the
 * routes, and hooks UserState into start-up and logout. UserState is created lazily and shared, so
 * the start-up step and the logout step act on the same object that the pages get from the
 * registry.
 */
#include "zanth_profile/profile_module.h"

#include "zanth_common/router/route_table.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/repositories/legacy_users_repository.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_profile/module/assistants_routes.h"
#include "zanth_profile/module/badges_routes.h"
#include "zanth_profile/module/cabinet_routes.h"
#include "zanth_profile/module/favorites_routes.h"
#include "zanth_profile/module/profile_routes.h"
#include "zanth_profile/module/user_details_routes.h"
#include "zanth_profile/stores/user_state.h"

namespace zanth::profile {

namespace {

void registerUserState(ServiceRegistry& registry) {
    registry.registerLazySingleton<UserState>([&registry] {
        UserState::Collaborators c;
        c.settings = &registry.get<Settings>();
        c.users = &registry.get<UsersRepository>();
        c.legacyUsers = &registry.get<LegacyUsersRepository>();
        // The favourites are looked up on each call and not stored, so ContactsState may be
        // registered later than UserState, or not at all; the answer is then null.
        c.favorites = [&registry]() -> FavoriteContactsState* {
            auto* contacts = registry.find<ContactsState>();
            return contacts ? &contacts->favorites() : nullptr;
        };
        return std::make_shared<UserState>(std::move(c));
    });
}

} // namespace

std::vector<RegistryRow> ProfileModule::rows(const ModuleContext&) const {
    return {
        {"UserState", registerUserState},
        {"AssistantsRepository", registerAssistantsRepository},
        {"AssistantsState", registerAssistantsState},
        {"OrgStructureRepostitory", registerOrgStructureRepostitory},
    };
}

void ProfileModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    installUserDetailsRoutes(routes, registry);
    installBadgesRoutes(routes, registry);
    installProfileRoutes(routes, registry);
    installAssistantsRoutes(routes, registry);
    installCabinetRoutes(routes, registry);
    installFavoritesRoutes(routes, registry);
}

void ProfileModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    // The capture copies the earlier step before the assignment replaces it, so steps added by
    // other modules form a chain. Dropping the call to previous would silently cut them off.
    steps.disposeInitializedStates = [previous = steps.disposeInitializedStates, &registry] {
        // Asking isReady first avoids building a lazy UserState at logout only to dispose of it.
        if (registry.isReady<UserState>()) {
            auto* state = &registry.get<UserState>();
            // The disposal is started but not awaited, so the steps below may run before it has
            // finished.
            spawn(state, state->dispose(), "UserState::dispose");
        }
        disposeAssistants(registry);
        if (previous)
            previous();
    };
}

void ProfileModule::addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const {
    // The map key identifies this step; another entry under the same key would replace it.
    steps.otherStates[QStringLiteral("UserState")] = [&registry] { return registry.get<UserState>().initialize(); };
}

} // namespace zanth::profile
