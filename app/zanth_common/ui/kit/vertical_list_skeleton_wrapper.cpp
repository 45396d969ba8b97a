/*
 * Lays out a loading list's shapes: a heading bar, then three full-width tiles whose width follows
 * the widget's.
 */
#include "vertical_list_skeleton_wrapper.h"

namespace zanth {

namespace {
constexpr double kHeading = 24;
constexpr double kHeadingGap = 16;
constexpr double kTile = 52;
constexpr double kGap = 12;
} // namespace

VerticalListSkeletonWrapper::VerticalListSkeletonWrapper(KitContext& kit, QWidget* parent)
    : SkeletonShapes(kit, parent) {}

QList<SkeletonShapes::Shape> VerticalListSkeletonWrapper::shapes() const {
    const double w = width();
    QList<Shape> shapes;
    // The section heading: a short title bar.
    shapes.append({QRectF(0, 0, w * 0.4, kHeading), 4});
    double y = kHeading + kHeadingGap;
    for (int i = 0; i < 3; ++i) {
        shapes.append({QRectF(0, y, w, kTile), 16});
        // Tile tops fall at 40, 104 and 168.
        y += kTile + kGap;
    }
    return shapes;
}

QSize VerticalListSkeletonWrapper::sizeHint() const {
    // No gap follows the last tile: 24 + 16 + 156 + 24 = 220, where the third tile ends.
    return QSize(360, static_cast<int>(kHeading + kHeadingGap + 3 * kTile + 2 * kGap));
}

} // namespace zanth
