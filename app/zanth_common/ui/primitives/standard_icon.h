#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

namespace zanth {

// The few icons of the toolkit's standard set that screens name instead of a glyph of the icon
// font. They are drawn here as paths on the standard icon's 24-unit grid.
enum class StandardIconShape { starSharp, chevronLeftRounded, chevronRightRounded, backspace };

namespace standard_icon {

// Paints the icon's 24-unit grid scaled to sizePx, centred in the rectangle.
void paint(QPainter& painter, const QRectF& box, StandardIconShape shape, double sizePx,
           const QColor& colour);

} // namespace standard_icon

// One standard icon at a size, as a fixed-size widget.
class StandardIcon : public QWidget {
    Q_OBJECT
public:
    StandardIcon(StandardIconShape shape, double sizePx, const QColor& colour, QWidget* parent = nullptr);

    StandardIconShape shape() const { return m_shape; }
    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StandardIconShape m_shape;
    double m_sizePx;
    QColor m_colour;
};

} // namespace zanth
