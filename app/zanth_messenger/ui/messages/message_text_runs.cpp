#include "message_text_runs.h"

#include "zanth_common/ui/primitives/text_style.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/text_utils.h"
#include "zanth_messenger/models/timeline.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <functional>

namespace zanth::messenger {

namespace {

using Stage = std::function<void(const QString& part, QList<TextRun>& out)>;

// Splits the part at the pattern's matches: each match becomes runs through makeRun, each gap
// goes on to the next stage.
void splitBy(const QString& part, const QRegularExpression& pattern,
             const std::function<void(const QRegularExpressionMatch&, QList<TextRun>&)>& makeRun,
             const Stage& next, QList<TextRun>& out) {
    qsizetype at = 0;
    auto it = pattern.globalMatch(part);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength() == 0)
            continue;
        if (m.capturedStart() > at)
            next(part.mid(at, m.capturedStart() - at), out);
        makeRun(m, out);
        at = m.capturedEnd();
    }
    if (at < part.size())
        next(part.mid(at), out);
}

QString withoutMarkers(QString word) {
    word.remove(QStringLiteral("**"));
    word.remove(QStringLiteral("__"));
    word.remove(QStringLiteral("~~"));
    word.remove(QLatin1Char('`'));
    return word;
}

void words(const QString& part, QList<TextRun>& out) {
    // Whitespace characters stay runs of their own; what lies between them are words.
    qsizetype start = 0;
    auto flushWord = [&](qsizetype end) {
        if (end <= start)
            return;
        const QString word = part.mid(start, end - start);
        if (word.startsWith(QLatin1String("http"), Qt::CaseInsensitive) && text::isUrl(word)) {
            out.append({TextRun::Kind::link, word, word});
        } else {
            const QString shown = withoutMarkers(word);
            if (!shown.isEmpty())
                out.append({TextRun::Kind::plain, shown, {}});
        }
    };
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (part.at(i).isSpace()) {
            flushWord(i);
            out.append({TextRun::Kind::plain, QString(part.at(i)), {}});
            start = i + 1;
        }
    }
    flushWord(part.size());
}

// Bounded patterns: a body of any size is split in time linear in it, and a marker without its
// pair never makes a match run to the end of a long text.
const QRegularExpression& linkPattern() {
    static const QRegularExpression p(QStringLiteral(R"(\[([^\n]{1,1000}?)\]\((https?://[^\n]{0,4000}?)\))"),
                                      QRegularExpression::CaseInsensitiveOption);
    return p;
}
const QRegularExpression& monoPattern() {
    static const QRegularExpression p(QStringLiteral("`([^`\\n]{1,8000})`"));
    return p;
}
const QRegularExpression& boldPattern() {
    static const QRegularExpression p(QStringLiteral(R"(\*\*([^\n]{1,8000}?)\*\*)"));
    return p;
}
const QRegularExpression& italicPattern() {
    static const QRegularExpression p(QStringLiteral("__([^\\n]{1,8000}?)__"));
    return p;
}
const QRegularExpression& strikePattern() {
    static const QRegularExpression p(QStringLiteral("~~([^\\n]{0,8000}?)~~"));
    return p;
}

} // namespace

QList<TextRun> prepareTextRuns(const QString& text, const QString& serverId) {
    QList<TextRun> out;
    const Stage strike = [](const QString& part, QList<TextRun>& o) {
        splitBy(
            part, strikePattern(),
            [](const QRegularExpressionMatch& m, QList<TextRun>& r) {
                r.append({TextRun::Kind::strike, m.captured(0).remove(QStringLiteral("~~")), {}});
            },
            words, o);
    };
    const Stage italic = [&strike](const QString& part, QList<TextRun>& o) {
        splitBy(
            part, italicPattern(),
            [](const QRegularExpressionMatch& m, QList<TextRun>& r) {
                r.append({TextRun::Kind::italic, m.captured(0).remove(QStringLiteral("__")), {}});
            },
            strike, o);
    };
    const Stage bold = [&italic](const QString& part, QList<TextRun>& o) {
        splitBy(
            part, boldPattern(),
            [](const QRegularExpressionMatch& m, QList<TextRun>& r) {
                r.append({TextRun::Kind::bold, m.captured(0).remove(QStringLiteral("**")), {}});
            },
            italic, o);
    };
    if (serverId.isEmpty()) {
        bold(text, out);
        return out;
    }
    const Stage mono = [&bold](const QString& part, QList<TextRun>& o) {
        splitBy(
            part, monoPattern(),
            [](const QRegularExpressionMatch& m, QList<TextRun>& r) {
                const QString shown = m.captured(1).toUpper();
                r.append({TextRun::Kind::mono, shown, shown});
            },
            bold, o);
    };
    const Stage links = [&mono](const QString& part, QList<TextRun>& o) {
        splitBy(
            part, linkPattern(),
            [](const QRegularExpressionMatch& m, QList<TextRun>& r) {
                r.append({TextRun::Kind::link, m.captured(1), m.captured(2)});
            },
            mono, o);
    };
    // The server id is matched literally and the user part only from the characters a Matrix
    // login may hold, so an "@" earlier in the line (an e-mail address) cannot swallow the text
    // up to a later mention.
    const QRegularExpression mentions(QStringLiteral("@([A-Za-z0-9._=/+\\-]{1,255}:)") +
                                      QRegularExpression::escape(serverId) +
                                      QStringLiteral(R"(\(([^()\n]{1,255})\))"));
    splitBy(
        text, mentions,
        [](const QRegularExpressionMatch& m, QList<TextRun>& r) {
            r.append({TextRun::Kind::mention, QLatin1Char('@') + m.captured(2), m.captured(1)});
        },
        links, out);
    return out;
}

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
