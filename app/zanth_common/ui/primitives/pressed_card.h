#pragma once

#include <QColor>
#include <QRectF>

class QMouseEvent;
class QPainter;
class QRect;

namespace zanth {

// The press of a list card that paints itself: the left button holds it, a release over the card
// is a tap, leaving it or a new content lets it go.
class CardPress {
public:
    // Whether the press began: the left button on a card that takes taps.
    bool press(const QMouseEvent& event, bool takesTaps);
    // Whether the release is a tap: a held press let go over rect. The press ends either way.
    bool release(const QMouseEvent& event, const QRect& rect);
    // Ends the press without a tap; whether there was one to end.
    bool cancel();
    bool pressed() const { return m_pressed; }

private:
    bool m_pressed = false;
};

// The card's frame: a rounded rectangle of the fill with a 1 px border. Pressed, the card shrinks
// to pressedScale about its centre, and the painter keeps that scale for what is drawn over it.
void paintCardFrame(QPainter& painter, const QRectF& card, bool pressed, qreal pressedScale, const QColor& fill,
                    const QColor& border, qreal radius = 16);

} // namespace zanth
