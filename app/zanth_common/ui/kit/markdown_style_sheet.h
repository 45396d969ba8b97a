#pragma once

#include "zanth_common/ui/primitives/text_style.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QColor>

#include <array>
#include <optional>

namespace zanth {

// How formatted content draws its blocks: paragraphs, links, the six heading levels, block
// quotes, code and list bullets, and the gap between blocks.
struct MarkdownStyleSheet {
    TextStyle paragraph;
    TextStyle link;
    std::array<TextStyle, 6> headings; // level 1 first
    TextStyle blockquote;
    TextStyle code;
    QColor bullet;
    double blockSpacing = 8;
    Qt::Alignment blockquoteAlignment = Qt::AlignLeft;

    // The renderer's plain sheet in the theme's text styles.
    static MarkdownStyleSheet base(const ZanthTheme& theme);
    // Content's sheet: green links in the large body style, fifth-level headings in the small
    // headline style; in a dark theme white paragraphs in the large body style and white bullets.
    static MarkdownStyleSheet forTheme(const ZanthTheme& theme);
};

} // namespace zanth
