#pragma once

#include "text_style.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

#include <limits>
#include <memory>
#include <vector>

class QPainter;

namespace zanth {

// The emoji clusters of the text as runs in the emoji family, the presentation selector dropped
// inside them, so that a flag or a ZWJ sequence is one glyph of that font. Changes the text only
// when it holds emoji; text without any candidate is neither scanned nor changed.
QList<QTextLayout::FormatRange> emojiClusterForm(QString& text);

// Plain text laid out on QTextLayout: at most N lines with an ellipsis on the last, a line height
// as a factor of the size, letter spacing, upper-casing and alignment. Lines break between words,
// or anywhere inside a word too long for a line, and never inside a grapheme cluster. The layouts
// of the last few widths asked for are kept, so measuring and painting at one width lay out once.
class TextBox {
public:
    static constexpr double unbounded = std::numeric_limits<double>::infinity();

    TextBox();
    ~TextBox();
    TextBox(const TextBox& other);
    TextBox& operator=(const TextBox& other);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const TextStyle& style() const { return m_style; }
    void setStyle(const TextStyle& style);
    // 0: no limit.
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int lines);
    // Horizontal alignment of each line within the width it is laid out in.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    bool upperCase() const { return m_upperCase; }
    void setUpperCase(bool on);
    // Off: the text stays on one line per paragraph (cut with the ellipsis when too long).
    bool softWrap() const { return m_softWrap; }
    void setSoftWrap(bool on);
    // Off: text past the last line is simply not shown.
    bool ellipsis() const { return m_ellipsis; }
    void setEllipsis(bool on);

    // Width of the widest line (at most the width) and the height of the lines shown.
    QSizeF sizeForWidth(double width = unbounded) const;
    int lineCount(double width = unbounded) const;
    // True when text was left out at this width (and the ellipsis drawn, when on).
    bool isTruncated(double width = unbounded) const;
    // Distance from the top to the first line's baseline.
    double firstBaseline(double width = unbounded) const;
    // The text as shown at this width: the lines joined with "\n", "…" where it was cut.
    QString shownText(double width = unbounded) const;

    // Paints the lines from the rectangle's top left, aligned within its width.
    void paint(QPainter& painter, const QRectF& rect) const;

private:
    struct Layout;
    const Layout& layoutFor(double width) const;
    void invalidate();

    QString m_text;
    TextStyle m_style;
    int m_maxLines = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_upperCase = false;
    bool m_softWrap = true;
    bool m_ellipsis = true;
    // The layouts of the last widths asked for, the latest first: a layout asks the height for
    // a few widths in turn, and a long text laid out anew for each would cost every time.
    static constexpr std::size_t kKeptWidths = 4;
    mutable std::vector<std::unique_ptr<Layout>> m_layouts;
};

} // namespace zanth
