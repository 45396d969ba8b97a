/*
 * Computes the placeholder blocks of the loading page, stacked from the top at the widget's
 * current width, and reports the height that stack needs.
 */
#include "events_page_skeleton.h"

namespace zanth::activities {

namespace {

constexpr double kMargin = 24;
constexpr double kGap = 16;

} // namespace

EventsPageSkeleton::EventsPageSkeleton(KitContext& kit, QWidget* parent) : SkeletonShapes(kit, parent) {
    setObjectName(QStringLiteral("EventsPageSkeleton"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QList<SkeletonShapes::Shape> EventsPageSkeleton::shapes() const {
    // Below 48 wide the blocks get zero width, not a negative one.
    const double w = std::max(0.0, width() - 2 * kMargin);
    QList<Shape> out;
    double y = kMargin;
    out << Shape{QRectF(kMargin, y, w, 240), 16};
    y += 240 + kGap;
    out << Shape{QRectF(kMargin, y, w, 40), 12};
    y += 40 + kGap;
    for (int section = 0; section < 2; ++section) {
        out << Shape{QRectF(kMargin, y, std::min(144.0, w), 24), 8};
        y += 24 + kGap;
        for (int row = 0; row < 2; ++row) {
            out << Shape{QRectF(kMargin, y, w, 68), 16};
            y += 68 + kGap;
        }
    }
    return out;
}

QSize EventsPageSkeleton::sizeHint() const {
    // Eight gaps, one after each block, the last included: 24 + 240 + 40 + 320 + 128 + 24 = 776.
    // Change it together with shapes(), since the vertical policy is Fixed.
    return QSize(360, int(kMargin + 240 + 40 + 2 * (24 + 2 * 68) + 8 * kGap + kMargin));
}

} // namespace zanth::activities
