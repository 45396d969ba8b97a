#include "message_text_runs.h"

#include "message_paint.h"
#include "zanth_common/ui/primitives/text_box.h"
#include "zanth_common/ui/primitives/text_style.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_messenger/models/timeline.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>

namespace zanth::messenger {

namespace {

// A text this short is shaped whole at each width, so its width is exact; a longer one shapes
// only what it has to.
constexpr qsizetype kShapedWhole = 4000;
// What one layout shapes at most: about seven screens of text, laid out in a few tens of
// milliseconds. A text that needs more is cut there with an ellipsis line, so a message of
// hundreds of kilobytes never holds the window for seconds.
constexpr int kShapingBudget = 12000;
const QChar kEllipsis(0x2026);

const QChar kLineSeparator(QChar::LineSeparator);
const QChar kIsolate(0x2068); // FIRST STRONG ISOLATE
const QChar kPopIsolate(0x2069);

bool isBidiControl(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// Characters a short line is proven to fit by: the sum of each one's widest advance over the
// weights and slants a run can take is at least what the line takes.
constexpr int kMeasuredCount = 95 + 1 + 96;

int measuredIndex(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0x20 && u <= 0x7E)
        return u - 0x20;
    if (u == 0xA0)
        return 95;
    if (u >= 0x400 && u <= 0x45F)
        return 96 + (u - 0x400);
    return -1;
}

using MeasuredAdvances = std::array<double, kMeasuredCount>;

// The weights and slants a run can take; each kind of run draws in one of them.
struct FontVariant {
    int weight = 400;
    bool italic = false;
};
constexpr std::array<FontVariant, 6> kAllVariants{
    {{300, false}, {400, false}, {500, false}, {600, false}, {700, false}, {400, true}}};

// The variants a text's runs draw in, one bit each in kAllVariants' order.
unsigned variantsOf(const QList<TextRun>& runs) {
    unsigned used = 1u << 1;
    for (const TextRun& run : runs) {
        switch (run.kind) {
        case TextRun::Kind::mono: used |= 1u << 0; break;
        case TextRun::Kind::link: used |= 1u << 2; break;
        case TextRun::Kind::mention: used |= 1u << 3; break;
        case TextRun::Kind::bold: used |= 1u << 4; break;
        case TextRun::Kind::italic: used |= 1u << 5; break;
        default: break;
        }
    }
    return used;
}

QFont variantOf(const QFont& base, std::size_t index) {
    QFont f = base;
    f.setWeight(QFont::Weight(kAllVariants[index].weight));
    f.setItalic(kAllVariants[index].italic);
    return f;
}

// Each variant is measured once, and only when a text drawn in it asks: loading a font the
// session has not drawn in yet costs milliseconds each, so a short message, which needs no
// bound, loads none, and a long one only those its runs use.
const MeasuredAdvances& advancesOf(const QFont& base, std::size_t index) {
    static QHash<QString, std::shared_ptr<MeasuredAdvances>> known;
    const QString key = base.key() + QLatin1Char('/') + QString::number(index);
    if (const auto it = known.constFind(key); it != known.constEnd())
        return **it;
    auto advances = std::make_shared<MeasuredAdvances>();
    advances->fill(0);
    const QFontMetricsF fm(variantOf(base, index));
    for (char16_t u = 0x20; u <= 0x45F; ++u) {
        const int at = measuredIndex(QChar(u));
        if (at >= 0)
            (*advances)[std::size_t(at)] = fm.horizontalAdvance(QChar(u));
    }
    known.insert(key, advances);
    return *advances;
}

MeasuredAdvances widestAdvances(const QFont& base, unsigned variants) {
    MeasuredAdvances widest;
    widest.fill(0);
    for (std::size_t v = 0; v < kAllVariants.size(); ++v) {
        if (!(variants & (1u << v)))
            continue;
        const MeasuredAdvances& own = advancesOf(base, v);
        for (std::size_t i = 0; i < widest.size(); ++i)
            widest[i] = std::max(widest[i], own[i]);
    }
    return widest;
}

// How far a glyph may reach past its advance, over the weights and slants the text's runs take:
// the line breaker counts that reach, so a line fits a width only with it.
double widestOverhang(const QFont& base, unsigned variants) {
    static QHash<QString, double> known;
    double widest = 0;
    for (std::size_t v = 0; v < kAllVariants.size(); ++v) {
        if (!(variants & (1u << v)))
            continue;
        const QString key = base.key() + QLatin1Char('/') + QString::number(v);
        auto it = known.constFind(key);
        if (it == known.constEnd())
            it = known.insert(key, -QFontMetricsF(variantOf(base, v)).minRightBearing());
        widest = std::max(widest, *it);
    }
    return widest;
}

} // namespace

QString isolatedText(const QString& text) {
    if (std::none_of(text.cbegin(), text.cend(), isBidiControl))
        return text;
    // A closing mark with no opening one inside would end the isolate early: it is dropped.
    QString out;
    out.reserve(text.size() + 2);
    out += kIsolate;
    int open = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x2066 && u <= 0x2068) {
            ++open;
        } else if (u == 0x2069) {
            if (open == 0)
                continue;
            --open;
        }
        out += c;
    }
    out += kPopIsolate;
    return out;
}

struct MessageTextLayout::Paragraph {
    int start = 0;
    int length = 0;
    // The sum of its characters' widest advances; none when it holds a character not measured,
    // so that only shaping tells its width.
    std::optional<double> bound;
    int firstLine = 0;
    int lines = 1;
    double natural = 0;
    // Its width once shaped on one line: the same at any width it fits.
    std::optional<double> oneLineWidth;
    // What of it is shaped: all of it, or what one layout may shape of an enormous paragraph.
    int shapedLength = 0;
    std::unique_ptr<QTextLayout> layout;
    int laidWidth = -1;
};

MessageTextLayout::MessageTextLayout(QList<TextRun> runs, const TextRunsStyle& style, const QString& trailingSpacer)
    : m_runs(std::move(runs)) {
    const MessageTextStyle content = messageContentStyle(style.scale);
    TextStyle base;
    base.family = ZanthTheme::light().app().fontFamily;
    base.sizePx = content.size;
    base.weight = 400;
    m_lineHeight = std::round(content.size * content.height);
    m_plain = onBubble(style.colour.value_or(messageTextColour(style.dark)), style.mine, style.dark);
    m_font = base.font();

    // The runs as they are drawn: a line break is the separator QTextLayout breaks at ("\r\n"
    // one break), a run with bidi controls is isolated so it cannot reorder the line around it,
    // and emoji clusters go to the emoji font as one glyph.
    for (qsizetype i = 0; i < m_runs.size(); ++i) {
        QString& text = m_runs[i].text;
        if (text == QLatin1String("\r")) {
            const bool pair = i + 1 < m_runs.size() && m_runs.at(i + 1).text == QLatin1String("\n");
            text = pair ? QString() : QString(kLineSeparator);
            continue;
        }
        if (text.size() == 1 && (text.front() == QLatin1Char('\n') || text.front() == QChar::ParagraphSeparator)) {
            text = QString(kLineSeparator);
            continue;
        }
        text.replace(QLatin1Char('\n'), kLineSeparator);
        text.replace(QChar::ParagraphSeparator, kLineSeparator);
        text = isolatedText(text);
    }

    qsizetype total = trailingSpacer.size();
    for (const TextRun& run : m_runs)
        total += run.text.size();
    m_text.reserve(total);
    m_starts.reserve(m_runs.size());
    const QTextCharFormat none;
    const auto addFormat = [this, &none](int start, int length, const QTextCharFormat& f) {
        if (length <= 0 || f == none)
            return;
        // Neighbouring runs of one kind share a range, so a long text of many words keeps few.
        if (!m_formats.isEmpty() && m_formats.last().start + m_formats.last().length == start &&
            m_formats.last().format == f) {
            m_formats.last().length += length;
        } else {
            m_formats.append({start, length, f});
        }
    };
    // One format of each kind, shared by its runs: neighbours then compare by their shared data.
    std::array<QTextCharFormat, 7> kinds;
    kinds[std::size_t(TextRun::Kind::mention)].setForeground(onBubble(mentionColour(style.dark), style.mine, style.dark));
    kinds[std::size_t(TextRun::Kind::mention)].setFontWeight(600);
    kinds[std::size_t(TextRun::Kind::link)].setForeground(onBubble(accentText(style.dark), style.mine, style.dark));
    kinds[std::size_t(TextRun::Kind::link)].setFontWeight(500);
    kinds[std::size_t(TextRun::Kind::mono)].setFontWeight(300);
    kinds[std::size_t(TextRun::Kind::bold)].setFontWeight(700);
    kinds[std::size_t(TextRun::Kind::italic)].setFontItalic(true);
    kinds[std::size_t(TextRun::Kind::strike)].setFontStrikeOut(true);
    for (TextRun& run : m_runs) {
        const int start = int(m_text.size());
        m_starts.append(start);
        const QTextCharFormat& f = kinds[std::size_t(run.kind)];
        const QList<QTextLayout::FormatRange> emoji = emojiClusterForm(run.text);
        m_text += run.text;
        int at = 0;
        for (const QTextLayout::FormatRange& e : emoji) {
            addFormat(start + at, e.start - at, f);
            QTextCharFormat ef = f;
            ef.setFontFamilies(e.format.fontFamilies().toStringList());
            addFormat(start + e.start, e.length, ef);
            at = e.start + e.length;
        }
        addFormat(start + at, int(run.text.size()) - at, f);
    }
    m_text += trailingSpacer;

    m_variants = variantsOf(m_runs);
    // Only a long text's paragraphs are bounded without shaping.
    const MeasuredAdvances advances = m_text.size() > kShapedWhole ? widestAdvances(m_font, m_variants) : MeasuredAdvances{};
    int from = 0;
    for (;;) {
        const qsizetype brk = m_text.indexOf(kLineSeparator, from);
        auto paragraph = std::make_unique<Paragraph>();
        paragraph->start = from;
        paragraph->length = int((brk < 0 ? m_text.size() : brk) - from);
        if (m_text.size() > kShapedWhole) {
            double sum = 0;
            bool measured = true;
            for (const QChar c : QStringView(m_text).mid(from, paragraph->length)) {
                const int at = measuredIndex(c);
                if (at < 0) {
                    measured = false;
                    break;
                }
                sum += advances[std::size_t(at)];
            }
            if (measured)
                paragraph->bound = sum * 1.01 + 1;
        }
        m_paragraphs.push_back(std::move(paragraph));
        if (brk < 0)
            break;
        from = int(brk) + 1;
    }
}

MessageTextLayout::~MessageTextLayout() = default;

MessageTextLayout::Paragraph& MessageTextLayout::shaped(int index) const {
    Paragraph& p = *m_paragraphs.at(std::size_t(index));
    if (p.length == 0 || p.laidWidth == m_width)
        return p;
    if (!p.layout) {
        // A paragraph longer than a whole layout may shape is cut at a grapheme boundary.
        int length = p.length;
        if (length > kShapingBudget) {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, QStringView(m_text).mid(p.start, length + 1).toString());
            finder.setPosition(kShapingBudget);
            if (!finder.isAtBoundary())
                finder.toPreviousBoundary();
            length = int(std::max<qsizetype>(1, finder.position()));
        }
        p.shapedLength = length;
        p.layout = std::make_unique<QTextLayout>(m_text.mid(p.start, length), m_font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setUseDesignMetrics(true);
        p.layout->setTextOption(option);
        QList<QTextLayout::FormatRange> own;
        const int end = p.start + length;
        auto it = std::lower_bound(m_formats.cbegin(), m_formats.cend(), p.start,
                                   [](const QTextLayout::FormatRange& r, int at) { return r.start + r.length <= at; });
        for (; it != m_formats.cend() && it->start < end; ++it) {
            const int s = std::max(it->start, p.start);
            const int e = std::min(it->start + it->length, end);
            if (e > s)
                own.append({s - p.start, e - s, it->format});
        }
        p.layout->setFormats(own);
        p.layout->setCacheEnabled(true);
    }
    p.laidWidth = m_width;
    p.layout->beginLayout();
    double y = p.firstLine * m_lineHeight;
    double widest = 0;
    int lines = 0;
    for (;;) {
        QTextLine line = p.layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(m_width);
        // Every line takes the style's fixed height, the glyphs centred in it.
        line.setPosition(QPointF(0, y + (m_lineHeight - line.height()) / 2));
        widest = std::max(widest, line.naturalTextWidth());
        y += m_lineHeight;
        ++lines;
    }
    p.layout->endLayout();
    p.lines = std::max(1, lines);
    p.natural = widest;
    if (lines == 1)
        p.oneLineWidth = widest;
    return p;
}

void MessageTextLayout::layout(int width) {
    width = std::max(1, width);
    // A long text laid out at its own width, or anywhere up to the width it was laid out at,
    // breaks where it did: every line fitted, and what went on to the next line did not fit
    // the wider width either. Only the shaping costs, and a bubble asks at both widths.
    if (width == m_width || (m_width > 0 && width < m_width && width >= m_sameFrom))
        return;
    m_width = width;
    const bool whole = m_text.size() <= kShapedWhole;
    int line = 0;
    double widest = 0;
    int shapedChars = 0;
    m_shown = int(m_paragraphs.size());
    m_cut = false;
    for (std::size_t i = 0; i < m_paragraphs.size(); ++i) {
        Paragraph& p = *m_paragraphs[i];
        // Lines shaped before sit at the old width and the old tops.
        p.laidWidth = -1;
        const bool surelyOneLine = !whole && p.bound && *p.bound <= width && i + 1 < m_paragraphs.size();
        if (!whole && p.length > 0 && !surelyOneLine && i > 0 && shapedChars + p.length > kShapingBudget) {
            m_shown = int(i);
            m_cut = true;
            break;
        }
        p.firstLine = line;
        if (p.length == 0) {
            p.lines = 1;
            p.natural = 0;
        } else if (surelyOneLine) {
            // Counted as one line, shaped only when drawn. The last paragraph is always shaped,
            // for the time line laid over its end.
            p.lines = 1;
            p.natural = p.oneLineWidth.value_or(*p.bound);
        } else {
            shaped(int(i));
            shapedChars += p.length;
        }
        widest = std::max(widest, std::min(double(width), p.natural));
        line += p.lines;
        if (p.shapedLength < p.length && p.layout) {
            m_shown = int(i) + 1;
            m_cut = true;
            break;
        }
    }
    if (m_cut) {
        if (!m_ellipsis) {
            m_ellipsis = std::make_unique<QTextLayout>(QString(kEllipsis), m_font);
            m_ellipsis->setCacheEnabled(true);
        }
        m_ellipsis->beginLayout();
        QTextLine dots = m_ellipsis->createLine();
        dots.setLineWidth(width);
        dots.setPosition(QPointF(0, line * m_lineHeight + (m_lineHeight - dots.height()) / 2));
        m_ellipsis->endLayout();
        ++line;
        // Past every line shown, so that a line's paragraph is still found by its first line.
        for (std::size_t i = std::size_t(m_shown); i < m_paragraphs.size(); ++i)
            m_paragraphs[i]->firstLine = line;
    }
    m_lineCount = line;
    if (whole) {
        m_size = QSizeF(std::ceil(widest), std::max(m_lineHeight, line * m_lineHeight));
        m_sameFrom = width;
    } else {
        // With the glyphs' reach past the widest line, so the text's own width breaks as this one.
        const double own = std::min(double(width), std::ceil(widest + widestOverhang(m_font, m_variants) + 1));
        m_size = QSizeF(own, std::max(m_lineHeight, line * m_lineHeight));
        m_sameFrom = int(own);
    }
}

bool MessageTextLayout::isCut() const {
    return m_width >= 0 && m_cut;
}

int MessageTextLayout::shapedParagraphs() const {
    return int(std::count_if(m_paragraphs.cbegin(), m_paragraphs.cend(),
                             [](const std::unique_ptr<Paragraph>& p) { return p->layout != nullptr; }));
}

int MessageTextLayout::paragraphOfLine(int line) const {
    const auto after = std::upper_bound(m_paragraphs.cbegin(), m_paragraphs.cend(), line,
                                        [](int l, const std::unique_ptr<Paragraph>& p) { return l < p->firstLine; });
    return std::max(0, int(after - m_paragraphs.cbegin()) - 1);
}

int MessageTextLayout::paragraphAt(int offset) const {
    const auto after = std::upper_bound(m_paragraphs.cbegin(), m_paragraphs.cend(), offset,
                                        [](int at, const std::unique_ptr<Paragraph>& p) { return at < p->start; });
    return std::max(0, int(after - m_paragraphs.cbegin()) - 1);
}

QRectF MessageTextLayout::lastLineRect() const {
    if (m_width < 0 || m_paragraphs.empty())
        return QRectF(0, 0, 0, m_lineHeight);
    if (isCut())
        return QRectF(0, (m_lineCount - 1) * m_lineHeight, m_ellipsis->lineAt(0).naturalTextWidth(), m_lineHeight);
    const Paragraph& p = shaped(int(m_paragraphs.size()) - 1);
    const double w = p.layout && p.layout->lineCount() > 0
                         ? p.layout->lineAt(p.layout->lineCount() - 1).naturalTextWidth()
                         : 0;
    return QRectF(0, std::max(0, m_lineCount - 1) * m_lineHeight, w, m_lineHeight);
}

int MessageTextLayout::runAt(const QPointF& point) const {
    if (m_width < 0 || point.y() < 0)
        return -1;
    const int index = int(point.y() / m_lineHeight);
    if (index >= m_lineCount || (isCut() && index == m_lineCount - 1))
        return -1;
    const Paragraph& p = shaped(paragraphOfLine(index));
    const int local = index - p.firstLine;
    if (!p.layout || local >= p.layout->lineCount())
        return -1;
    const QTextLine line = p.layout->lineAt(local);
    if (point.x() < 0 || point.x() > line.naturalTextWidth())
        return -1;
    // The character whose box holds the point, not the nearest caret position.
    int position = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
    position = std::clamp(position, line.textStart(), line.textStart() + std::max(0, line.textLength() - 1));
    position += p.start;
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
    const int paragraph = paragraphAt(start);
    if (paragraph >= m_shown)
        return {};
    const Paragraph& p = shaped(paragraph);
    if (!p.layout)
        return {};
    // The first line that ends past the run's start: found by halves, as the marks of a long
    // text's links ask for each of them.
    int i = 0;
    for (int count = p.layout->lineCount(); count > 0;) {
        const int half = count / 2;
        const QTextLine probe = p.layout->lineAt(i + half);
        if (start >= p.start + probe.textStart() + probe.textLength()) {
            i += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    for (; i < p.layout->lineCount(); ++i) {
        const QTextLine line = p.layout->lineAt(i);
        const int lineStart = p.start + line.textStart();
        const int lineEnd = lineStart + line.textLength();
        if (start >= lineEnd)
            continue;
        const double from = line.cursorToX(std::max(start, lineStart) - p.start);
        const double to = line.cursorToX(std::min(end, lineEnd) - p.start);
        return QRectF(std::min(from, to), (p.firstLine + i) * m_lineHeight, std::abs(to - from), m_lineHeight);
    }
    return {};
}

void MessageTextLayout::draw(QPainter& painter, const QPointF& origin, const QRectF& visible) const {
    if (m_width < 0 || m_paragraphs.empty())
        return;
    painter.save();
    painter.setPen(m_plain);
    int first = 0;
    int last = m_lineCount - 1;
    if (!visible.isEmpty()) {
        first = std::clamp(int(std::floor(visible.top() / m_lineHeight)), 0, std::max(0, m_lineCount - 1));
        last = std::clamp(int(std::floor(visible.bottom() / m_lineHeight)), 0, std::max(0, m_lineCount - 1));
    }
    const int to = std::min(paragraphOfLine(last), m_shown - 1);
    for (int i = paragraphOfLine(first); i <= to; ++i) {
        const Paragraph& p = shaped(i);
        if (p.layout)
            p.layout->draw(&painter, origin, {}, visible);
    }
    if (isCut() && last == m_lineCount - 1)
        m_ellipsis->draw(&painter, origin);
    painter.restore();
}

} // namespace zanth::messenger
