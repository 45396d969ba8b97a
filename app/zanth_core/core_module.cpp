#include "core_module.h"

#include "logs_pages_routes.h"
#include "pages/auth/auth_pages.h"

#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_core/intro/intro_state.h"

namespace zanth {

std::vector<RegistryRow> CoreModule::rows(const ModuleContext& context) const {
    std::vector<RegistryRow> all;
    for (auto part :
         {coreClientRows(context), coreDesktopRows(context), coreRepositoryRows(), coreStoreRows(),
          coreVoipRows(context)})
        std::move(part.begin(), part.end(), std::back_inserter(all));
    return all;
}

void CoreModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    installAuthPages(routes, registry);
    installLogsPages(routes, registry);
}

void CoreModule::addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const {
    steps.otherStates[QStringLiteral("IntroState")] = [&registry] {
        return registry.get<intro::IntroState>().initialize();
    };
}

void CoreModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    addLogsLogoutStep(steps, registry);
    // A tour shown at the logout goes with the user, recording nothing.
    steps.disposeStoreEnds.emplace_back(QStringLiteral("IntroState"), [&registry]() -> QCoro::Task<void> {
        if (registry.isReady<intro::IntroState>()) {
            auto disposing = registry.get<intro::IntroState>().dispose();
            co_await std::move(disposing);
        }
    });
}

} // namespace zanth
