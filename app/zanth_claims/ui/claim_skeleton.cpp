/*
 * Places the claims page's placeholder blocks at fixed heights, with only the button's and cards'
 * width following the widget. The shapes and the size hint use the same constants, and the
 * constructor fixes the height from that hint.
 */
#include "claim_skeleton.h"

namespace zanth::claims {

namespace {

constexpr double kSide = 24;
constexpr double kGap = 12;
// The tab bar's 40 and the button's 80 of the page they stand in for.
constexpr double kTabsTop = 8;
constexpr double kTabsHeight = 24;
constexpr double kButtonTop = 56;
constexpr double kButtonHeight = 48;
constexpr double kCardsTop = 120;

} // namespace

ClaimSkeleton::ClaimSkeleton(KitContext& kit, QWidget* parent) : SkeletonShapes(kit, parent) {
    setObjectName(QStringLiteral("ClaimSkeleton"));
    setAccessibleName(QStringLiteral("Загрузка"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

QList<SkeletonShapes::Shape> ClaimSkeleton::shapes() const {
    QList<Shape> shapes;
    double x = kSide;
    // Left edges come out at 24, 100 and 164: each is the last edge plus its width plus 16.
    for (const double width : {60.0, 48.0, 96.0}) {
        shapes << Shape{QRectF(x, kTabsTop, width, kTabsHeight), 8, false};
        x += width + 16;
    }
    // Clamped, since a widget narrower than the two margins of 48 would give a negative width.
    const double width = std::max(0.0, double(this->width()) - 2 * kSide);
    shapes << Shape{QRectF(kSide, kButtonTop, width, kButtonHeight), kButtonHeight / 2, false};
    for (int i = 0; i < kCards; ++i)
        shapes << Shape{QRectF(kSide, kCardsTop + i * (kCardHeight + kGap), width, kCardHeight), 16, false};
    return shapes;
}

QSize ClaimSkeleton::sizeHint() const {
    // 120 + 5 * (120 + 12) = 780: the last card ends at 768 and its gap stays as space below.
    return QSize(320, int(kCardsTop + kCards * (kCardHeight + kGap)));
}

} // namespace zanth::claims
