#include "zanth_theme.h"

namespace zanth {

namespace {

ThemeColors themeColorsFor(const AppTheme& app) {
    const bool dark = app.brightness == Brightness::dark;
    auto pick = [dark](Argb light, Argb darkValue) { return dark ? darkValue : light; };
    ThemeColors c;
    c.background = app.colorScheme.background;
    c.scaffoldBackground = app.scaffoldBackground;
    c.bodyText = app.textTheme.bodyLarge.colour;
    c.icon = app.icons;
    c.progress = app.colorScheme.primary;
    c.outline = pick(0xFFD8D8D8, 0x26C9CACC);
    c.divider = pick(0xFFEAEDF1, 0x26C9CACC);
    c.secondaryText = pick(0xFF585757, 0xFFF5F5F5);
    c.hintText = pick(0xFF969696, 0xFFF5F5F5);
    // The design's dark hint, 0xFFF5F5F5, reads as typed text in a field; 0xFFBDBDBD stays a
    // hint and still reads at 4.5:1 on the dark page and on dialogs.
    c.fieldHint = pick(0xFF969696, 0xFFBDBDBD);
    c.primaryText = pick(0xFF161616, 0xFFFFFFFF);
    c.strongText = pick(0xFF1C1C1C, 0xFFFFFFFF);
    // The design's grey reads at 4.09:1 on the dark page: a lighter one there reads at 4.97:1.
    c.typographyGrey = pick(0xFF969696, 0xFFA6A6A6);
    // Green text: the brand green reads at 4.11:1 on the dark page, a lighter green at 5.5:1.
    c.accentText = pick(0xFF42AB44, 0xFF5CC45E);
    // Red text (errors, cancel and delete): the error red reads at 2.95:1 on the dark page, a
    // lighter red at 5:1.
    c.errorText = pick(c.errorRed, 0xFFFF8080);
    c.mutedGrey = 0xFF7D7E7F;
    c.controlOutline = 0xFFC9CACC;
    c.disabledControl = 0xFFE2E4E5;
    c.disabledFill = pick(0xFFBDBDBD, 0xFF585757);
    c.disabledCaption = pick(0xFF969696, 0xFFF5F5F5);
    c.grayButtonFill = 0xFFF3F4F7;
    c.choiceChipUnselected = pick(0xFFFFFFFF, 0xFF585757);
    c.chipFill = pick(0xFFF5F5F5, 0xFF585757);
    c.disabledText = pick(0xFF585757, 0xFFBDBDBD);
    c.shimmerBase = pick(0xFFD8D8D8, 0x26C9CACC);
    c.shimmerHighlight = pick(0xFFF5F5F5, 0xFF585757);
    c.progressTrack = pick(0x1F000000, 0x3DFFFFFF);
    c.disabledIcon = pick(0x61000000, 0x62FFFFFF);
    c.switchTrackOff = pick(0x28787880, 0x3D787880);
    c.barrier = pick(0x8A000000, withOpacity(0xFF7D7E7F, 0.6));
    c.orangeBackground = pick(0xFFFDF1E5, withOpacity(0xFFFF881B, 0.12));
    c.appBarShadow = pick(0x11000000, 0x4C000000);
    c.grayButtonText = 0xFF161616;
    c.stepperChevron = pick(0xFF1C1C1C, 0xFFFFFFFF);
    c.mutedOrLight = pick(0xFF7D7E7F, 0xFFBDBDBD);
    c.readingBoxFill = pick(0xFFF5F7F9, 0xFF585757);
    c.scrollHandle = pick(0xFFBDBDBD, 0xFF7D7E7F);
    c.scrollHandleHovered = pick(0xFF969696, 0xFFBDBDBD);
    return c;
}

} // namespace

ZanthTheme::ZanthTheme(const AppTheme& app) : m_app(app), m_colors(themeColorsFor(app)) {}

const ZanthTheme& ZanthTheme::light() {
    static const ZanthTheme theme(lightTheme());
    return theme;
}

const ZanthTheme& ZanthTheme::dark() {
    static const ZanthTheme theme(darkTheme());
    return theme;
}

const ZanthTheme& ZanthTheme::of(Brightness brightness) {
    return brightness == Brightness::dark ? dark() : light();
}

TextStyle ZanthTheme::text(TextRole role) const {
    const TextThemeSpec& t = m_app.textTheme;
    const TextStyleSpec* spec = &t.bodyLarge;
    switch (role) {
    case TextRole::displayLarge:
        spec = &t.displayLarge;
        break;
    case TextRole::displayMedium:
        spec = &t.displayMedium;
        break;
    case TextRole::displaySmall:
        spec = &t.displaySmall;
        break;
    case TextRole::headlineLarge:
        spec = &t.headlineLarge;
        break;
    case TextRole::headlineMedium:
        spec = &t.headlineMedium;
        break;
    case TextRole::headlineSmall:
        spec = &t.headlineSmall;
        break;
    case TextRole::titleLarge:
        spec = &t.titleLarge;
        break;
    case TextRole::titleMedium:
        spec = &t.titleMedium;
        break;
    case TextRole::titleSmall:
        spec = &t.titleSmall;
        break;
    case TextRole::bodyLarge:
        spec = &t.bodyLarge;
        break;
    case TextRole::bodyMedium:
        spec = &t.bodyMedium;
        break;
    case TextRole::bodySmall:
        spec = &t.bodySmall;
        break;
    case TextRole::labelLarge:
        spec = &t.labelLarge;
        break;
    case TextRole::labelMedium:
        spec = &t.labelMedium;
        break;
    case TextRole::labelSmall:
        spec = &t.labelSmall;
        break;
    }
    TextStyle style;
    style.family = m_app.fontFamily;
    style.sizePx = spec->sizePx;
    style.weight = spec->weight;
    style.lineHeight = spec->lineHeight;
    style.colour = qcolor(spec->colour);
    // The caption's grey is the typography grey, which the dark theme lightens to read on its page.
    if (role == TextRole::bodySmall)
        style.colour = qcolor(m_colors.typographyGrey);
    return style;
}

QString ZanthTheme::iconFamily() {
    return QStringLiteral("ZanthIcons");
}

QString ZanthTheme::emojiFamily() {
    return emojiFontFamily();
}

BoxShadow ZanthTheme::appBarShadow() const {
    BoxShadow shadow;
    shadow.colour = qcolor(m_colors.appBarShadow);
    shadow.offset = QPointF(0, 4);
    shadow.blurRadius = 25;
    return shadow;
}

} // namespace zanth
