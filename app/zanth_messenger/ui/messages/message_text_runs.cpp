#include "message_text_runs.h"

#include "zanth_common/ui/primitives/text_style.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_messenger/models/timeline.h"

#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace zanth::messenger {

MessageTextLayout::MessageTextLayout(QList<TextRun> runs, const TextRunsStyle& style, const QString& trailingSpacer)
    : m_runs(std::move(runs)) {
    const MessageTextStyle content = messageContentStyle(style.scale);
    TextStyle base;
    base.family = ZanthTheme::light().app().fontFamily;
    base.sizePx = content.size;
    base.weight = 400;
    m_lineHeight = std::round(content.size * content.height);
    const QColor plain = style.colour.value_or(messageTextColour(style.dark));
    const QFont baseFont = base.font();

    QList<QTextLayout::FormatRange> formats;
    qsizetype total = trailingSpacer.size();
    for (const TextRun& run : m_runs)
        total += run.text.size();
    m_text.reserve(total);
    m_starts.reserve(m_runs.size());
    for (const TextRun& run : m_runs) {
        m_starts.append(int(m_text.size()));
        m_text += run.text;
        if (run.kind == TextRun::Kind::plain || run.text.isEmpty())
            continue;
        QTextCharFormat f;
        switch (run.kind) {
        case TextRun::Kind::mention:
            f.setForeground(mentionColour(style.dark));
            f.setFontWeight(600);
            break;
        case TextRun::Kind::link:
            f.setForeground(linkColour());
            f.setFontWeight(500);
            break;
        case TextRun::Kind::mono:
            f.setFontWeight(300);
            break;
        case TextRun::Kind::bold:
            f.setFontWeight(700);
            break;
        case TextRun::Kind::italic:
            f.setFontItalic(true);
            break;
        case TextRun::Kind::strike:
            f.setFontStrikeOut(true);
            break;
        case TextRun::Kind::plain:
            break;
        }
        // Neighbouring runs of one kind share a range, so a long text of many words keeps few.
        if (!formats.isEmpty() && formats.last().start + formats.last().length == m_starts.last() &&
            formats.last().format == f) {
            formats.last().length += int(run.text.size());
        } else {
            formats.append({m_starts.last(), int(run.text.size()), f});
        }
    }
    m_text += trailingSpacer;

    m_layout = std::make_unique<QTextLayout>(m_text, baseFont);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    m_layout->setTextOption(option);
    m_layout->setFormats(formats);
    m_layout->setCacheEnabled(true);
    m_plain = plain;
}

void MessageTextLayout::layout(int width) {
    width = std::max(1, width);
    if (width == m_width)
        return;
    m_width = width;
    m_layout->beginLayout();
    double y = 0;
    double widest = 0;
    for (;;) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // Every line takes the style's fixed height, the glyphs centred in it.
        line.setPosition(QPointF(0, y + (m_lineHeight - line.height()) / 2));
        widest = std::max(widest, line.naturalTextWidth());
        y += m_lineHeight;
    }
    m_layout->endLayout();
    m_size = QSizeF(std::ceil(widest), std::max(m_lineHeight, y));
}

int MessageTextLayout::lineCount() const {
    return m_layout->lineCount();
}

QRectF MessageTextLayout::lastLineRect() const {
    if (m_layout->lineCount() == 0)
        return QRectF(0, 0, 0, m_lineHeight);
    const QTextLine line = m_layout->lineAt(m_layout->lineCount() - 1);
    const int index = m_layout->lineCount() - 1;
    return QRectF(0, index * m_lineHeight, line.naturalTextWidth(), m_lineHeight);
}

int MessageTextLayout::runAt(const QPointF& point) const {
    if (m_width < 0 || point.y() < 0)
        return -1;
    const int index = int(point.y() / m_lineHeight);
    if (index >= m_layout->lineCount())
        return -1;
    const QTextLine line = m_layout->lineAt(index);
    if (point.x() < 0 || point.x() > line.naturalTextWidth())
        return -1;
    // The character whose box holds the point, not the nearest caret position.
    int position = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
    position = std::clamp(position, line.textStart(), line.textStart() + std::max(0, line.textLength() - 1));
    const auto after = std::upper_bound(m_starts.cbegin(), m_starts.cend(), position);
    if (after == m_starts.cbegin())
        return -1;
    const int run = int(after - m_starts.cbegin()) - 1;
    if (position >= m_starts.at(run) + m_runs.at(run).text.size())
        return -1; // the trailing spacer
    return run;
}

QRectF MessageTextLayout::runRect(int index) const {
    if (m_width < 0 || index < 0 || index >= m_runs.size())
        return {};
    const int start = m_starts.at(index);
    const int end = start + int(m_runs.at(index).text.size());
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        const int lineEnd = line.textStart() + line.textLength();
        if (start >= lineEnd)
            continue;
        const double from = line.cursorToX(std::max(start, line.textStart()));
        const double to = line.cursorToX(std::min(end, lineEnd));
        return QRectF(std::min(from, to), i * m_lineHeight, std::abs(to - from), m_lineHeight);
    }
    return {};
}

void MessageTextLayout::draw(QPainter& painter, const QPointF& origin) const {
    painter.save();
    painter.setPen(m_plain);
    m_layout->draw(&painter, origin);
    painter.restore();
}

} // namespace zanth::messenger
