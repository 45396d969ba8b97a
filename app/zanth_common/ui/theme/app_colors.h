#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace zanth {

using Argb = std::uint32_t; // 0xAARRGGBB

// A colour the design writes "light / dark": the first in a light theme, the second in a dark one.
struct ArgbPair {
    Argb light = 0;
    Argb dark = 0;
};

// The colour with its alpha replaced by round(opacity * 255).
constexpr Argb withOpacity(Argb colour, double opacity) {
    const double clamped = opacity < 0.0 ? 0.0 : (opacity > 1.0 ? 1.0 : opacity);
    const auto alpha = static_cast<Argb>(clamped * 255.0 + 0.5);
    return (alpha << 24) | (colour & 0x00FFFFFFu);
}

// Tinted colours of the dark theme, where the light theme uses a plain pastel.
namespace app_colors {
inline constexpr Argb mainGreenColorDull = withOpacity(0xFF42AB44, 0.12);
inline constexpr Argb lightGreenColorDull = withOpacity(0xFFE2F6E2, 0.12);
// The warnings' orange, as text and as its pale grounds.
inline constexpr Argb warningOrange = 0xFFFF881B;
inline constexpr Argb orangeLightColor = withOpacity(warningOrange, 0.2);
inline constexpr Argb orangeColorDull = withOpacity(warningOrange, 0.12);
// The information notes' blue, and its pale ground.
inline constexpr Argb infoBlue = 0xFF0047FF;
inline constexpr Argb blueColorDull = withOpacity(infoBlue, 0.12);
// The veil under white texts and icons laid over any picture (a viewer's bars, a counter, a
// story's bar): black at 55 %, under which white reads 4.5:1 even on a white photo.
inline constexpr Argb photoTextVeil = 0x8C000000;

inline constexpr std::array<Argb, 10> chartPalette = {0xFFFFCB05, 0xFF576ACF, 0xFF42AB44, 0xFFFF881B,
                                                      0xFF3CB0E1, 0xFF7DC15D, 0xFFF2BA9B, 0xFF9CA5FF,
                                                      0xFF99D6A0, 0xFFCDB5F9};
} // namespace app_colors

// The chart palette's colour at index modulo 10; a negative index wraps (-1 gives the last).
constexpr Argb getColorByIndex(long long index) {
    const long long size = static_cast<long long>(app_colors::chartPalette.size());
    return app_colors::chartPalette[static_cast<std::size_t>(((index % size) + size) % size)];
}

// The outlined border of the text fields.
struct InputBorderStyle {
    Argb colour = 0xFFD8D8D8;
    double widthPx = 1;
    double cornerRadiusPx = 10;
    double gapPaddingPx = 4;

    bool operator==(const InputBorderStyle&) const = default;
};

inline constexpr InputBorderStyle textInputBorder{};
inline constexpr InputBorderStyle textInputBorderDark{0x26C9CACC, 1, 10, 4};

} // namespace zanth
