#include "core_module.h"

#include "logs_pages_routes.h"
#include "pages/auth/auth_pages.h"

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

void CoreModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    addLogsLogoutStep(steps, registry);
}

} // namespace zanth
