#pragma once

#include <QPlainTextEdit>

namespace zanth {

// A plain-text editor as high as its text: from minLines up to maxLines (0: no limit), scrolling
// only beyond that. Wrapped lines count as lines.
class GrowingTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit GrowingTextEdit(QWidget* parent = nullptr);

    void setLineLimits(int minLines, int maxLines);
    int minLines() const { return m_minLines; }
    int maxLines() const { return m_maxLines; }
    // Lines the text takes at the current width.
    int lineCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kSparePixel = 1;
    int heightForLines(int lines) const;
    void fit();
    void chooseWrapMode(int from, int removed, int added);

    int m_minLines = 1;
    int m_maxLines = 0;
    int m_fittedHeight = 0;
};

} // namespace zanth
