#pragma once

#include "zanth_common/ui/kit/skeleton_shapes.h"

namespace zanth::activities {

// The poster's loading look, shaped like the page: the deck, the tab control, then twice a
// category's title over two rows.
class EventsPageSkeleton : public SkeletonShapes {
    Q_OBJECT
public:
    explicit EventsPageSkeleton(KitContext& kit, QWidget* parent = nullptr);
    QList<Shape> shapes() const override;
    QSize sizeHint() const override;
};

} // namespace zanth::activities
