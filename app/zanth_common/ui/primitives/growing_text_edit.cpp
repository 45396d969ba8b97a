#include "growing_text_edit.h"
#include "text_wrap.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace zanth {

GrowingTextEdit::GrowingTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(0);
    // Every field of this kind sits in a form or a bar with a send button after it: Tab and
    // Shift+Tab go on to the neighbours instead of typing a tab that would be sent with the text.
    setTabChangesFocus(true);
    // Wrapped lines may still reach past the width by a trailing blank or the cursor, and the
    // editor would then scroll sideways to show it, cutting the first letters: nothing here
    // scrolls sideways.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        if (max > 0 && lineWrapMode() != QPlainTextEdit::NoWrap)
            horizontalScrollBar()->setRange(0, 0);
    });
    // The document tells of a change before it lays the change out: the wrap mode set here is the
    // one the new text is laid out with, so a pasted megabyte without a space never meets the
    // word-boundary wrapping that would freeze the window over it.
    connect(document(), &QTextDocument::contentsChange, this, &GrowingTextEdit::chooseWrapMode);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::fit);
    fit();
}

void GrowingTextEdit::setLineLimits(int minLines, int maxLines) {
    m_minLines = std::max(1, minLines);
    m_maxLines = maxLines > 0 ? std::max(maxLines, m_minLines) : 0;
    fit();
}

int GrowingTextEdit::lineCount() const {
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        // A block not laid out yet (no width so far) takes one line.
        lines += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    return std::max(1, lines);
}

int GrowingTextEdit::heightForLines(int lines) const {
    const QMargins margins = contentsMargins() + viewportMargins();
    // The editor counts a line as shown only when it ends a pixel above the viewport's bottom:
    // without that pixel the last line would scroll the first one out.
    return static_cast<int>(std::ceil(lines * fontMetrics().lineSpacing())) + kSparePixel + margins.top() +
           margins.bottom() + 2 * static_cast<int>(document()->documentMargin());
}

QSize GrowingTextEdit::sizeHint() const {
    return QSize(QPlainTextEdit::sizeHint().width(), m_fittedHeight);
}

QSize GrowingTextEdit::minimumSizeHint() const {
    return QSize(QPlainTextEdit::minimumSizeHint().width(), m_fittedHeight);
}

bool GrowingTextEdit::event(QEvent* event) {
    const bool handled = QPlainTextEdit::event(event);
    // A font or a style sheet's padding given after the limits changes the height of a line or the
    // margins around it: the height follows at once, not at the next resize, which would move what
    // stands next to the field after it was laid out.
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::ContentsRectChange:
        fit();
        break;
    default:
        break;
    }
    return handled;
}

void GrowingTextEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // Wrapping follows the width, and with it the number of lines.
    fit();
}

void GrowingTextEdit::chooseWrapMode(int from, int, int added) {
    if (lineWrapMode() == QPlainTextEdit::NoWrap)
        return;
    bool anywhere = false;
    if (wordWrapMode() == QTextOption::WrapAnywhere) {
        // Only a text that once held such a run gets here: whether it still does takes the whole of
        // it, since the run may lie outside what changed.
        for (QTextBlock block = document()->begin(); block.isValid() && !anywhere; block = block.next())
            anywhere = hasUnbrokenRun(block.text());
    } else {
        const QTextBlock last = document()->findBlock(from + added);
        for (QTextBlock block = document()->findBlock(from); block.isValid() && !anywhere; block = block.next()) {
            anywhere = hasUnbrokenRun(block.text());
            if (block == last)
                break;
        }
    }
    const QTextOption::WrapMode mode = anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (mode != wordWrapMode())
        setWordWrapMode(mode);
}

void GrowingTextEdit::fit() {
    int lines = std::max(lineCount(), m_minLines);
    const bool over = m_maxLines > 0 && lines > m_maxLines;
    if (over)
        lines = m_maxLines;
    setVerticalScrollBarPolicy(over ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const int height = heightForLines(lines);
    if (height == m_fittedHeight)
        return;
    m_fittedHeight = height;
    setFixedHeight(height);
    updateGeometry();
}

} // namespace zanth
