#pragma once

// The still pictures of the messenger the messenger tour is drawn over: the colours they take
// beyond the theme's slots.

#include "app_colors.h"

namespace zanth {

struct MessengerIntroStyle {
    Argb accent = 0xFF42AB44;
    Argb onAccent = 0xFFFFFFFF;
    ArgbPair invitations{app_colors::warningOrange, 0xFFFFB26B}; // the orange reads 3.59:1 on the dark banner
    // The channel's picture stands on the brand blue.
    Argb channelAvatar = app_colors::infoBlue;
    Argb inputOutline = 0xFFD8D8D8;
    // Over the input panel: black at 8 %, 4 down, blurred 15, spread 10.
    Argb inputShadow = 0x14000000;
    Argb menuDivider = 0xFFBDBDBD;
    // A message the user came to from elsewhere.
    ArgbPair highlightedRow{0xFFE2F6E2, app_colors::lightGreenColorDull};
    // A forwarded message of the user's own.
    ArgbPair ownForwardFrame{0xFFDAE7FF, 0xFF2B5279};
    ArgbPair forwarderName{0xFF0047FF, 0xFFA9CFFA}; // on the own dark blue frame too
    ArgbPair closeMark{0xFFC9CACC, 0xFFBDBDBD};
};

inline constexpr MessengerIntroStyle kMessengerIntroStyle{};

} // namespace zanth
