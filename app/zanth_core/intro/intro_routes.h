#pragma once

#include "zanth_common/models/intro/intro_module.h"

#include <optional>

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::intro {

struct IntrosPagesContext;

// What the tour lists read and open, over the registry's stores and router.
IntrosPagesContext introsPagesContext(ServiceRegistry& registry);
// The tour lists' pages by their route names.
void installIntroPages(RouteTable& routes, ServiceRegistry& registry);
// The module's real screen shown alone with its tour over it, every version, in the step range.
void replayProgramIntro(ServiceRegistry& registry, IntroModule module, int start, std::optional<int> end);

} // namespace zanth::intro
