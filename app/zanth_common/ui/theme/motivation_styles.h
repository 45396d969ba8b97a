#pragma once

#include "app_colors.h"
#include "text_tones.h"

namespace zanth {

// The points programme: its green accent, the grey of captions, the tile border, the shop's blue
// notice, the orange of limits and deadlines, the reward badge's ground, the list's panel and the
// picture counter's ground, the credited and cancelled amounts. A colour written as text takes a
// lighter tone in the dark theme, where the light theme's one reads under 4.5:1 on the dark card.
struct MotivationStyle {
    Argb green = 0xFF42AB44;
    ArgbPair greenText{0xFF42AB44, 0xFF6BCB6D};
    ArgbPair grey{0xFF7D7E7F, 0xFFBDBDBD};
    Argb tileBorder = 0xFFC9CACC;
    // The green as a text on the programme's pale washes (a price on its reward ground, the shop's
    // phone on the blue notice), where the accent reads 2.6:1 in the light theme.
    ArgbPair greenOnWash{greenTagTextOnLight, 0xFF6BCB6D};
    Argb noticeBlue = 0xFF4781D9;
    // The blue notice's text: the accent reads 3.39:1 on its light wash, so the light theme takes a
    // darker tone of it; the notice's frame and glyph keep the accent.
    ArgbPair noticeBlueText{blueTagTextOnLight, 0xFFDAE7FF};
    ArgbPair noticeBlueFill{0xFFE5F1FF, 0x264781D9};
    Argb orange = 0xFFFF881B;
    ArgbPair orangeText{0xFFFF881B, 0xFFFFA552};
    // The orange as a text, where orangeText is the notice's frame and glyph.
    ArgbPair orangeInk{orangeTextOnLight, 0xFFFFA552};
    ArgbPair orangeFill{0xFFFDF1E5, 0x26FF881B};
    ArgbPair rewardFill{0xFFE2F6E2, 0x2642AB44};
    ArgbPair panel{0xFFF5F7F9, 0xFF161616};
    Argb futureStep = 0xFFC9CACC;
    Argb veil = 0x66000000;
    Argb white = 0xFFFFFFFF;
    Argb counterGround = 0xFF969696;
    Argb added = 0xFF6DABF3;
    ArgbPair addedText{skyBlueTextOnLight, 0xFF6DABF3};
    ArgbPair cancelled{0xFFF23030, 0xFFFF8080};
    // The rating's first three places: their rings and badges.
    Argb placeGold = 0xFFFFCB05;
    Argb placeSilver = 0xFFBDBDBD;
    Argb placeBronze = 0xFFFF881B;
    Argb placeShadow = 0x32000000;
    Argb black = 0xFF000000;
    ArgbPair ratingPoints{0xFF969696, 0xFFBDBDBD};
};
inline constexpr MotivationStyle kMotivationStyle{};

// A status's colour from the programme's tables (an order's, a task's, an operation's) as the
// text of its label: the dark theme takes its lighter tone; the light one keeps it, but for the
// pale orange and sky blue, which take their darker tone, and the red, which reads 3.37:1 on its
// tinted ground.
constexpr Argb motivationStatusText(Argb colour, bool dark) {
    if (!dark) {
        switch (colour) {
        case 0xFFFF881B:
            return kMotivationStyle.orangeInk.light;
        case 0xFF6DABF3:
            return kMotivationStyle.addedText.light;
        case 0xFFF23030:
            return redTagTextOnLight;
        default:
            return colour;
        }
    }
    switch (colour) {
    case 0xFF42AB44:
        return kMotivationStyle.greenText.dark;
    case 0xFFF23030:
        return kMotivationStyle.cancelled.dark;
    case 0xFFFF881B:
        return kMotivationStyle.orangeText.dark;
    case 0xFF4781D9:
        return kMotivationStyle.noticeBlueText.dark;
    case 0xFF7D7E7F:
        return kMotivationStyle.grey.dark;
    default:
        return colour;
    }
}

} // namespace zanth
