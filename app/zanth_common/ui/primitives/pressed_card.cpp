/*
 * Tracks a card's press in one flag, from press to release or cancel, and paints the card's frame,
 * shrunk when told that the card is pressed.
 */
#include "pressed_card.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zanth {

bool CardPress::press(const QMouseEvent& event, bool takesTaps) {
    if (event.button() != Qt::LeftButton || !takesTaps)
        return false;
    m_pressed = true;
    return true;
}

bool CardPress::release(const QMouseEvent& event, const QRect& rect) {
    // Worked out before the flag is cleared. Another button's release gives false yet still ends
    // the press, so the left release after it is no tap.
    const bool tapped = m_pressed && event.button() == Qt::LeftButton && rect.contains(event.position().toPoint());
    m_pressed = false;
    return tapped;
}

bool CardPress::cancel() {
    const bool was = m_pressed;
    m_pressed = false;
    return was;
}

void paintCardFrame(QPainter& painter, const QRectF& card, bool pressed, qreal pressedScale, const QColor& fill,
                    const QColor& border, qreal radius) {
    if (pressed) {
        // Scaling about the centre: at 0.95 a card from 0 to 100 spans 2.5 to 97.5.
        painter.translate(card.center());
        painter.scale(pressedScale, pressedScale);
        painter.translate(-card.center());
    }
    QPainterPath path;
    path.addRoundedRect(card, radius, radius);
    painter.fillPath(path, fill);
    painter.setPen(QPen(border, 1));
    painter.drawPath(path);
}

} // namespace zanth
