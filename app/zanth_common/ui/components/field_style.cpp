#include "field_style.h"

#include <QWidget>

#include <algorithm>

namespace zanth {

namespace {
constexpr Argb kLightOutline = 0xFFD8D8D8;
} // namespace

OutlinedFieldStyle textFieldStyle(const ZanthTheme& theme, FieldOutline outline) {
    const ThemeColors& colors = theme.colors();
    OutlinedFieldStyle style;
    const Argb side = outline == FieldOutline::light ? kLightOutline : colors.outline;
    style.border = qcolor(side);
    style.focusedBorder = qcolor(side);
    style.error = qcolor(colors.errorRed);
    style.fill = qcolor(colors.background);
    style.readOnlyFill = qcolor(theme.pick(0xFFF0F2F4, 0xFF585757));
    style.text = qcolor(colors.bodyText);
    style.readOnlyText = qcolor(theme.pick(0xFF969696, 0xFFF5F5F5));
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
    return QMargins(left, free / 2, right, free - free / 2);
}

} // namespace zanth
