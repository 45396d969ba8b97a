/*
 * Puts the board's repository and its two stores into the service registry, connects the page
 * routes and adds the board's part of logout. Each row only hands the registry a factory, and the
 * stores receive lookups instead of finished services, so what they depend on is asked for at the
 * moment of use. The factories and the logout step hold the registry by reference, so it has to
 * outlive them.
 */
#include "zanth_billboards/billboards_module.h"

#include "zanth_billboards/module/billboards_wiring.h"
#include "zanth_billboards/services/billboards_repository.h"
#include "zanth_billboards/stores/billboards_my_state.h"
#include "zanth_billboards/stores/billboards_state.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/common_data_repository.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/services/service_registry.h"

namespace zanth::billboards {

namespace {

void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<BillboardsRepository>([&registry] {
        return std::make_shared<BillboardsRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                      registry.get<StorageRepository>());
    });
}

void registerBoard(ServiceRegistry& registry) {
    registry.registerLazySingleton<BillboardsState>([&registry] {
        BillboardsState::Collaborators c;
        c.repository = repositoryLookup(registry);
        // Looked up again at each call: the store can be built before the common data is
        // registered and gets nullptr until then.
        c.commonData = [&registry]() -> CommonDataRepository* {
            return registry.isRegistered<CommonDataRepository>() ? &registry.get<CommonDataRepository>() : nullptr;
        };
        return std::make_shared<BillboardsState>(std::move(c));
    });
}

void registerOwn(ServiceRegistry& registry) {
    registry.registerLazySingleton<BillboardsMyState>([&registry] {
        BillboardsMyState::Collaborators c;
        c.repository = repositoryLookup(registry);
        // A function and not a text, because another user may sign in while the store lives; each
        // call reads the stored user anew.
        c.userPrincipalName = [&registry] { return signedInUpn(registry); };
        return std::make_shared<BillboardsMyState>(std::move(c));
    });
}

} // namespace

std::vector<RegistryRow> BillboardsModule::rows(const ModuleContext&) const {
    return {
        {"BillboardsRepository", registerRepository},
        {"BillboardsState", registerBoard},
        {"BillboardsMyState", registerOwn},
    };
}

void BillboardsModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    installBillboardRoutes(routes, registry);
}

// Wraps the step already set instead of replacing it: the capture copies the old function before
// the assignment, and the new one calls it last, after the board's own stores. Without that call
// the logout work added earlier would be lost.
void BillboardsModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    // The next user meets neither this one's list, filters and picked cities nor their own ads.
    steps.disposeInitializedStates = [previous = steps.disposeInitializedStates, &registry] {
        // A registered store may not have been built yet; isReady leaves such a store alone.
        if (registry.isReady<BillboardsState>()) {
            registry.get<BillboardsState>().dispose();
            registry.get<BillboardsState>().forgetUser();
        }
        if (registry.isReady<BillboardsMyState>())
            registry.get<BillboardsMyState>().dispose();
        if (previous)
            previous();
    };
}

} // namespace zanth::billboards
