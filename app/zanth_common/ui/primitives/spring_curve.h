#pragma once

#include <QEasingCurve>

namespace zanth {

// The press spring: a damped spring of mass 1, stiffness 70 and damping ratio 0.7 released from
// rest, run over the animation's progress as if it were seconds and corrected to end exactly at 1.
// It overshoots by some 5 % before it settles.
double pressSpringProgress(double t);
QEasingCurve pressSpringCurve();

} // namespace zanth
