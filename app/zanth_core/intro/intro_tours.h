#pragma once

#include "zanth_common/models/intro/intro_module.h"
#include "zanth_core/intro/intro_step.h"

namespace zanth::intro {

// The program's tours by module.
IntroVersions programIntroVersions(IntroModule module);

} // namespace zanth::intro
