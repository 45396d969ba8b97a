#pragma once

#include "zanth_profile/assistants/pages/assistants_page.h"

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::profile {

void registerAssistantsRepository(ServiceRegistry& registry);
void registerAssistantsState(ServiceRegistry& registry);
// The assistants of a session leave with it.
void disposeAssistants(ServiceRegistry& registry);

AssistantsPagesContext assistantsPagesContext(ServiceRegistry& registry);

// The assistants list and the picker that adds to it.
void installAssistantsRoutes(RouteTable& routes, ServiceRegistry& registry);

} // namespace zanth::profile
