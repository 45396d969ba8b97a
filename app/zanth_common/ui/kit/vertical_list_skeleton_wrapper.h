#pragma once

#include "kit_context.h"
#include "skeleton_shapes.h"

namespace zanth {

// The placeholder of a vertical list while it loads: a section heading's skeleton, then three
// shimmering tiles 52 high with gaps of 12. It never scrolls.
class VerticalListSkeletonWrapper : public SkeletonShapes {
    Q_OBJECT
public:
    explicit VerticalListSkeletonWrapper(KitContext& kit, QWidget* parent = nullptr);
    QList<Shape> shapes() const override;
    QSize sizeHint() const override;
};

} // namespace zanth
