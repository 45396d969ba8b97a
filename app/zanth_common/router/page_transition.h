#pragma once

#include "zanth_router.h"

#include <QEasingCurve>
#include <QRect>

namespace zanth {

// How a page comes onto its navigator and goes off it.
struct PageTransition {
    enum class Effect {
        none,           // there at once, gone at once
        slideFromRight, // from one width to the right into place, and back out that way
        slideFromLeft,  // the same from the left
        hold,           // no visible change: the page stands still for the time, then goes
    };
    Effect effect = Effect::none;
    int inMs = 0;
    int outMs = 0;
    QEasingCurve::Type curve = QEasingCurve::Linear;

    friend bool operator==(const PageTransition&, const PageTransition&) = default;
};

// The transition of a page by its kind: ordinary pages slide in from the right unless they
// change without one; a popup page appears at once and lingers unchanged on its way out, while
// its popup or dialog plays its own entrance; the story viewer slides in from the side the
// navigation extra names (exactly false: the left).
PageTransition transitionOf(const RouterPage& page);

// Where the page stands when it is `shown` of the way in (0 off, 1 in place) over the area.
QRect transitionGeometry(const PageTransition& transition, double shown, const QRect& area);

} // namespace zanth
