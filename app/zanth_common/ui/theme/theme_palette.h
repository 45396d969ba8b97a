#pragma once

#include "zanth_theme.h"

#include <QList>
#include <QPalette>

namespace zanth {

// Qt's palette in the theme's colours: what Qt draws on its own (scroll-area viewports, line
// edits, the cursor, selections, tool tips) then matches the kit's elements in both themes.
QPalette themePalette(const ZanthTheme& theme);

// WCAG's contrast ratio of a text colour over its background (1 to 21). A translucent text is
// first laid over the background, a translucent background over the theme's page.
double contrastRatio(Argb text, Argb background, Argb page = 0xFFFFFFFF);

// A grey panel on the page (a notice, the empty box of a picture that is not there): the grey
// button's fill in the light theme; in the dark one the scaffold's near black, on which the dark
// theme's white and grey texts read, where the light grey would leave them at 1.1:1.
Argb greyPanelFill(const ZanthTheme& theme);

// `top` laid over the opaque `below`: what a translucent fill shows on its page.
Argb laidOver(Argb top, Argb below);

// The ink moved towards black or white (whichever its ground lies further from) until it reads at
// `minimum` on that ground: a colour taken from a name's hash reads in either theme. An ink that
// reads already stays as it is.
Argb readableInk(Argb ink, Argb ground, double minimum = 4.5);

// The text and background pairs the kit paints, by the theme slots they read. The pairs whose
// ratio stays under 4.5:1 on purpose (a design value kept as it is) say so in `kept`.
struct TextOnBackground {
    const char* name;
    Argb text;
    Argb background;
    bool kept = false;
};
QList<TextOnBackground> kitTextPairs(const ZanthTheme& theme);

} // namespace zanth
