/*
 * Builds the light and the dark theme as constant values, each on the first call of its accessor,
 * and hands out references that last until the program ends. Both builders start from AppTheme's
 * defaults and override what differs, so a field that neither sets, such as fontFamily, is the
 * same in both. The text slots come from one shared function that takes the theme's text colour.
 */
#include "app_theme.h"

namespace zanth {

namespace {

TextThemeSpec textTheme(Argb text) {
    TextThemeSpec t;
    t.displayLarge = {40, 500, 1.2, text};
    t.displayMedium = {32, 500, 1.25, text};
    // The long factors give whole pixel line heights: 28 * 1.2857142857142858 = 36, and for
    // headlineMedium 24 * 1.3333333333333333 = 32.
    t.displaySmall = {28, 500, 1.2857142857142858, text};
    t.headlineLarge = {32, 400, 1.25, text};
    t.headlineMedium = {24, 500, 1.3333333333333333, text};
    t.headlineSmall = {20, 500, 1.2, text};
    t.titleLarge = {12, 500, 1.2, text};
    t.titleMedium = {16, 400, 1.5, text};
    t.titleSmall = {14, 500, 1.4285714285714286, text};
    t.bodyLarge = {14, 400, 1.4285714285714286, text};
    t.bodyMedium = {14, 400, 1.4285714285714286, text};
    // The one slot that ignores the text parameter: its grey is the same in both themes.
    t.bodySmall = {10, 400, 1.0, 0xFF969696};
    t.labelLarge = {14, 500, 1.4285714285714286, text};
    t.labelMedium = {12, 500, 1.3333333333333333, text};
    t.labelSmall = {10, 400, 1.6, text};
    return t;
}

AppTheme makeLight() {
    AppTheme theme;
    theme.brightness = Brightness::light;
    theme.visualDensity = VisualDensity::compact;
    // These colours default to 0, which has zero alpha, so a slot left out here would be fully
    // transparent rather than black.
    theme.scaffoldBackground = 0xFFF5F7F9;
    theme.appBarBackground = 0xFFFFFFFF;
    theme.appBarIcons = 0xFF444444;
    theme.icons = 0xFF000000;
    theme.colorScheme.primary = 0xFF42AB44;
    theme.colorScheme.onPrimary = 0xFFFFFFFF;
    theme.colorScheme.error = 0xFFB00020;
    theme.colorScheme.onError = 0xFFFFFFFF;
    theme.colorScheme.background = 0xFFFFFFFF;
    theme.colorScheme.onBackground = 0xFF000000;
    theme.colorScheme.surface = 0xFFFFFFFF;
    theme.colorScheme.onSurface = 0xFF000000;
    theme.textTheme = textTheme(0xFF000000);
    theme.inputBorder = textInputBorder;
    return theme;
}

AppTheme makeDark() {
    AppTheme theme;
    theme.brightness = Brightness::dark;
    theme.visualDensity = VisualDensity::platformAdaptive;
    theme.scaffoldBackground = 0xFF161616;
    theme.appBarBackground = 0xFF363636;
    theme.appBarIcons = 0xFFFFFFFF;
    theme.icons = 0xFFFFFFFF;
    // Set in the dark theme alone; the light one leaves the optional empty.
    theme.radioFill = 0xFF42AB44;
    theme.colorScheme.primary = 0xFF42AB44;
    theme.colorScheme.onPrimary = 0xFF000000;
    theme.colorScheme.error = 0xFFCF6679;
    theme.colorScheme.onError = 0xFF000000;
    theme.colorScheme.background = 0xFF363636;
    theme.colorScheme.onBackground = 0xFFFFFFFF;
    theme.colorScheme.surface = 0xFF121212;
    theme.colorScheme.onSurface = 0xFFFFFFFF;
    theme.textTheme = textTheme(0xFFFFFFFF);
    theme.inputBorder = textInputBorderDark;
    return theme;
}

} // namespace

const AppTheme& lightTheme() {
    // C++ initialises a local static once, even when several threads make the first call together.
    static const AppTheme theme = makeLight();
    return theme;
}

const AppTheme& darkTheme() {
    static const AppTheme theme = makeDark();
    return theme;
}

} // namespace zanth
