#pragma once

#include "markdown_style_sheet.h"

#include <QWidget>

#include <functional>
#include <memory>

class QTextDocument;

namespace zanth {

// One run of markdown between pictures, drawn at its full height: it never scrolls by itself and
// cannot be selected. Raw HTML stays text and nothing it names is ever loaded. A click on a link
// reports the link's target (empty when it has none); so does Enter on the link Tab has reached,
// Tab and Shift+Tab stepping through the block's links before they leave it.
class MarkdownTextBlock : public QWidget {
    Q_OBJECT
public:
    MarkdownTextBlock(const QString& markdown, const MarkdownStyleSheet& sheet, QWidget* parent = nullptr);
    ~MarkdownTextBlock() override;

    std::function<void(const QString& target)> onLinkTap;

    // Styles the text anew, for another theme.
    void setSheet(const MarkdownStyleSheet& sheet);

    QString plainText() const;
    // The link targets of the block, in order.
    QStringList linkTargets() const;
    // The target of the link at a point, or a null text.
    QString linkAt(QPointF point) const;
    // Where the first link whose text contains the given text is drawn (empty when there is none).
    QRectF linkRect(const QString& text) const;
    const QTextDocument& document() const { return *m_document; }
    // The link the keyboard has reached, in the order of linkTargets(); -1 without focus on one.
    int focusedLink() const { return hasFocus() ? m_focusedLink : -1; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // One link as the keyboard reaches it: its runs of text joined, within one paragraph.
    struct LinkSpan {
        int position = 0;
        int length = 0;
        QString target;
        QString text;
    };

    void applySheet(const MarkdownStyleSheet& sheet);
    void fitDocumentTo(int width) const;
    void collectLinks();
    QRectF spanRect(const LinkSpan& span) const;
    void focusLink(int index);

    std::unique_ptr<QTextDocument> m_document;
    QColor m_bullet = Qt::black;
    QString m_pressed;
    bool m_pressedOnLink = false;
    QList<LinkSpan> m_links;
    int m_focusedLink = -1;
};

} // namespace zanth
