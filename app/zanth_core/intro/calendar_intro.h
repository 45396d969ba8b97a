#pragma once

#include "zanth_core/intro/intro_step.h"

namespace zanth::intro {

// The calendar tour over the mock calendar page: the view-mode button, its menu, a day, an
// event, the new-meeting button and a new meeting by a long press. One version.
const IntroVersions& calendarIntroVersions();

} // namespace zanth::intro
