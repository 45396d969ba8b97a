/*
 * Computes a damped spring's position in closed form and wraps it as an easing curve.
 */
#include "spring_curve.h"

#include <cmath>

namespace zanth {

namespace {

double springPosition(double seconds) {
    constexpr double mass = 1, stiffness = 70, dampingRatio = 0.7;
    const double natural = std::sqrt(stiffness / mass);
    const double decay = dampingRatio * natural;
    const double damped = natural * std::sqrt(1 - dampingRatio * dampingRatio);
    return 1 - std::exp(-decay * seconds) *
                   (std::cos(damped * seconds) + decay / damped * std::sin(damped * seconds));
}

} // namespace

double pressSpringProgress(double t) {
    // The spring stands at about 0.998 at t = 1; the missing 0.002 is spread linearly over the
    // run, so 0 stays 0 and the end is exact.
    return springPosition(t) + t * (1 - springPosition(1));
}

QEasingCurve pressSpringCurve() {
    QEasingCurve curve;
    curve.setCustomType(&pressSpringProgress);
    return curve;
}

} // namespace zanth
