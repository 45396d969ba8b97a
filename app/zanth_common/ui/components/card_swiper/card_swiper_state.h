#pragma once

#include "card_swiper_deck.h"

#include <QPointF>
#include <QSizeF>

#include <numbers>

namespace zanth {

// The drag, tilt, thresholds and the fly-out or spring-back of a swiper's top card, on plain
// numbers: the widget feeds it pan steps and animation values.
class CardSwiperState {
public:
    enum class Phase { idle, swipingOut, returning };
    static constexpr int kAnimationMs = 200;
    static constexpr double kThreshold = 50;
    static constexpr double kMaxAngle = std::numbers::pi / 6;
    static constexpr double kRestScale = 0.9;

    // Where the running animation takes left, top and scale.
    struct Target {
        double left = 0;
        double top = 0;
        double scale = kRestScale;
    };

    double left = 0;
    double top = 0;
    double total = 0;
    double angle = 0;
    double scale = kRestScale;
    Phase phase = Phase::idle;
    bool grabbedTopHalf = false;

    void panStart(QPointF point, double areaHeight);
    void panUpdate(double dx, double dy);
    // The swipe-out or return that the release starts, given the window's size.
    Target panEnd(QSizeF window, std::optional<CardSwiperDirection> controllerDirection = std::nullopt);
    // A swipe the controller asked for.
    Target requestSwipe(CardSwiperDirection direction, QSizeF window);
    // One animation tick, t from 0 to 1 between the start and the target.
    void tick(const Target& from, const Target& to, double t);
    // True when the finished swipe-out counts as a right swipe (left as last copied above 50).
    bool countsAsRight() const { return left > kThreshold; }
    void reset();

    Target now() const { return {left, top, scale}; }

private:
    Target horizontalOut(QSizeF window, std::optional<CardSwiperDirection> direction);
    Target verticalOut(QSizeF window);
};

} // namespace zanth
