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

// The toolkit's fifteen text slots. The app's own sizes fill the slots of the older five-headline
// scheme (headline 1-6, body 1-2, caption, overline); the rest keep the toolkit's defaults.
struct TextThemeSpec {
    TextStyleSpec displayLarge;   // 40 (headline 1)
    TextStyleSpec displayMedium;  // 32 (headline 2)
    TextStyleSpec displaySmall;   // 28 (headline 3)
    TextStyleSpec headlineLarge;  // 32, the toolkit's
    TextStyleSpec headlineMedium; // 24 (headline 4)
    TextStyleSpec headlineSmall;  // 20 (headline 5)
    TextStyleSpec titleLarge;     // 12 (headline 6)
    TextStyleSpec titleMedium;    // 16, the toolkit's
    TextStyleSpec titleSmall;     // 14, the toolkit's
    TextStyleSpec bodyLarge;      // 14, the text of most elements
    TextStyleSpec bodyMedium;     // 14
    TextStyleSpec bodySmall;      // 10, grey (caption)
    TextStyleSpec labelLarge;     // 14, the toolkit's button text
    TextStyleSpec labelMedium;    // 12, the toolkit's
    TextStyleSpec labelSmall;     // 10 (overline)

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
    QString fontFamily = QStringLiteral("Inter"); // shipped in data/fonts, registered at start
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
