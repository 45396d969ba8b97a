#pragma once

#include "zanth_common/models/settings_groups/users_settings_groups.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <memory>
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

// What the text's colours and sizes come from.
struct TextRunsStyle {
    MessengerScale scale = MessengerScale::regular;
    bool dark = false;
    // The plain text's colour; none: the theme's message text colour.
    std::optional<QColor> colour;
};

// The runs laid out for one width: our own QTextLayout, so a tap is hit-tested on the run under
// it and the whole text never goes through a rich-text document.
class MessageTextLayout {
public:
    MessageTextLayout(QList<TextRun> runs, const TextRunsStyle& style, const QString& trailingSpacer = {});

    // Lays the text out for the width (at least 1) once; the same width again costs nothing.
    void layout(int width);
    QSizeF size() const { return m_size; }
    int width() const { return m_width; }
    double lineHeight() const { return m_lineHeight; }
    int lineCount() const;
    // The right end of the last line, for the time line laid over it.
    QRectF lastLineRect() const;

    // The index into runs() of the run under the point, or -1.
    int runAt(const QPointF& point) const;
    // Where the run's first line piece is drawn; empty before a layout or for a run out of range.
    QRectF runRect(int index) const;
    const QList<TextRun>& runs() const { return m_runs; }
    // The drawn text of all runs, spacer included.
    const QString& plainText() const { return m_text; }

    void draw(QPainter& painter, const QPointF& origin) const;

private:
    QList<TextRun> m_runs;
    QList<int> m_starts; // the offset of each run in m_text
    QString m_text;
    std::unique_ptr<QTextLayout> m_layout;
    double m_lineHeight = 20;
    QColor m_plain;
    QSizeF m_size;
    int m_width = -1;
};

// The base colours of message text (0xFF585757 light, 0xFFF5F5F5 dark), of mentions and links.
QColor messageTextColour(bool dark);
QColor mentionColour(bool dark);
QColor linkColour();

} // namespace zanth::messenger
