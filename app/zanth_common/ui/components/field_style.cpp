/*
 * Fills the text fields' style from the theme's colours and fonts, and computes the padding that
 * centres an editor in a box of fixed height.
 */
#include "field_style.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QWidget>

#include <algorithm>

namespace zanth {

namespace {
constexpr Argb kLightOutline = kFieldStyleValues.lightOutline;
} // namespace

OutlinedFieldStyle textFieldStyle(const ZanthTheme& theme, FieldOutline outline) {
    const ThemeColors& colors = theme.colors();
    OutlinedFieldStyle style;
    const Argb side = outline == FieldOutline::light ? kLightOutline : colors.outline;
    // Focus does not change the outline's colour: both borders take the same side.
    style.border = qcolor(side);
    style.focusedBorder = qcolor(side);
    style.error = qcolor(colors.errorText);
    style.fill = qcolor(colors.background);
    style.readOnlyFill = qcolor(theme.pick(kFieldStyleValues.readOnlyFill));
    style.text = qcolor(colors.bodyText);
    style.readOnlyText = qcolor(theme.colors().hintText);
    style.label = qcolor(colors.hintText);
    style.hint = qcolor(colors.fieldHint);
    style.helper = qcolor(colors.hintText);
    style.font = theme.text(TextRole::bodyLarge).font();
    style.smallFont = theme.text(TextRole::bodySmall).font();
    style.radius = 10;
    style.gapPadding = 4;
    style.contentPadding = QMargins(16, 12, 16, 12);
    return style;
}

QMargins centredPadding(const QWidget* editor, int boxHeight, int left, int right) {
    const int free = std::max(0, boxHeight - editor->sizeHint().height());
    // An odd pixel goes below: a box of 48 around an editor of 21 leaves 27, split into 13 and 14.
    // An editor taller than the box gets 0 instead of a negative padding.
    return QMargins(left, free / 2, right, free - free / 2);
}

} // namespace zanth
