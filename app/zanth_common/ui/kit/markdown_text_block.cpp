/*
 * Shows Markdown through a QTextDocument and lets its links be used by mouse and keyboard. The
 * constructor imports the text, styles it with applySheet() and then gathers the links; setSheet()
 * repeats only the styling. Sizing, resizing and painting all lay the document out through
 * fitDocumentTo(), and hit tests and link rectangles read that layout. linkAt() reports a link
 * without a target as an empty string and the absence of a link as a null one.
 */
#include "markdown_text_block.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace zanth {

namespace {

// Loads nothing: content may name local files or other hosts, and neither is ever read.
class MarkdownSealedDocument final : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// Lays a style over a format but keeps what the import marked on it: fixed pitch in either case,
// bold and italic only with keepEmphasis. The three marks are read first because setFont() may
// overwrite them.
void applyMarkdownStyle(QTextCharFormat& format, const TextStyle& style, bool keepEmphasis) {
    const bool bold = format.fontWeight() >= QFont::DemiBold;
    const bool italic = format.fontItalic();
    const bool fixed = format.fontFixedPitch();
    format.setFontFamilies({style.family});
    QFont font = style.font();
    format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    // Set again because the font just applied may carry its own family list.
    format.setFontFamilies({style.family});
    format.setForeground(style.colour);
    if (keepEmphasis) {
        // Bold is a lower bound: a bold run in a style of weight 400 becomes 700, while one in a
        // style of 800 stays at 800.
        if (bold)
            format.setFontWeight(std::max(QFont::Bold, QFont::Weight(style.weight)));
        if (italic)
            format.setFontItalic(true);
    }
    // applySheet() recognises inline code by this property, so losing it would make a later
    // restyle treat the run as ordinary text.
    if (fixed)
        format.setFontFixedPitch(true);
}

} // namespace

MarkdownTextBlock::MarkdownTextBlock(const QString& markdown, const MarkdownStyleSheet& sheet,
                                     QWidget* parent)
    : QWidget(parent), m_document(std::make_unique<MarkdownSealedDocument>()) {
    // Without tracking, moves arrive only while a button is held, and the hand cursor would not
    // appear on hover.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_document->setDocumentMargin(0);
    // Nothing here is ever undone, and the stack would otherwise record the styling steps.
    m_document->setUndoRedoEnabled(false);
    // Imported inside an edit block, for the same reason as the styling below.
    QTextCursor importing(m_document.get());
    importing.beginEditBlock();
    m_document->setMarkdown(markdown,
                            QTextDocument::MarkdownFeatures::fromInt(QTextDocument::MarkdownDialectGitHub |
                                                                     QTextDocument::MarkdownNoHTML));
    importing.endEditBlock();
    applySheet(sheet);
    collectLinks();
    // The links are gathered once, so the policy is settled here: a block without links is no tab
    // stop.
    setFocusPolicy(m_links.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
}

// Styling changes formats but not text, so the positions in m_links stay valid and are not
// gathered again. The height may change, which is why the parent layout is told as well.
void MarkdownTextBlock::setSheet(const MarkdownStyleSheet& sheet) {
    applySheet(sheet);
    updateGeometry();
    update();
}

void MarkdownTextBlock::collectLinks() {
    m_links.clear();
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor())
                continue;
            const QString target = format.anchorHref();
            // The document splits text wherever the format changes, so a link with a bold word
            // arrives in pieces. Pieces that touch and share a target are joined into one stop for
            // Tab: 4 characters at position 10 and 4 at 14 become one span at 10 with length 8.
            if (!m_links.isEmpty() && m_links.last().target == target &&
                m_links.last().position + m_links.last().length == fragment.position() &&
                m_document->findBlock(m_links.last().position) == block) {
                m_links.last().length += fragment.length();
                m_links.last().text += fragment.text();
                continue;
            }
            m_links.append({fragment.position(), fragment.length(), target, fragment.text()});
        }
}

// Gives one rectangle in document coordinates that encloses the link's parts on all its lines, or
// an empty one when the block has no layout.
QRectF MarkdownTextBlock::spanRect(const LinkSpan& span) const {
    const QTextBlock block = m_document->findBlock(span.position);
    if (!block.isValid() || !block.layout())
        return {};
    const QPointF origin = m_document->documentLayout()->blockBoundingRect(block).topLeft();
    QRectF out;
    const int from = span.position - block.position();
    const int to = from + span.length;
    // A link wrapped over lines is outlined on each of them.
    for (int i = 0; i < block.layout()->lineCount(); ++i) {
        const QTextLine line = block.layout()->lineAt(i);
        // The link is cut to each line. With from 10, to 20 and lines of 15 characters, the first
        // line gives 10 to 15 and the second 15 to 20; a line the link misses ends up with start
        // >= end.
        const int start = std::max(from, line.textStart());
        const int end = std::min(to, line.textStart() + line.textLength());
        if (start >= end)
            continue;
        const double x = line.cursorToX(start);
        const double x2 = line.cursorToX(end);
        // In right-to-left text the end lies left of the start, hence the min and the abs.
        out |= QRectF(origin.x() + std::min(x, x2), origin.y() + line.y(), std::max(1.0, std::abs(x2 - x)),
                      line.height());
    }
    return out;
}

void MarkdownTextBlock::focusLink(int index) {
    m_focusedLink = index;
    if (index >= 0 && index < m_links.size()) {
        // A screen reader names the control by the link it stands on.
        setAccessibleName(m_links[index].text);
        if (QAccessible::isActive()) {
            QAccessibleEvent changed(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
        }
    }
    update();
}

// Tabbing in starts at the first link and tabbing backwards at the last, so the walk keeps its
// direction. Focus that returns for another reason, such as window activation, stays on the link
// it had.
void MarkdownTextBlock::focusInEvent(QFocusEvent* event) {
    if (!m_links.isEmpty()) {
        if (event->reason() == Qt::BacktabFocusReason)
            focusLink(int(m_links.size()) - 1);
        else if (event->reason() == Qt::TabFocusReason || m_focusedLink < 0)
            focusLink(0);
    }
    QWidget::focusInEvent(event);
}

// The ring is drawn only with focus, so it has to be repainted away; m_focusedLink is kept for the
// return.
void MarkdownTextBlock::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

// Tab walks the links before it leaves the block. With three links, Tab on index 1 moves to 2 and
// returns true, which keeps the focus here; on index 2 the step would be 3, so the base class
// moves on to another widget.
bool MarkdownTextBlock::focusNextPrevChild(bool next) {
    if (hasFocus() && m_focusedLink >= 0) {
        const int step = m_focusedLink + (next ? 1 : -1);
        if (step >= 0 && step < m_links.size()) {
            focusLink(step);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void MarkdownTextBlock::keyPressEvent(QKeyEvent* event) {
    const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (press && m_focusedLink >= 0 && m_focusedLink < m_links.size()) {
        // A null target is passed on as an empty string, the same value linkAt() gives for such a
        // link.
        if (onLinkTap)
            onLinkTap(m_links[m_focusedLink].target.isNull() ? QStringLiteral("") : m_links[m_focusedLink].target);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

MarkdownTextBlock::~MarkdownTextBlock() = default;

// Restyles each block and then its runs. The kind of block or run is read from properties the
// import left in the formats, such as heading level, quote level, code fence and anchor, so these
// must survive styling for setSheet() to work later.
void MarkdownTextBlock::applySheet(const MarkdownStyleSheet& sheet) {
    m_bullet = sheet.bullet;
    QTextCursor cursor(m_document.get());
    // One edit block: the cursor then skips laying the block out again after every move.
    cursor.beginEditBlock();
    QTextDocument& doc = *m_document;
    doc.setDefaultFont(sheet.paragraph.font());
    const QTextBlock last = doc.lastBlock();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = block.blockFormat();
        const int level = blockFormat.headingLevel();
        const bool quote = blockFormat.hasProperty(QTextFormat::BlockQuoteLevel) &&
                           blockFormat.intProperty(QTextFormat::BlockQuoteLevel) > 0;
        const bool code =
            blockFormat.hasProperty(QTextFormat::BlockCodeFence) || blockFormat.nonBreakableLines();
        TextStyle style = sheet.paragraph;
        // The first match wins: a heading inside a quote looks like a heading, and code inside a
        // quote looks like the quote.
        if (level >= 1 && level <= 6)
            style = sheet.headings[level - 1];
        else if (quote)
            style = sheet.blockquote;
        else if (code)
            style = sheet.code;

        // Only the gap below a block separates it; the last one ends flush.
        blockFormat.setTopMargin(0);
        blockFormat.setBottomMargin(block == last ? 0 : sheet.blockSpacing);
        // Proportional height is a percentage, so a factor of 1.5 becomes 150.
        if (style.lineHeight > 0)
            blockFormat.setLineHeight(style.lineHeight * 100, QTextBlockFormat::ProportionalHeight);
        if (quote)
            blockFormat.setAlignment(sheet.blockquoteAlignment);
        cursor.setPosition(block.position());
        // This replaces the whole format, so blockFormat began as a copy of the block's own;
        // otherwise heading level and quote level would be lost.
        cursor.setBlockFormat(blockFormat);

        // The block's own format colours its list bullet.
        QTextCharFormat blockChar = block.charFormat();
        applyMarkdownStyle(blockChar, style, false);
        if (block.textList())
            blockChar.setForeground(sheet.bullet);
        cursor.setBlockCharFormat(blockChar);

        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QTextCharFormat format = fragment.charFormat();
            const bool isLink = format.isAnchor() && !format.anchorHref().isNull();
            // In a code block the fixed pitch belongs to the whole block, so only runs outside one
            // count as inline code.
            const bool inlineCode = format.fontFixedPitch() && !code;
            TextStyle fragmentStyle = style;
            if (isLink) {
                fragmentStyle = sheet.link;
                // A link takes the size of the text around it: in a 24 px heading it is 24 px,
                // whatever size the sheet gives links.
                fragmentStyle.sizePx = style.sizePx;
            } else if (inlineCode) {
                fragmentStyle = sheet.code;
            }
            applyMarkdownStyle(format, fragmentStyle, true);
            if (isLink)
                format.setFontUnderline(false);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    cursor.endEditBlock();
}

QString MarkdownTextBlock::plainText() const {
    return m_document->toPlainText();
}

// Lists the target of each anchor run in document order. Runs are not joined as in collectLinks(),
// so a link broken up by a bold word gives its target more than once.
QStringList MarkdownTextBlock::linkTargets() const {
    QStringList out;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor())
                out.append(format.anchorHref());
        }
    return out;
}

// Takes a point in document coordinates, which match the widget's because painting applies no
// offset. Callers must test isNull(), not isEmpty(), to learn whether a link was hit.
QString MarkdownTextBlock::linkAt(QPointF point) const {
    const QString href = m_document->documentLayout()->anchorAt(point);
    if (!href.isNull())
        return href;
    // An empty target leaves no anchor text: find the link by its format instead.
    const int position = m_document->documentLayout()->hitTest(point, Qt::ExactHit);
    // An exact hit gives -1 when the point is not on text, so blank space beside a line is no
    // link.
    if (position < 0)
        return {};
    const QTextBlock block = m_document->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(position) && fragment.charFormat().isAnchor())
            return fragment.charFormat().anchorHref().isNull() ? QStringLiteral("")
                                                               : fragment.charFormat().anchorHref();
    }
    return {};
}

// Looks for the first anchor run that contains the text by itself, and measures it on the line
// where the run starts. The result is empty when no run matches.
QRectF MarkdownTextBlock::linkRect(const QString& text) const {
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor() || !fragment.text().contains(text))
                continue;
            QTextCursor cursor(m_document.get());
            cursor.setPosition(fragment.position());
            const QTextLine line =
                block.layout()->lineForTextPosition(fragment.position() - block.position());
            if (!line.isValid())
                return {};
            const QPointF origin = m_document->documentLayout()->blockBoundingRect(block).topLeft();
            const double x = line.cursorToX(fragment.position() - block.position());
            const double x2 = line.cursorToX(fragment.position() + fragment.length() - block.position());
            return QRectF(origin.x() + x, origin.y() + line.y(), std::max(1.0, x2 - x), line.height());
        }
    return {};
}

// Setting the width lays the whole document out again even when it is unchanged, so a relayout
// of the content around the block (a picture arriving) would pay for every block each time.
void MarkdownTextBlock::fitDocumentTo(int width) const {
    // QTextDocument takes a width of -1 as "do not wrap", so the value is kept at 1 or more.
    const qreal wanted = std::max(1, width);
    if (m_document->textWidth() != wanted)
        m_document->setTextWidth(wanted);
}

// Rounded up so that the last line is not cut: 40.2 gives 41. The shared document stays laid out
// at the width asked for, even if the widget has another.
int MarkdownTextBlock::heightForWidth(int width) const {
    fitDocumentTo(width);
    return int(std::ceil(m_document->size().height()));
}

// A widget without a width is measured at 320; at 0 the text would wrap at 1 pixel and ask for a
// very tall block.
QSize MarkdownTextBlock::sizeHint() const {
    const int width = this->width() > 0 ? this->width() : 320;
    return {width, heightForWidth(width)};
}

void MarkdownTextBlock::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitDocumentTo(width());
}

void MarkdownTextBlock::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A layout may have called heightForWidth() with another width since the last resize, so the
    // document is fitted again before drawing.
    fitDocumentTo(width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = event->rect();
    // Every run has its own colour; what is left to the palette is the list bullets.
    context.palette.setColor(QPalette::Text, m_bullet);
    m_document->documentLayout()->draw(&painter, context);
    if (hasFocus() && m_focusedLink >= 0 && m_focusedLink < m_links.size()) {
        // The ring stands 3 px off the text at the sides and 1 px above and below. The 2 px pen is
        // centred on its path, so the path is drawn in by 1: a 40 by 16 link has a 46 by 18 ring
        // on a 44 by 16 path.
        const QRectF ring = spanRect(m_links[m_focusedLink]).adjusted(-3, -1, 3, 1);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(ring.adjusted(1, 1, -1, -1), 4, 4);
    }
}

// A press on a link is only remembered here, and the tap is decided on release. Other presses go
// to the base class, which lets them pass to the parent.
void MarkdownTextBlock::mousePressEvent(QMouseEvent* event) {
    m_pressed = linkAt(event->position());
    m_pressedOnLink = !m_pressed.isNull();
    if (!m_pressedOnLink)
        QWidget::mousePressEvent(event);
}

void MarkdownTextBlock::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressedOnLink) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Cleared before the handler runs, so that it finds no press still pending.
    m_pressedOnLink = false;
    const QString target = linkAt(event->position());
    // Links are compared by target, not by position: a press on one link and a release on another
    // with the same target also count as a tap.
    if (target == m_pressed && onLinkTap)
        onLinkTap(target);
}

void MarkdownTextBlock::mouseMoveEvent(QMouseEvent* event) {
    setCursor(linkAt(event->position()).isNull() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    QWidget::mouseMoveEvent(event);
}

} // namespace zanth
