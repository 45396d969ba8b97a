#include "zanth_claims/claims_module.h"

namespace zanth::claims {

std::vector<RegistryRow> ClaimsModule::rows(const ModuleContext&) const { return {}; }

void ClaimsModule::installRoutes(RouteTable&, ServiceRegistry&) const {}

void ClaimsModule::addLogoutSteps(LogoutSteps&, ServiceRegistry&) const {}

} // namespace zanth::claims
