#pragma once

// The preferential offers: the pastels their pictures stand on, one section on the one and the
// next on the other, and a rate line's note box; the pastels stay in the dark theme.

#include "app_colors.h"

namespace zanth {

struct PromotionalRatesStyle {
    Argb oddSection = 0xFFCDB5F9;
    Argb evenSection = 0xFF7DC15D;
    Argb categoryPage = 0x00000000;
    // The pale blue of the info boxes with dark text, in both themes.
    Argb noteBackground = 0xFFE5F1FF;
    Argb noteText = 0xFF1C1C1C;
};

inline constexpr PromotionalRatesStyle kPromotionalRatesStyle{};

} // namespace zanth
