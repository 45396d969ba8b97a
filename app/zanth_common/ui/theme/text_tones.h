#pragma once

#include "app_colors.h"

namespace zanth {

// Accents written as text. On the dark theme's grounds the light theme's tones read under 4.5:1,
// so the dark theme takes a lighter one of the same hue.

// The information notes' blue as their text, border and icon: under 2:1 on the dark page and its
// blue wash.
inline constexpr ArgbPair infoBlueText{app_colors::infoBlue, 0xFF6DABF3};
// The info block's blue as its bullets and rows: 3.39:1 on its light blue wash and 4.36:1 on its
// dark one, so each theme takes a tone that reads there; its border keeps the accent.
inline constexpr ArgbPair infoBlockBlue{0xFF2F6DB5, 0xFF7AA7EC};
inline constexpr ArgbPair infoBlockBorder{0xFF4781D9, 0xFF7AA7EC};
// The light theme's own tones of three pale accents the designers write as text: the pale grey
// #B0B1B2 (2.15:1 on white), the orange #FF881B (2.15:1 on its wash #FDF1E5) and the sky blue
// #6DABF3 (2.39:1 on white). Their texts take a darker tone of the same hue that reads 4.5:1 on
// white, on the light panels and on those washes; markers, dots, borders and fills keep the accent.
inline constexpr Argb paleGreyTextOnLight = 0xFF6E6F70;
inline constexpr Argb orangeTextOnLight = 0xFFA45400;
inline constexpr Argb skyBlueTextOnLight = 0xFF2F6DB5;
// The warnings' orange as text: 2.15:1 on its light wash, 4.2:1 on its dark one.
inline constexpr ArgbPair warningOrangeText{orangeTextOnLight, 0xFFFFA552};
// A status tag's text on its pastel wash (claims, feedback, ideas, quizzes) in the light theme: the
// accents read under 4.5:1 there (green #42AB44 2.59:1 on #E2F6E2, red #F23030 3.52:1 on #FFECEC,
// blue #4781D9 3.39:1 on #E5F1FF, grey #7D7E7F 3.47:1 on #EBEDF0, violet #8B6BE5 3.2:1 on
// #E8E5FF), so the text takes a darker tone of its hue; the wash keeps its colour.
inline constexpr Argb greenTagTextOnLight = 0xFF2B7A2E;
inline constexpr Argb redTagTextOnLight = 0xFFC62020;
inline constexpr Argb blueTagTextOnLight = 0xFF2F6DB5;
inline constexpr Argb greyTagTextOnLight = 0xFF626364;
inline constexpr Argb violetTagTextOnLight = 0xFF6A4BC8;
// The red of a sheet's critical action ("Отмена"): 3.02:1 on the dark sheet.
inline constexpr ArgbPair criticalText{0xFFF23030, 0xFFFF8080};
// The same darker tones serve the accents written as text on the other pale grounds of the light
// theme: the red of a code's error message reads 3.73:1 on the light scaffold, the brand green
// 2.70:1 on a grey chip (#F5F5F5) and 2.57:1 on the pale blue and green washes.
inline constexpr ArgbPair errorMessageText{redTagTextOnLight, 0xFFF23030};
// An attachment's name and clip on its chip: the accent reads 2.70:1 on the light grey chip and
// 3.26:1 on the dark one.
inline constexpr ArgbPair attachmentName{greenTagTextOnLight, 0xFFA3E4A4};

} // namespace zanth
