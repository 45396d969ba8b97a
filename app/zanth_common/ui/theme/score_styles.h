#pragma once

#include "app_colors.h"

namespace zanth {

// The score motivation: its green of earned points and passed thresholds, the grey of what is
// not passed, the passed pill's ground, the stars of the home card, the points sign when inactive,
// the support alert's orange, the ring's base, the sheet's band and its coin.
struct ScoreStyle {
    Argb green = 0xFF42AB44;
    // Their tones as text: lighter in the dark theme, where the light ones read under 4.5:1.
    ArgbPair greenText{0xFF42AB44, 0xFF6BCB6D};
    ArgbPair grey{0xFF7D7E7F, 0xFFBDBDBD};
    // The home card's values on its white boxes, in both themes: the green and the grey read
    // 2.94:1 and 4.07:1 on white, these darker tones of them 5.13:1 and 5.26:1.
    Argb greenOnWhite = 0xFF2E7D32;
    Argb greyOnWhite = 0xFF6B6C6D;
    // The home card's gradient and what lies on it (title, date, info glyph). White on the
    // module's green reads 2.94:1, and less where the gradient fades: in the light theme the
    // green stays under near-black text (5.8:1 and more towards the pale end), in the dark theme
    // a darker green under white (5.1:1 and more towards the dark end).
    ArgbPair cardGreen{0xFF42AB44, 0xFF2E7D32};
    ArgbPair cardText{0xFF1C1C1C, 0xFFFFFFFF};
    Argb passedFill = 0xFFE2F6E2;
    ArgbPair notPassedFill{0xFFEBEDF0, 0xFF7D7E7F};
    ArgbPair notPassedText{0xFF7D7E7F, 0xFFBDBDBD};
    Argb star = 0xFFB5F5C7;
    Argb inactivePoint = 0xFFB0B1B2;
    Argb alertOrange = 0xFFFF881B;
    Argb ringBase = 0xFFEBEDF0;
    ArgbPair sheetBand{0xFFE2F6E2, 0xFF42AB44};
    Argb coin = 0xFF7DC15D;
    ArgbPair cardShadow{0x14000000, 0x4C000000};
    ArgbPair applyDisabledFill{0xFFD9D9D9, 0xFF2E3234};
    ArgbPair applyDisabledText{0xFF7D7E7F, 0xFFBDBDBD};
    Argb white = 0xFFFFFFFF;
    Argb black = 0xFF000000;
    Argb thresholdsBackground = 0xFFF5F7F9;
};
inline constexpr ScoreStyle kScoreStyle{};

} // namespace zanth
