#pragma once

#include "app_colors.h"

#include <QString>

#include <optional>

namespace zanth {

enum class Brightness { light, dark };
enum class VisualDensity { compact, platformAdaptive };

struct TextStyleSpec {
    double sizePx = 14;
    int weight = 400;
    double lineHeight = 1.0; // a factor of the size
    Argb colour = 0xFF000000;

    bool operator==(const TextStyleSpec&) const = default;
};

struct TextThemeSpec {
    TextStyleSpec body;           // 14, the text of most elements
    TextStyleSpec displayLarge;   // 40
    TextStyleSpec displayMedium;  // 32
    TextStyleSpec displaySmall;   // 28
    TextStyleSpec headlineMedium; // 24
    TextStyleSpec headlineSmall;  // 20
    TextStyleSpec labelMedium;    // 12
    TextStyleSpec labelSmall;     // 10
    TextStyleSpec caption;        // 10, grey

    bool operator==(const TextThemeSpec&) const = default;
};

struct ColorSchemeSpec {
    Argb primary = 0;
    Argb onPrimary = 0;
    Argb secondary = 0xFF03DAC6;
    Argb onSecondary = 0xFF000000;
    Argb error = 0;
    Argb onError = 0;
    Argb background = 0;
    Argb onBackground = 0;
    Argb surface = 0;
    Argb onSurface = 0;

    bool operator==(const ColorSchemeSpec&) const = default;
};

// One of the application's two themes, as plain values the widgets read.
struct AppTheme {
    Brightness brightness = Brightness::light;
    VisualDensity visualDensity = VisualDensity::compact;
    QString fontFamily = QStringLiteral("Golos");
    Argb primaryColor = 0xFF969696;
    Argb bottomAppBarColor = 0xFF2E3234;
    bool paddedCheckboxTapTargets = true;
    Argb scaffoldBackground = 0;
    Argb appBarBackground = 0;
    Argb appBarIcons = 0;
    Argb icons = 0;
    std::optional<Argb> radioFill; // none: the toolkit's default
    ColorSchemeSpec colorScheme;
    TextThemeSpec textTheme;
    InputBorderStyle inputBorder;

    bool operator==(const AppTheme&) const = default;
};

const AppTheme& lightTheme();
const AppTheme& darkTheme();

} // namespace zanth
