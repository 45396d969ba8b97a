/*
 * Draws a few fixed icons as vector shapes, with no font or image. The free paint function places
 * a 24 by 24 grid in the middle of a box and draws the chosen shape in grid units; it can be used
 * on any painter. StandardIcon is a thin widget that keeps shape, size and colour and calls it
 * with its own rectangle.
 */
#include "standard_icon.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace zanth {

namespace standard_icon {

void paint(QPainter& painter, const QRectF& box, StandardIconShape shape, double sizePx,
           const QColor& colour) {
    if (sizePx <= 0 || colour.alpha() == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double unit = sizePx / 24.0;
    // Puts grid point (12, 12) on the box's centre. At 48 px a unit is 2, so the origin lies 24 px
    // left of and above the centre; the box itself does not scale the icon.
    painter.translate(box.center() - QPointF(12 * unit, 12 * unit));
    painter.scale(unit, unit);
    switch (shape) {
    case StandardIconShape::starSharp: {
        static const QPointF points[] = {{12, 17.27},   {18.18, 21}, {16.54, 13.97}, {22, 9.24},
                                         {14.81, 8.63}, {12, 2},     {9.19, 8.63},   {2, 9.24},
                                         {7.46, 13.97}, {5.82, 21}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPolygon(points, static_cast<int>(std::size(points)));
        break;
    }
    case StandardIconShape::chevronLeftRounded:
    case StandardIconShape::chevronRightRounded: {
        const bool left = shape == StandardIconShape::chevronLeftRounded;
        // The two chevrons mirror each other about x = 12: 9.4 becomes 14.6 and 14 becomes 10.
        const double tip = left ? 9.4 : 14.6;
        const double ends = left ? 14.0 : 10.0;
        QPainterPath path;
        path.moveTo(ends, 7.4);
        path.lineTo(tip, 12);
        path.lineTo(ends, 16.6);
        // The width is in grid units and scales with the icon: 2 px at size 24, 4 px at 48.
        QPen pen(colour, 2.0);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        break;
    }
    case StandardIconShape::backspace: {
        // The key's body pointing left, with the cross cut out of it.
        static const QPointF body[] = {{7, 3}, {22, 3}, {24, 5}, {24, 19}, {22, 21}, {7, 21}, {0, 12}};
        // Centred on x = 14 rather than 12, since the body narrows to its point on the left.
        static const QPointF cross[] = {{19, 15.59}, {17.59, 17}, {14, 13.41}, {10.41, 17},
                                        {9, 15.59},  {12.59, 12}, {9, 8.41},   {10.41, 7},
                                        {14, 10.59}, {17.59, 7},  {19, 8.41},  {15.41, 12}};
        QPainterPath outer;
        outer.addPolygon(QPolygonF(QList<QPointF>(std::begin(body), std::end(body))));
        outer.closeSubpath();
        QPainterPath cut;
        cut.addPolygon(QPolygonF(QList<QPointF>(std::begin(cross), std::end(cross))));
        cut.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // Subtracting the cross leaves a real hole, so whatever lies behind the icon shows through
        // it.
        painter.drawPath(outer.subtracted(cut));
        break;
    }
    }
    painter.restore();
}

} // namespace standard_icon

StandardIcon::StandardIcon(StandardIconShape shape, double sizePx, const QColor& colour, QWidget* parent)
    : QWidget(parent), m_shape(shape), m_sizePx(sizePx), m_colour(colour) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Clicks pass to the widget beneath, so an icon laid on a pressable surface does not swallow
    // its presses.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StandardIcon::setColour(const QColor& colour) {
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

QSize StandardIcon::sizeHint() const {
    // Rounded up so that a fractional size is not cut: 18.5 asks for 19.
    const int side = static_cast<int>(std::ceil(m_sizePx));
    return QSize(side, side);
}

void StandardIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    standard_icon::paint(painter, QRectF(rect()), m_shape, m_sizePx, m_colour);
}

} // namespace zanth
