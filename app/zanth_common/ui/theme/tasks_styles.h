#pragma once

// The task screens' own colours: the deadline's orange, and the quick actions' card, which sits
// light grey on the light page and dark grey on the dark one. Importance takes the theme's error
// red and the completion badge its accent green.

#include "app_colors.h"
#include "text_tones.h"

namespace zanth {

struct TasksStyle {
    // The orange reads 2.39:1 on the light page as the deadline's text: the light theme takes
    // its darker tone, for the glyph beside it too.
    ArgbPair deadline{orangeTextOnLight, 0xFFFF9C45};
    ArgbPair actionsFill{0xFFF3F4F7, 0xFF2E3035};
    ArgbPair actionsDivider{0xFFDFE1E5, 0xFF45484F};
    ArgbPair stepButton{0xFFFFFFFF, 0xFF45484F};
};

inline constexpr TasksStyle kTasksStyle{};

} // namespace zanth
