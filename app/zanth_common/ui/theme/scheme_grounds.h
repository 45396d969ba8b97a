#pragma once

#include "app_colors.h"

namespace zanth::app_colors {

// Grounds of the scheme, light / dark: a half-transparent wash, the pastel green, orange and blue
// grounds, and the barrier under a dialog.
inline constexpr ArgbPair halfOpaqueGround{withOpacity(0xFFFFFFFF, 0.5), withOpacity(0xFF161616, 0.5)};
inline constexpr ArgbPair lightGreenGround{0xFFE2F6E2, lightGreenColorDull};
inline constexpr ArgbPair orangeGround{0xFFFDF1E5, orangeColorDull};
inline constexpr ArgbPair blueGround{0xFFE5F1FF, blueColorDull};
inline constexpr ArgbPair dialogBarrier{0x8A000000, withOpacity(0xFF7D7E7F, 0.6)};

} // namespace zanth::app_colors
