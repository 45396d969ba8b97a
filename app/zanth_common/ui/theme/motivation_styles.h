#pragma once

#include "app_colors.h"

namespace zanth {

// The points programme: its green accent, the grey of captions, the tile border, the shop's blue
// notice, the orange of limits and deadlines, the reward badge's ground, the list's panel and the
// picture counter's ground, the credited and cancelled amounts.
struct MotivationStyle {
    Argb green = 0xFF42AB44;
    Argb grey = 0xFF7D7E7F;
    Argb tileBorder = 0xFFC9CACC;
    Argb noticeBlue = 0xFF4781D9;
    ArgbPair noticeBlueFill{0xFFE5F1FF, 0x264781D9};
    Argb orange = 0xFFFF881B;
    ArgbPair orangeFill{0xFFFDF1E5, 0x26FF881B};
    ArgbPair rewardFill{0xFFE2F6E2, 0x2642AB44};
    ArgbPair panel{0xFFF5F7F9, 0xFF161616};
    Argb futureStep = 0xFFC9CACC;
    Argb veil = 0x66000000;
    Argb white = 0xFFFFFFFF;
    Argb counterGround = 0xFF969696;
    Argb added = 0xFF6DABF3;
    Argb cancelled = 0xFFF23030;
    // The rating's first three places: their rings and badges.
    Argb placeGold = 0xFFFFCB05;
    Argb placeSilver = 0xFFBDBDBD;
    Argb placeBronze = 0xFFFF881B;
    Argb placeShadow = 0x32000000;
    Argb black = 0xFF000000;
    Argb ratingPoints = 0xFF969696;
};
inline constexpr MotivationStyle kMotivationStyle{};

} // namespace zanth
