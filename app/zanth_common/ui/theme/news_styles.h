#pragma once

// The news cards: the accent frame of an unread item and the orange of the important and pinned
// marks.

#include "app_colors.h"

namespace zanth {

struct NewsStyle {
    Argb unreadFrame = 0xFF42AB44;
    ArgbPair important{0xFFFF881B, 0xFFFF9C45};
    Argb selectedTab = 0xFF42AB44;
};

inline constexpr NewsStyle kNewsStyle{};

} // namespace zanth
