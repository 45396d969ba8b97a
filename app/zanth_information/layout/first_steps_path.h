#pragma once

#include "zanth_information/models/employee_steps.h"

#include <QList>
#include <QPainterPath>
#include <QRect>

namespace zanth::information {

// The geometry of the first steps' path for a width W: where each step stands and the curves
// that join them.
namespace firstStepsPath {
constexpr int kCircle = 100;
constexpr int kTitleLine = 20;
constexpr int kInset = 12;

// The tops of the steps: each adds its offset (left 160, none for the first; right 50; centre 148).
QList<int> stepTops();
// The offsets, nine title lines and 24.
int height();
// The step's box of circle and title in a path W wide.
QRect stepRect(const EmployeeStep& step, int width);
// One path of cubic pieces, each starting anew, from the left step to the right one, the right
// down to the centre and the centre down to the left.
QPainterPath connectors(double width);
} // namespace firstStepsPath

} // namespace zanth::information
