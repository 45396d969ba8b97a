#include "text_box.h"
#include "text_wrap.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zanth {

namespace {

const QChar textBoxEllipsis(0x2026);

constexpr qsizetype textBoxLongest = 32768;

// A line too wide for any layout: stands in for "no width limit".
constexpr double textBoxNoWrapWidth = 1.0e7;

QString textBoxPrepared(const QString& text, bool upperCase) {
    QString prepared = upperCase ? text.toUpper() : text;
    // QTextLayout breaks lines at the Unicode line separator only.
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
    prepared.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
    prepared.remove(QLatin1Char('\r'));
    return prepared;
}

// Code points shown as emoji by default, or as the start of an emoji sequence.
bool textBoxEmojiBase(char32_t c) {
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x1F1E6 && c <= 0x1F1FF) || (c >= 0x2600 && c <= 0x27BF) ||
           (c >= 0x2B00 && c <= 0x2BFF) || (c >= 0x2300 && c <= 0x23FF) || c == 0x3030 || c == 0x303D ||
           c == 0x3297 || c == 0x3299;
}

} // namespace

// The emoji's clusters, as runs in the emoji family: a flag, a ZWJ sequence or a keycap stays
// one cluster, so one glyph of that font. The emoji presentation selector (U+FE0F) is dropped
// inside them: the emoji font asked for already gives that presentation, and the selector, which
// that font does not map, would send part of the sequence to another font and split the glyph.
QList<QTextLayout::FormatRange> emojiClusterForm(QString& text) {
    QList<QTextLayout::FormatRange> runs;
    bool candidate = false;
    for (const QChar ch : text) {
        if (ch.isSurrogate() || (ch.unicode() >= 0x2300 && ch.unicode() <= 0x3299) ||
            ch.unicode() == 0xFE0F || ch.unicode() == 0x20E3) {
            candidate = true;
            break;
        }
    }
    if (!candidate)
        return runs;
    QTextCharFormat emoji;
    emoji.setFontFamilies(QStringList{emojiFontFamily()});
    QString shown;
    shown.reserve(text.size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; start = end, end = finder.toNextBoundary()) {
        const QStringView cluster = QStringView(text).mid(start, end - start);
        const char32_t first = cluster.size() > 1 && cluster.at(0).isHighSurrogate()
                                   ? QChar::surrogateToUcs4(cluster.at(0), cluster.at(1))
                                   : cluster.at(0).unicode();
        const bool selector = cluster.contains(QChar(0xFE0F)) || cluster.contains(QChar(0x20E3));
        if (!textBoxEmojiBase(first) && !selector) {
            shown += cluster;
            continue;
        }
        const qsizetype at = shown.size();
        for (const QChar ch : cluster) {
            if (ch.unicode() != 0xFE0F)
                shown += ch;
        }
        const int length = int(shown.size() - at);
        if (length == 0)
            continue;
        if (!runs.isEmpty() && runs.back().start + runs.back().length == at) {
            runs.back().length += length;
            continue;
        }
        QTextLayout::FormatRange run;
        run.start = int(at);
        run.length = length;
        run.format = emoji;
        runs << run;
    }
    text = shown;
    return runs;
}

struct TextBox::Layout {
    double width = -1;
    QTextLayout body;
    // The last line when it was cut: its own one-line layout ending in the ellipsis.
    std::unique_ptr<QTextLayout> cut;
    // The lines shown (of body, the last replaced by `cut` when set) and their tops.
    int lineCount = 0;
    std::vector<double> tops;
    double height = 0;
    double naturalWidth = 0;
    double firstBaseline = 0;
    bool truncated = false;
};

TextBox::TextBox() = default;
TextBox::~TextBox() = default;

TextBox::TextBox(const TextBox& other)
    : m_text(other.m_text), m_style(other.m_style), m_maxLines(other.m_maxLines),
      m_alignment(other.m_alignment), m_upperCase(other.m_upperCase), m_softWrap(other.m_softWrap),
      m_ellipsis(other.m_ellipsis) {}

TextBox& TextBox::operator=(const TextBox& other) {
    if (this != &other) {
        m_text = other.m_text;
        m_style = other.m_style;
        m_maxLines = other.m_maxLines;
        m_alignment = other.m_alignment;
        m_upperCase = other.m_upperCase;
        m_softWrap = other.m_softWrap;
        m_ellipsis = other.m_ellipsis;
        invalidate();
    }
    return *this;
}

void TextBox::invalidate() {
    m_layouts.clear();
}

void TextBox::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    invalidate();
}

void TextBox::setStyle(const TextStyle& style) {
    if (style == m_style)
        return;
    m_style = style;
    invalidate();
}

void TextBox::setMaxLines(int lines) {
    lines = std::max(0, lines);
    if (lines == m_maxLines)
        return;
    m_maxLines = lines;
    invalidate();
}

void TextBox::setAlignment(Qt::Alignment alignment) {
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    invalidate();
}

void TextBox::setUpperCase(bool on) {
    if (on == m_upperCase)
        return;
    m_upperCase = on;
    invalidate();
}

void TextBox::setSoftWrap(bool on) {
    if (on == m_softWrap)
        return;
    m_softWrap = on;
    invalidate();
}

void TextBox::setEllipsis(bool on) {
    if (on == m_ellipsis)
        return;
    m_ellipsis = on;
    invalidate();
}

const TextBox::Layout& TextBox::layoutFor(double width) const {
    const double lineWidth = std::isfinite(width) ? std::max(0.0, width) : textBoxNoWrapWidth;
    for (std::size_t i = 0; i < m_layouts.size(); ++i) {
        if (m_layouts[i]->width == lineWidth) {
            std::rotate(m_layouts.begin(), m_layouts.begin() + std::ptrdiff_t(i),
                        m_layouts.begin() + std::ptrdiff_t(i) + 1);
            return *m_layouts.front();
        }
    }

    auto layout = std::make_unique<Layout>();
    layout->width = lineWidth;
    // Past this length no one reads on in a label, a tile or a dialog, and laying it all out
    // would freeze the window: the rest is left out behind the ellipsis. Only a little more than
    // what is kept is prepared and searched for a grapheme boundary: over a megabyte of text
    // those steps alone would take a fifth of a second.
    constexpr qsizetype kBoundaryRoom = 64;
    const bool cutRaw = m_text.size() > textBoxLongest + kBoundaryRoom;
    QString text = textBoxPrepared(cutRaw ? m_text.left(textBoxLongest + kBoundaryRoom) : m_text, m_upperCase);
    const bool overlong = cutRaw || text.size() > textBoxLongest;
    if (overlong) {
        if (text.size() > textBoxLongest) {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
            finder.setPosition(textBoxLongest);
            if (!finder.isAtBoundary())
                finder.toPreviousBoundary();
            text = text.left(std::max<qsizetype>(1, finder.position()));
        }
        text += textBoxEllipsis;
    }
    const QFont font = m_style.font();
    const QFontMetricsF metrics(font);
    const double ascent = metrics.ascent();
    const double descent = metrics.descent();
    // A line-height factor scales the font's ascent and descent alike, so the baseline keeps
    // its share of the taller line.
    const double boxHeight =
        m_style.lineHeight > 0 ? m_style.sizePx * m_style.lineHeight : ascent + descent + metrics.leading();
    const double scaledBaseline =
        m_style.lineHeight > 0 && ascent + descent > 0 ? ascent * boxHeight / (ascent + descent) : ascent;
    // A line lower than the font's own (a factor of 1.0) would cut what reaches the font's ascent
    // or descent, the breve of a capital Й or the dots of Ё: the box grows by that much above the
    // first line and below the last, and the lines keep their spacing.
    // Less than half a pixel cuts nothing that shows.
    auto overflow = [](double by) { return by < 0.5 ? 0.0 : std::ceil(by); };
    const double overTop = overflow(ascent - scaledBaseline);
    const double overBottom = overflow(descent - (boxHeight - scaledBaseline));
    const double baseline = scaledBaseline + overTop;

    QTextOption option(m_alignment);
    option.setWrapMode(m_softWrap ? softWrapModeFor(text) : QTextOption::ManualWrap);
    option.setUseDesignMetrics(true);
    const QList<QTextLayout::FormatRange> emojiRuns = emojiClusterForm(text);
    layout->body.setText(text);
    layout->body.setFont(font);
    if (!emojiRuns.isEmpty())
        layout->body.setFormats(emojiRuns);
    layout->body.setTextOption(option);
    layout->body.setCacheEnabled(true);

    const int limit = m_maxLines > 0 ? m_maxLines : std::numeric_limits<int>::max();
    double y = 0;
    layout->body.beginLayout();
    while (layout->lineCount < limit) {
        QTextLine line = layout->body.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y + baseline - line.ascent()));
        layout->tops.push_back(y);
        layout->naturalWidth = std::max(layout->naturalWidth, line.naturalTextWidth());
        ++layout->lineCount;
        y += boxHeight;
    }
    layout->body.endLayout();
    layout->height = layout->lineCount > 0 ? y + overTop + overBottom : 0;
    layout->firstBaseline = layout->lineCount > 0 ? baseline : 0;

    if (layout->lineCount > 0) {
        const QTextLine last = layout->body.lineAt(layout->lineCount - 1);
        const int end = last.textStart() + last.textLength();
        // Without soft wrap a paragraph stays on its line and is cut where it overflows.
        const bool overflows =
            !m_softWrap && std::isfinite(width) && last.naturalTextWidth() > lineWidth + 0.01;
        const bool cutHere = end < text.size() || overflows;
        layout->truncated = cutHere || overlong;
        if (cutHere && m_ellipsis) {
            // The rest of the paragraph from the last line's start, cut at a grapheme boundary so
            // that the ellipsis fits: a joined emoji or a letter with its marks stays whole.
            const int start = last.textStart();
            int paragraphEnd = text.indexOf(QChar::LineSeparator, start);
            if (paragraphEnd < 0)
                paragraphEnd = text.size();
            // Nothing beyond twice the line's own text can fit on it.
            const int scanEnd = std::min<qsizetype>(paragraphEnd, start + 2 * last.textLength() + 16);
            const QString candidate = text.mid(start, scanEnd - start);
            std::vector<int> boundaries;
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, candidate);
            for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
                boundaries.push_back(static_cast<int>(at));
            const double available = std::isfinite(width) ? lineWidth : textBoxNoWrapWidth;
            auto fits = [&](int length) {
                return metrics.horizontalAdvance(candidate.left(length) + textBoxEllipsis) <= available;
            };
            int lo = 0, hi = static_cast<int>(boundaries.size()); // boundaries[0..lo) fit
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                if (fits(boundaries[mid - 1]))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            QString shown = lo > 0 ? candidate.left(boundaries[lo - 1]) : QString();
            while (!shown.isEmpty() && shown.back().isSpace())
                shown.chop(1);
            shown += textBoxEllipsis;

            const auto cutRuns = emojiClusterForm(shown);
            layout->cut = std::make_unique<QTextLayout>(shown, font);
            if (!cutRuns.isEmpty())
                layout->cut->setFormats(cutRuns);
            QTextOption cutOption(m_alignment);
            cutOption.setWrapMode(QTextOption::NoWrap);
            cutOption.setUseDesignMetrics(true);
            layout->cut->setTextOption(cutOption);
            layout->cut->beginLayout();
            QTextLine cutLine = layout->cut->createLine();
            cutLine.setLineWidth(lineWidth);
            cutLine.setPosition(QPointF(0, layout->tops.back() + baseline - cutLine.ascent()));
            layout->cut->endLayout();
            layout->naturalWidth = 0;
            for (int i = 0; i + 1 < layout->lineCount; ++i)
                layout->naturalWidth =
                    std::max(layout->naturalWidth, layout->body.lineAt(i).naturalTextWidth());
            layout->naturalWidth = std::max(layout->naturalWidth, cutLine.naturalTextWidth());
        }
    }
    if (m_layouts.size() == kKeptWidths)
        m_layouts.pop_back();
    m_layouts.insert(m_layouts.begin(), std::move(layout));
    return *m_layouts.front();
}

QSizeF TextBox::sizeForWidth(double width) const {
    const Layout& layout = layoutFor(width);
    double w = std::ceil(layout.naturalWidth);
    if (std::isfinite(width))
        w = std::min(w, width);
    return QSizeF(w, std::ceil(layout.height));
}

int TextBox::lineCount(double width) const {
    return layoutFor(width).lineCount;
}

bool TextBox::isTruncated(double width) const {
    return layoutFor(width).truncated;
}

double TextBox::firstBaseline(double width) const {
    return layoutFor(width).firstBaseline;
}

QString TextBox::shownText(double width) const {
    const Layout& layout = layoutFor(width);
    const QString text = layout.body.text();
    QStringList lines;
    for (int i = 0; i < layout.lineCount; ++i) {
        if (i + 1 == layout.lineCount && layout.cut) {
            lines << layout.cut->text();
            break;
        }
        const QTextLine line = layout.body.lineAt(i);
        QString part = text.mid(line.textStart(), line.textLength());
        if (part.endsWith(QChar::LineSeparator))
            part.chop(1);
        lines << part;
    }
    return lines.join(QLatin1Char('\n'));
}

void TextBox::paint(QPainter& painter, const QRectF& rect) const {
    if (m_text.isEmpty())
        return;
    const Layout& layout = layoutFor(rect.width());
    painter.save();
    painter.setPen(m_style.colour);
    const QPointF origin = rect.topLeft();
    for (int i = 0; i < layout.lineCount; ++i) {
        if (i + 1 == layout.lineCount && layout.cut) {
            layout.cut->lineAt(0).draw(&painter, origin);
            break;
        }
        layout.body.lineAt(i).draw(&painter, origin);
    }
    painter.restore();
}

} // namespace zanth
