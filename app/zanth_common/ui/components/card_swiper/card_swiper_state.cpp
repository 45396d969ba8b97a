/*
 * Turns pan steps into the offset, tilt and scale of the top card, and turns a release or a direct
 * request into the Target of an animation. A drag runs through panStart, repeated panUpdate calls
 * and panEnd. The returned Target and a start value then go to tick, which interpolates left, top
 * and scale but leaves angle and phase alone; reset puts phase back to idle.
 */
#include "card_swiper_state.h"

#include <cmath>

namespace zanth {

QString toString(CardSwiperDirection direction) {
    static const char* names[] = {"left", "right", "top", "bottom"};
    return QStringLiteral("CardSwiperDirection.") + QString::fromLatin1(names[int(direction)]);
}

void CardSwiperState::panStart(QPointF point, double areaHeight) {
    if (point.y() < areaHeight / 2)
        grabbedTopHalf = true;
}

void CardSwiperState::panUpdate(double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    left += dx;
    top += dy;
    total = left + top;
    // Each test comes before the update, so a value may pass its bound by one step and then stays.
    if (angle >= -kMaxAngle && angle <= kMaxAngle) {
        // At left 50 this is 5 hundredths of kMaxAngle, 1.5 degrees in radians. A grab in the
        // lower half flips the sign.
        angle = (kMaxAngle / 100) * (left / 10);
        if (!grabbedTopHalf)
            angle = -angle;
    }
    // total is signed, so 100 right and 100 up cancel out. A total of 250 in either direction
    // gives 0.95.
    if (scale >= kRestScale && scale <= 1.0)
        scale = kRestScale + std::abs(total) / 5000;
}

CardSwiperState::Target CardSwiperState::horizontalOut(QSizeF window,
                                                       std::optional<CardSwiperDirection> direction) {
    phase = Phase::swipingOut;
    Target t;
    if (left > kThreshold)
        t.left = window.width();
    else if (left != 0)
        t.left = -window.width();
    else
        t.left = (!direction || *direction == CardSwiperDirection::right) ? window.width() : -window.width();
    t.top = 2 * top;
    t.scale = 1.0;
    return t;
}

CardSwiperState::Target CardSwiperState::verticalOut(QSizeF window) {
    phase = Phase::swipingOut;
    Target t;
    t.left = 2 * left;
    t.top = (top != 0 && top > kThreshold) ? window.height() : -window.height();
    t.scale = 1.0;
    return t;
}

CardSwiperState::Target CardSwiperState::panEnd(QSizeF window,
                                                std::optional<CardSwiperDirection> controllerDirection) {
    grabbedTopHalf = false;
    // Sideways wins: a release at left 60, top 200 leaves horizontally. Exactly 50 is not past the
    // threshold, so 50 on both axes springs back.
    if (left > kThreshold || left < -kThreshold)
        return horizontalOut(window, controllerDirection);
    if (top > kThreshold || top < -kThreshold)
        return verticalOut(window);
    phase = Phase::returning;
    return Target{0, 0, kRestScale};
}

CardSwiperState::Target CardSwiperState::requestSwipe(CardSwiperDirection direction, QSizeF window) {
    return isVertical(direction) ? verticalOut(window) : horizontalOut(window, direction);
}

void CardSwiperState::tick(const Target& from, const Target& to, double t) {
    left = from.left + (to.left - from.left) * t;
    top = from.top + (to.top - from.top) * t;
    scale = from.scale + (to.scale - from.scale) * t;
}

void CardSwiperState::reset() {
    left = top = total = angle = 0;
    scale = kRestScale;
    phase = Phase::idle;
}

} // namespace zanth
