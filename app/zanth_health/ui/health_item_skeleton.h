#pragma once

#include "zanth_common/ui/kit/skeleton_shapes.h"

#include <QScrollArea>

#include <functional>

namespace zanth::health {

// The health list's loading row: a shimmering box 150 by 75 with corners of 16.
class HealthItemSkeleton : public BoxSkeleton {
    Q_OBJECT
public:
    explicit HealthItemSkeleton(KitContext& kit, QWidget* parent = nullptr);
};

// Runs `ask` whenever the row stands in the scroll area's view, and `left` when it is scrolled out
// of it: once the list is laid out, and on each scroll.
void whenInView(QScrollArea* area, QWidget* row, std::function<void()> ask, std::function<void()> left);

// The kit's controls take the focus on an inner surface: the stop is named by the control's text.
void nameStops(QWidget* control, const QString& name);

} // namespace zanth::health
