#pragma once

// The news cards: the accent frame of an unread item and the orange of the important and pinned
// marks; the tint of one's own comments.

#include "app_colors.h"
#include "text_tones.h"

namespace zanth {

struct NewsStyle {
    Argb unreadFrame = 0xFF42AB44;
    ArgbPair important{orangeTextOnLight, 0xFFFF9C45};
    ArgbPair selectedTab{0xFF42AB44, 0xFF5CC45E}; // the brand green reads 4.11:1 on the dark page
    // The reader's own comments in a discussion.
    ArgbPair ownComment{0xFFDAE7FF, 0xFF2B5279};
};

inline constexpr NewsStyle kNewsStyle{};

} // namespace zanth
