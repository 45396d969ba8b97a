#pragma once

#include "zanth_common/ui/kit/skeleton_shapes.h"

namespace zanth::quiz {

// The cover's loading look: eight bars, half or full width, 24 high, 8 apart.
class QuizV2CoverSkeleton : public SkeletonShapes {
    Q_OBJECT
public:
    explicit QuizV2CoverSkeleton(KitContext& kit, QWidget* parent = nullptr);
    QList<Shape> shapes() const override;
    QSize sizeHint() const override;
};

} // namespace zanth::quiz
