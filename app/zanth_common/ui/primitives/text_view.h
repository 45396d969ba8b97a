#pragma once

#include "text_box.h"

#include <QWidget>

namespace zanth {

// A widget showing plain text through a TextBox. Its height follows its width; its size hint is
// the text on as few lines as its paragraphs allow.
class TextView : public QWidget {
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr);
    TextView(const QString& text, const TextStyle& style, QWidget* parent = nullptr);

    QString text() const { return m_box.text(); }
    void setText(const QString& text);
    const TextStyle& style() const { return m_box.style(); }
    void setStyle(const TextStyle& style);
    void setMaxLines(int lines);
    void setAlignment(Qt::Alignment alignment);
    void setUpperCase(bool on);
    void setSoftWrap(bool on);
    void setEllipsis(bool on);

    const TextBox& box() const { return m_box; }
    // What a person sees at the current width.
    QString shownText() const { return m_box.shownText(width()); }
    bool isTruncated() const { return m_box.isTruncated(width()); }
    double firstBaseline() const { return m_box.firstBaseline(width()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();

    TextBox m_box;
};

} // namespace zanth
