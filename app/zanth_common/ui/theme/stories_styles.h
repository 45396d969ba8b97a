#pragma once

// The story viewer: a black stage whatever the theme, as the slides bring their own pictures and
// colours; white bars and icons over them on translucent dark grounds.

#include "app_colors.h"

namespace zanth {

struct StoriesStyle {
    Argb stage = 0xFF000000;
    Argb loadingVeil = 0xE6000000;
    Argb moreSlide = 0xFF969696;
    Argb barTrack = 0x5AFFFFFF;
    Argb barFill = 0xFFFFFFFF;
    Argb closeFill = 0x5A000000;
    Argb closeCross = 0xFFFFFFFF;
    // At 43 % the likes' count read 4.07:1 over a pale slide.
    Argb statsGround = app_colors::photoTextVeil;
    Argb liked = 0xFF42AB44;
    // The slide's content colours, "black" and the rest.
    Argb inkBlack = 0xFF000000;
    Argb inkWhite = 0xFFFFFFFF;
    // The leaving face's veil at the end of a turn.
    int turnVeilAlpha = 200;
};

inline constexpr StoriesStyle kStoriesStyle{};

} // namespace zanth
