#pragma once

#include "zanth_common/ui/kit/skeleton_shapes.h"

#include <QWidget>

namespace zanth::health {

// The health list's loading row: a shimmering box 150 by 75 with corners of 16.
class HealthItemSkeleton : public BoxSkeleton {
    Q_OBJECT
public:
    explicit HealthItemSkeleton(KitContext& kit, QWidget* parent = nullptr);
};

// The kit's controls take the focus on an inner surface: the stop is named by the control's text.
void nameStops(QWidget* control, const QString& name);

} // namespace zanth::health
