#pragma once

// The manager's cabinet: its two tiles, and the colour of each absence kind in the charts. The
// kinds keep their hue in both themes, a little lighter in the dark one to read on its page.

#include "app_colors.h"

namespace zanth {

struct CabinetStyle {
    Argb teamTile = 0xFFCEF2FD;
    Argb analyticsTile = 0xFFFFE3C2;

    // In the order of the statuses: work, ill, vacation, maternity, rest day, work trip,
    // suspended, absent, left work, downtime, military, unknown.
    ArgbPair absence[12] = {
        {0xFF42AB44, 0xFF6BCB6D}, {0xFFF23030, 0xFFFF5C5C}, {0xFF4781D9, 0xFF7AA7EC}, {0xFFE36FB0, 0xFFF08CC4},
        {0xFF8BC34A, 0xFFA5D66A}, {0xFFFF881B, 0xFFFF9C45}, {0xFF7B4FD6, 0xFF9C7BEA}, {0xFFB0772E, 0xFFCF9650},
        {0xFF5A5A5A, 0xFF9A9A9A}, {0xFF26A69A, 0xFF4DC3B7}, {0xFF556B2F, 0xFF7E9651}, {0xFFB0B1B2, 0xFF8C8D8E},
    };
};

inline constexpr CabinetStyle kCabinetStyle{};

} // namespace zanth
