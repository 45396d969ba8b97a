#pragma once

// The good deeds: the veil that keeps white texts readable on a request's picture, and the green
// of the info tip and the action squares, which stay in the dark theme.

#include "app_colors.h"

namespace zanth {

struct NeedsHelpStyle {
    Argb pictureVeil = 0x4D000000;
    Argb onPicture = 0xFFFFFFFF;
    Argb tip = 0xFF42AB44;
    Argb onTip = 0xFFFFFFFF;
};

inline constexpr NeedsHelpStyle kNeedsHelpStyle{};

} // namespace zanth
