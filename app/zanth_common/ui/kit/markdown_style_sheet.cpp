/*
 * Builds the styles for formatted content from a theme: base() maps the block kinds to theme text
 * roles, and forTheme() starts from that and overrides a few.
 */
#include "markdown_style_sheet.h"
#include "zanth_common/ui/theme/kit_styles.h"

namespace zanth {

MarkdownStyleSheet MarkdownStyleSheet::base(const ZanthTheme& theme) {
    MarkdownStyleSheet s;
    s.paragraph = theme.text(TextRole::bodyMedium);
    s.link = s.paragraph.withColour(QColor::fromRgba(kReadingStyle.link));
    s.headings = {theme.text(TextRole::headlineSmall), theme.text(TextRole::titleLarge),
                  theme.text(TextRole::titleMedium),   theme.text(TextRole::bodyLarge),
                  theme.text(TextRole::bodyLarge),     theme.text(TextRole::titleMedium)};
    s.blockquote = s.paragraph;
    // Code scales with the paragraph: 20 px text gives 17 px code.
    s.code = s.paragraph.withSize(s.paragraph.sizePx * 0.85);
    s.code.family = QStringLiteral("monospace");
    s.bullet = s.paragraph.colour;
    return s;
}

MarkdownStyleSheet MarkdownStyleSheet::forTheme(const ZanthTheme& theme) {
    MarkdownStyleSheet s = base(theme);
    const QColor green = qcolor(theme.colors().accentText);
    s.link = theme.text(TextRole::bodyLarge).withColour(green);
    s.headings[4] = theme.text(TextRole::headlineSmall);
    if (theme.isDark()) {
        // Block quotes and code were copied from the paragraph in base(), so this change does not
        // reach them.
        s.paragraph = theme.text(TextRole::bodyLarge).withColour(Qt::white);
        s.bullet = Qt::white;
    }
    return s;
}

} // namespace zanth
