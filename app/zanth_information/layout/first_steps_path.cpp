/*
 * Computes where the nine steps stand and how the dashed curves run between them. The steps'
 * alignment sets a vertical offset, and stepTops, height and stepRect all build on that one
 * function. The curves keep their own running y with the same distances written out, so a changed
 * offset must be changed in connectors too.
 */
#include "first_steps_path.h"

namespace zanth::information::firstStepsPath {

namespace {

// The distance from the previous step's top to this one's; the first step has none before it and
// starts at 0.
int offsetOf(const EmployeeStep& step) {
    switch (step.align) {
    case StepAlign::left:
        return step.index == 0 ? 0 : 160;
    case StepAlign::right:
        return 50;
    case StepAlign::centre:
        return 148;
    }
    return 0;
}

} // namespace

// The running sum of the offsets: 0, 50, 198, 358, 408, 556, 716, 766, 914.
QList<int> stepTops() {
    QList<int> tops;
    int top = 0;
    for (const EmployeeStep& step : EmployeeSteps::values()) {
        top += offsetOf(step);
        tops << top;
    }
    return tops;
}

// The offsets add up to 914 and the title lines to 180, so the path is 914 + 180 + 24 = 1118 high
// at any width.
int height() {
    int total = 24;
    for (const EmployeeStep& step : EmployeeSteps::values())
        total += offsetOf(step) + kTitleLine;
    return total;
}

// The box holds the circle, a gap of 4 and two title lines, 144 in all. In a path 320 wide a left
// step covers x 12 to 112, a right one 208 to 308 and a centre one 110 to 210. An index outside
// the list gets the top 0.
QRect stepRect(const EmployeeStep& step, int width) {
    const int top = stepTops().value(step.index);
    const int h = kCircle + 4 + 2 * kTitleLine;
    switch (step.align) {
    case StepAlign::left:
        return QRect(kInset, top, kCircle, h);
    case StepAlign::right:
        return QRect(width - kInset - kCircle, top, kCircle, h);
    case StepAlign::centre:
        break;
    }
    return QRect(width / 2 - kCircle / 2, top, kCircle, h);
}

// At the start of each turn y is the previous step's top, and at its end this step's. The curves'
// ends lie within or at the edge of the circles they join.
QPainterPath connectors(double W) {
    QPainterPath path;
    const double e = W / 2;
    const double f = e - 40;
    double y = 0;
    for (const EmployeeStep& step : EmployeeSteps::values()) {
        // The height of the previous circle's centre, where that circle is 100 high.
        const double u = y + 50;
        switch (step.align) {
        case StepAlign::right: {
            // The 80 serves this curve's start alone; y then goes back to u, the right step's top.
            // For the first right step the curve runs from y 80 to 90, and y ends at 50.
            y += 80;
            const double w = W - 200;
            path.moveTo(100, y);
            path.cubicTo(100 + 0.3 * w, y + 20, 100 + 0.7 * w, y + 20, 100 + w, y + 10);
            y = u;
            break;
        }
        case StepAlign::centre:
            path.moveTo(0.95 * W, u + 10);
            // The control points lie beyond the right edge, which bends the curve outwards. It
            // ends at the centre circle's middle: from a right step at 50, u is 100 and the end is
            // 248, that is 198 + 50.
            path.cubicTo(1.05 * W, u + 74, 1.05 * W, u + 177.6, W / 2, u + 148);
            y += 148;
            break;
        case StepAlign::left:
            // The first left step has nothing above it to be joined to.
            if (step.index > 0) {
                path.moveTo(0.95 * f, u);
                path.cubicTo(0.5 * f, u, 0.2 * f, u + 66, 0.3 * f, u + 110);
                y += 160;
            }
            break;
        }
    }
    return path;
}

} // namespace zanth::information::firstStepsPath
