#pragma once

#include "app_theme.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/text_style.h"

#include <QColor>
#include <QString>

namespace zanth {

// The text slots the screens name ("the theme's large body style").
enum class TextRole {
    displayLarge,
    displayMedium,
    displaySmall,
    headlineLarge,
    headlineMedium,
    headlineSmall,
    titleLarge,
    titleMedium,
    titleSmall,
    bodyLarge,
    bodyMedium,
    bodySmall,
    labelLarge,
    labelMedium,
    labelSmall,
};

// The colours the screens name, for one brightness. Pairs written "light / dark" in the design
// are resolved here; a widget reads the slot, never the literal.
struct ThemeColors {
    Argb brandGreen = 0xFF42AB44;
    Argb white = 0xFFFFFFFF;
    Argb black = 0xFF000000;
    Argb transparent = 0x00000000;
    Argb errorRed = 0xE9FF3131;

    Argb background = 0;         // the colour scheme's background
    Argb scaffoldBackground = 0; // behind pages
    Argb bodyText = 0;           // the text theme's colour: black / white
    Argb icon = 0;               // the theme's icon colour
    Argb progress = 0;           // spinners without a colour of their own

    Argb outline = 0;         // outlines and lines: 0xFFD8D8D8 / 0x26C9CACC
    Argb divider = 0;         // 0xFFEAEDF1 / 0x26C9CACC
    Argb secondaryText = 0;   // 0xFF585757 / 0xFFF5F5F5
    Argb hintText = 0;        // 0xFF969696 / 0xFFF5F5F5
    Argb primaryText = 0;     // 0xFF161616 / white
    Argb strongText = 0;      // 0xFF1C1C1C / white
    Argb typographyGrey = 0;  // 0xFF969696 / 0xFFA6A6A6
    Argb accentText = 0;      // green text: the brand green / 0xFF5CC45E
    Argb errorText = 0;       // red text: the error red / 0xFFFF8080
    Argb mutedGrey = 0;       // 0xFF7D7E7F in both
    Argb controlOutline = 0;  // 0xFFC9CACC in both
    Argb disabledControl = 0; // 0xFFE2E4E5 in both: dots, disabled outlines, empty stars

    Argb disabledFill = 0;         // 0xFFBDBDBD / 0xFF585757
    Argb disabledCaption = 0;      // 0xFF969696 / 0xFFF5F5F5
    Argb grayButtonFill = 0;       // 0xFFF3F4F7 in both
    Argb choiceChipUnselected = 0; // white / 0xFF585757
    Argb chipFill = 0;             // 0xFFF5F5F5 / 0xFF585757: the users' chips
    Argb disabledText = 0;         // 0xFF585757 / 0xFFBDBDBD: a disabled field's text

    Argb shimmerBase = 0;      // 0xFFD8D8D8 / 0x26C9CACC
    Argb shimmerHighlight = 0; // 0xFFF5F5F5 / 0xFF585757
    Argb spinnerVeil = 0x4D000000;
    Argb progressTrack = 0; // 0x1F000000 / 0x3DFFFFFF
    Argb pollTrack = 0xFFEBEDF0;
    Argb coloredCircle = 0xFF585757;
    Argb deepGreen = 0xFF248341;           // the activity indicator's dark ticks
    Argb accentGradientStart = 0xFF219653; // round gradient buttons, left to right
    Argb accentGradientEnd = 0xFF7DC15D;
    Argb ratingStar = 0xFFFFCB05;
    Argb nearBlack = 0xFF1C1C1C; // enabled stepper chevrons, in both
    Argb switchTrackOff = 0;     // the iOS-style switch's track when off
    Argb disabledIcon = 0;       // the toolkit's disabled colour: black / white at 38 %

    Argb barrier = 0;          // behind dialogs: 0x8A000000 / 0xFF7D7E7F at 60 %
    Argb orangeBackground = 0; // 0xFFFDF1E5 / 0xFFFF881B at 12 %
    Argb appBarShadow = 0;     // black at alpha 17 / 76

    // Where the design's dark value is unreadable, the nearest slot that reads at 4.5:1.
    Argb fieldHint = 0;      // 0xFF969696 / 0xFFBDBDBD: the greyed example inside an empty field
    Argb grayButtonText = 0; // 0xFF161616 in both: white on the grey fill cannot be read
    Argb stepperChevron = 0; // 0xFF1C1C1C / white: the near-black chevron vanishes on dark
    Argb mutedOrLight = 0;   // 0xFF7D7E7F / 0xFFBDBDBD, the design's own pair for grey captions
    Argb readingBoxFill = 0; // 0xFFF5F7F9 / 0xFF585757: the reading time's white text on the light box cannot be read
    Argb snackBackground = 0xFF969696;
    Argb scrollHandle = 0;        // the kit's scroll bars: 0xFFBDBDBD / 0xFF7D7E7F
    Argb scrollHandleHovered = 0; // 0xFF969696 / 0xFFBDBDBD
    Argb focusRing = 0xFF42AB44;  // the accent, 2 px around the control with keyboard focus
    Argb pageDot = 0xFFC4C4C4;    // a page indicator's dots but the current one, in both
};

// The application's look for one brightness: AppTheme's values, the text slots and the colour
// table. Two exist, light() and dark(); elements read the one their kit context holds.
class ZanthTheme {
public:
    static const ZanthTheme& light();
    static const ZanthTheme& dark();
    static const ZanthTheme& of(Brightness brightness);

    const AppTheme& app() const { return m_app; }
    bool isDark() const { return m_app.brightness == Brightness::dark; }
    const ThemeColors& colors() const { return m_colors; }
    // The slot's style in the app's font, with its line height and colour.
    TextStyle text(TextRole role) const;
    // The icon font's family: glyphs are given by code point.
    static QString iconFamily();
    static QString emojiFamily();

    // One of the light / dark pairs the design writes.
    Argb pick(Argb light, Argb dark) const { return isDark() ? dark : light; }
    Argb pick(const ArgbPair& pair) const { return pick(pair.light, pair.dark); }
    // The app bar's shadow: black, offset (0, 4), blur 25.
    BoxShadow appBarShadow() const;

private:
    explicit ZanthTheme(const AppTheme& app);

    const AppTheme& m_app;
    ThemeColors m_colors;
};

inline QColor qcolor(Argb argb) {
    return QColor::fromRgba(argb);
}

} // namespace zanth
