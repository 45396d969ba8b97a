#include "theme_palette.h"

#include "kit_styles.h"

#include <cmath>

namespace zanth {

namespace {

double channel(Argb colour, int shift) {
    const double c = double((colour >> shift) & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Argb opaque) {
    return 0.2126 * channel(opaque, 16) + 0.7152 * channel(opaque, 8) + 0.0722 * channel(opaque, 0);
}

Argb over(Argb top, Argb below) {
    const double a = double(top >> 24) / 255.0;
    auto mix = [&](int shift) {
        const double t = double((top >> shift) & 0xFF);
        const double b = double((below >> shift) & 0xFF);
        return Argb(std::lround(t * a + b * (1 - a))) << shift;
    };
    return 0xFF000000u | mix(16) | mix(8) | mix(0);
}

} // namespace

double contrastRatio(Argb text, Argb background, Argb page) {
    const Argb bg = over(background, over(page, 0xFF000000u));
    const Argb fg = over(text, bg);
    const double a = luminance(fg);
    const double b = luminance(bg);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Argb laidOver(Argb top, Argb below) {
    return over(top, over(below, 0xFF000000u));
}

Argb greyPanelFill(const ZanthTheme& theme) {
    return theme.isDark() ? theme.colors().scaffoldBackground : theme.colors().grayButtonFill;
}

Argb readableInk(Argb ink, Argb ground, double minimum) {
    if (contrastRatio(ink, ground) >= minimum)
        return ink;
    const Argb opaqueGround = over(ground, 0xFF000000u);
    const Argb target = luminance(opaqueGround) > 0.18 ? 0xFF000000u : 0xFFFFFFFFu;
    const Argb opaqueInk = over(ink, opaqueGround);
    // Small steps towards the end that reads, keeping as much of the hue as it can.
    for (int step = 1; step <= 20; ++step) {
        const Argb mixed = over((Argb(std::lround(255.0 * step / 20)) << 24) | (target & 0xFFFFFFu), opaqueInk);
        if (contrastRatio(mixed, opaqueGround) >= minimum)
            return mixed;
    }
    return target;
}

QPalette themePalette(const ZanthTheme& theme) {
    const ThemeColors& c = theme.colors();
    QPalette p;
    const QColor page = qcolor(c.background);
    const QColor text = qcolor(c.bodyText);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor shown = disabled ? qcolor(c.disabledCaption) : text;
        p.setColor(group, QPalette::Window, page);
        p.setColor(group, QPalette::Base, page);
        p.setColor(group, QPalette::AlternateBase, qcolor(c.scaffoldBackground));
        p.setColor(group, QPalette::Button, page);
        p.setColor(group, QPalette::WindowText, shown);
        p.setColor(group, QPalette::Text, shown);
        p.setColor(group, QPalette::ButtonText, shown);
        p.setColor(group, QPalette::BrightText, qcolor(c.white));
        p.setColor(group, QPalette::PlaceholderText, qcolor(c.fieldHint));
        // Also the focus ring's colour.
        p.setColor(group, QPalette::Highlight, qcolor(c.focusRing));
        p.setColor(group, QPalette::HighlightedText, qcolor(c.white));
        p.setColor(group, QPalette::Link, qcolor(c.accentText));
        p.setColor(group, QPalette::LinkVisited, qcolor(c.accentText));
        // The kit's scroll bars paint their handle in Mid and their hovered handle in Dark.
        p.setColor(group, QPalette::Mid, qcolor(c.scrollHandle));
        p.setColor(group, QPalette::Dark, qcolor(c.scrollHandleHovered));
        p.setColor(group, QPalette::Light, qcolor(c.outline));
        p.setColor(group, QPalette::Midlight, qcolor(c.outline));
        p.setColor(group, QPalette::Shadow, qcolor(c.appBarShadow));
    }
    return p;
}

QList<TextOnBackground> kitTextPairs(const ZanthTheme& theme) {
    const ThemeColors& c = theme.colors();
    return {
        {"body text on the page", c.bodyText, c.background},
        {"body text on the scaffold", c.bodyText, c.scaffoldBackground},
        {"primary text on the page", c.primaryText, c.background},
        {"strong text on the scaffold", c.strongText, c.scaffoldBackground},
        {"secondary text on the page", c.secondaryText, c.background},
        {"secondary text on the scaffold", c.secondaryText, c.scaffoldBackground},
        {"grey caption on the page", c.hintText, c.background, !theme.isDark()},
        {"field hint on the page", c.fieldHint, c.background, !theme.isDark()},
        {"field hint on the scaffold", c.fieldHint, c.scaffoldBackground, !theme.isDark()},
        {"main button caption", c.white, c.brandGreen, true},
        {"grey button caption", c.grayButtonText, c.grayButtonFill},
        {"outlined button caption", c.primaryText, c.background},
        {"disabled button caption", c.disabledCaption, c.disabledFill, !theme.isDark()},
        {"count select chevron", c.stepperChevron, c.background},
        {"chip text, unselected", c.primaryText, c.choiceChipUnselected},
        {"snack bar text", c.white, c.snackBackground, true},
        {"reading time on its box", c.primaryText, c.readingBoxFill},
        // A notice on its grey panel (a channel's join notice): its title and its grey line.
        {"text on the grey panel", c.bodyText, greyPanelFill(theme)},
        {"grey caption on the grey panel", c.typographyGrey, greyPanelFill(theme), !theme.isDark()},
        // The messenger's: a chat's status line and a row's date, and its green texts (a list's
        // header, "Показать все публичные каналы"); the light theme keeps the design's values.
        {"messenger grey caption on the page", c.typographyGrey, c.background, !theme.isDark()},
        {"messenger grey caption on the scaffold", c.typographyGrey, c.scaffoldBackground, !theme.isDark()},
        {"messenger green text on the page", c.accentText, c.background, !theme.isDark()},
        // Green and red texts elsewhere (links, "Все", "Удалить фото группы", the app bar's title,
        // errors and cancel actions), muted captions and the calendar's days, wherever they lie;
        // in the light theme the design's colours stay as they are.
        {"green text on the scaffold", c.accentText, c.scaffoldBackground, !theme.isDark()},
        {"green text on the app bar", c.accentText, theme.app().appBarBackground, !theme.isDark()},
        {"red text on the page", c.errorText, c.background, !theme.isDark()},
        {"red text on the scaffold", c.errorText, c.scaffoldBackground, !theme.isDark()},
        {"muted caption on the page", c.mutedOrLight, c.background, !theme.isDark()},
        {"muted caption on the scaffold", c.mutedOrLight, c.scaffoldBackground, !theme.isDark()},
        {"calendar's red day", theme.pick(kMonthCalendarStyle.holiday), c.background, !theme.isDark()},
        // A pastel board card in the dark theme: the strong text on the theme's card colour.
        {"board card title on the card colour", c.strongText, c.background},
    };
}

} // namespace zanth
