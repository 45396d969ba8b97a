#pragma once

namespace zanth::score::glyphs {

// The icon font's glyphs of the score screens.
inline constexpr char32_t info = 59754;
inline constexpr char32_t filters = 59407;
inline constexpr char32_t chevron = 59716;
inline constexpr char32_t position = 59427;
inline constexpr char32_t check = 59516;
inline constexpr char32_t dropDown = 59412;
inline constexpr char32_t money = 59563;

} // namespace zanth::score::glyphs
