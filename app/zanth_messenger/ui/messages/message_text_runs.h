#pragma once

#include "zanth_common/models/settings_groups/users_settings_groups.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <vector>
#include <optional>

class QPainter;

namespace zanth::messenger {

// One piece of a message text as it is drawn. The text is never read as HTML: the body's own
// light markup is found by a fixed chain of patterns, each run kept by the first stage that
// matched it.
struct TextRun {
    enum class Kind { plain, mention, link, mono, bold, italic, strike };
    Kind kind = Kind::plain;
    QString text;
    // A mention's user id part ("ivan:"), a link's address, a code span's copied text.
    QString target;

    bool tappable() const { return kind == Kind::mention || kind == Kind::link || kind == Kind::mono; }
    bool operator==(const TextRun&) const = default;
};

// The runs of a body. With no server id mentions, markdown links and code spans are not looked
// for. Runs of equal kind that the chain leaves side by side are not merged (a tap needs each).
QList<TextRun> prepareTextRuns(const QString& text, const QString& serverId);

// The body as it is drawn, without its markup: what a screen reader reads of it.
QString shownRunsText(const QString& text, const QString& serverId);

// What the text's colours and sizes come from.
struct TextRunsStyle {
    MessengerScale scale = MessengerScale::regular;
    bool dark = false;
    // On the own bubble: the links' and mentions' colours then read on its colour.
    bool mine = false;
    // The plain text's colour; none: the theme's message text colour.
    std::optional<QColor> colour;
};

// The runs laid out for one width: our own QTextLayout, so a tap is hit-tested on the run under
// it and the whole text never goes through a rich-text document. Each line break starts a
// paragraph with a layout of its own, and a long text's paragraphs are shaped only when they are
// drawn or hit: one that surely fits on a line is counted as that line unshaped, so a code block
// of thousands of lines costs only the lines on screen.
class MessageTextLayout {
public:
    MessageTextLayout(QList<TextRun> runs, const TextRunsStyle& style, const QString& trailingSpacer = {});
    ~MessageTextLayout();

    // Lays the text out for the width (at least 1) once; the same width again costs nothing, nor
    // does a long text's own width after a wider one.
    void layout(int width);
    QSizeF size() const { return m_size; }
    int width() const { return m_width; }
    double lineHeight() const { return m_lineHeight; }
    int lineCount() const { return m_lineCount; }
    // The right end of the last line, for the time line laid over it.
    QRectF lastLineRect() const;

    // The index into runs() of the run under the point, or -1.
    int runAt(const QPointF& point) const;
    // Where the run's first line piece is drawn; empty before a layout or for a run out of range.
    QRectF runRect(int index) const;
    // The runs as drawn: line breaks as the layout's line separator, each run with bidi controls
    // isolated, emoji clusters prepared for the emoji font.
    const QList<TextRun>& runs() const { return m_runs; }
    // The drawn text of all runs, spacer included.
    const QString& plainText() const { return m_text; }
    // The paragraphs shaped so far, for telling what a layout or a paint cost.
    int shapedParagraphs() const;
    // Whether the text was too long to lay out whole at this width: it ends in an ellipsis line
    // after the paragraphs shown.
    bool isCut() const;

    // Draws the lines that meet `visible` (in the layout's own coordinates; empty: all of them).
    void draw(QPainter& painter, const QPointF& origin, const QRectF& visible = {}) const;

private:
    struct Paragraph;
    // The paragraph's layout at the current width, shaped on first use.
    Paragraph& shaped(int index) const;
    // The paragraph holding the line at that index.
    int paragraphOfLine(int line) const;
    // The paragraph holding the text offset.
    int paragraphAt(int offset) const;

    QList<TextRun> m_runs;
    QList<int> m_starts; // the offset of each run in m_text
    QString m_text;
    QList<QTextLayout::FormatRange> m_formats;
    QFont m_font;
    // The weights and slants its runs draw in, one bit each.
    unsigned m_variants = 0;
    mutable std::vector<std::unique_ptr<Paragraph>> m_paragraphs;
    // The paragraphs laid out at this width; past them, when any are left, the ellipsis line.
    int m_shown = 0;
    bool m_cut = false;
    std::unique_ptr<QTextLayout> m_ellipsis;
    double m_lineHeight = 20;
    QColor m_plain;
    QSizeF m_size;
    int m_width = -1;
    // The narrowest width that lays a long text out as m_width does.
    int m_sameFrom = 0;
    int m_lineCount = 0;
};

// The text wrapped in a first-strong isolate when it holds bidi controls, so that they cannot
// reorder what is drawn around it; other text is returned unchanged.
QString isolatedText(const QString& text);

// The base colours of message text (0xFF585757 light, 0xFFF5F5F5 dark), of mentions and links.
QColor messageTextColour(bool dark);
QColor mentionColour(bool dark);
QColor linkColour();

} // namespace zanth::messenger
