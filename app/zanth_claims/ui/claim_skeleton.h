#pragma once

#include "zanth_common/ui/kit/skeleton_shapes.h"

namespace zanth::claims {

// The claims page before the store knows the offered types: the tab titles, the create button and
// five cards, as shimmering blocks where they will stand.
class ClaimSkeleton : public SkeletonShapes {
    Q_OBJECT
public:
    static constexpr int kCards = 5;
    static constexpr double kCardHeight = 120;

    explicit ClaimSkeleton(KitContext& kit, QWidget* parent = nullptr);
    QList<Shape> shapes() const override;
    QSize sizeHint() const override;
};

} // namespace zanth::claims
