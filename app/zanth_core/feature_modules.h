#pragma once

#include "zanth_common/router/feature_module.h"

#include <vector>

namespace zanth {

// Every module of the program, in no particular order: the start-up order places their rows.
const std::vector<const FeatureModule*>& featureModules();

} // namespace zanth
