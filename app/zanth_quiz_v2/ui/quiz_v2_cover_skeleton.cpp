/*
 * Lays out the placeholder bars from one table of half and full widths. The bars are computed from
 * the current width on each call, while the height is fixed through the size hint.
 */
#include "quiz_v2_cover_skeleton.h"

namespace zanth::quiz {

namespace {
constexpr double kBar = 24;
constexpr double kGap = 8;
constexpr bool kHalf[] = {true, false, false, false, true, false, false, false};
} // namespace

QuizV2CoverSkeleton::QuizV2CoverSkeleton(KitContext& kit, QWidget* parent) : SkeletonShapes(kit, parent) {
    setObjectName(QStringLiteral("QuizV2CoverPage__skeleton"));
    setAccessibleName(QStringLiteral("Загрузка"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QList<SkeletonShapes::Shape> QuizV2CoverSkeleton::shapes() const {
    QList<Shape> out;
    double y = 0;
    // Bars start at 0, 32, 64 and so on; the last one starts at 224 and ends at 248. At a width of
    // 200 a half bar is 100 wide.
    for (bool half : kHalf) {
        out << Shape{QRectF(0, y, half ? width() / 2.0 : width(), kBar), 4};
        y += kBar + kGap;
    }
    return out;
}

QSize QuizV2CoverSkeleton::sizeHint() const {
    // 8 * 24 + 7 * 8 = 248, with no gap after the last bar. The 8 and 7 are written out, so they
    // must change together with the number of entries in kHalf.
    return QSize(200, int(8 * kBar + 7 * kGap));
}

} // namespace zanth::quiz
