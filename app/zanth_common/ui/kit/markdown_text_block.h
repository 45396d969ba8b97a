#pragma once

#include "markdown_style_sheet.h"

#include <QWidget>

#include <functional>
#include <memory>

class QTextDocument;

namespace zanth {

// One run of markdown between pictures, drawn at its full height: it never scrolls by itself and
// cannot be selected. Raw HTML stays text and nothing it names is ever loaded. A click on a link
// reports the link's target (empty when it has none).
class MarkdownTextBlock : public QWidget {
    Q_OBJECT
public:
    MarkdownTextBlock(const QString& markdown, const MarkdownStyleSheet& sheet, QWidget* parent = nullptr);
    ~MarkdownTextBlock() override;

    std::function<void(const QString& target)> onLinkTap;

    QString plainText() const;
    // The link targets of the block, in order.
    QStringList linkTargets() const;
    // The target of the link at a point, or a null text.
    QString linkAt(QPointF point) const;
    // Where the first link whose text contains the given text is drawn (empty when there is none).
    QRectF linkRect(const QString& text) const;
    const QTextDocument& document() const { return *m_document; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void applySheet(const MarkdownStyleSheet& sheet);
    void fitDocumentTo(int width) const;

    std::unique_ptr<QTextDocument> m_document;
    QColor m_bullet = Qt::black;
    QString m_pressed;
    bool m_pressedOnLink = false;
};

} // namespace zanth
