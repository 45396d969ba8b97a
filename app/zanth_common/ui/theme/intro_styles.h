#pragma once

// The guided tours: the dim over the blurred screen, the bubble's text and the skip button.

#include "app_colors.h"

namespace zanth {

struct IntroStyle {
    // Black at 30 % over the blurred copy of the screen.
    Argb dim = 0x4D000000;
    ArgbPair bubbleText{0xFF585757, 0xFFF5F5F5};
    // The skip button's text on its pill of the page's colour; the dark theme lifts the green.
    ArgbPair skip{0xFF42AB44, 0xFF6BCB6D};
};

inline constexpr IntroStyle kIntroStyle{};

} // namespace zanth
