#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

// Reports the size its child was laid out at, after the current frame, each time it differs from
// the last one reported. The callback is the one it was made with.
class MeasureWidget : public QWidget {
    Q_OBJECT
public:
    using OnChange = std::function<void(QSize size)>;

    // Takes the child.
    MeasureWidget(OnChange onChange, QWidget* child, QWidget* parent = nullptr);

    std::optional<QSize> lastReported() const { return m_last; }
    QWidget* child() const { return m_child; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    OnChange m_onChange;
    QPointer<QWidget> m_child;
    std::optional<QSize> m_last;
};

} // namespace zanth
