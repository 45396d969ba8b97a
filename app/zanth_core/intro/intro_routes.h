#pragma once

#include "zanth_common/models/intro/intro_module.h"

#include <optional>

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::intro {

// The tour lists' pages by their route names.
void installIntroPages(RouteTable& routes, ServiceRegistry& registry);
// The module's real screen shown alone with its tour over it, every version, in the step range.
void replayProgramIntro(ServiceRegistry& registry, IntroModule module, int start, std::optional<int> end);

} // namespace zanth::intro
