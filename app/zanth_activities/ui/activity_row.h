#pragma once

#include "zanth_common/models/content/cms_activity.h"

#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
}

namespace zanth::activities {

// An event's row in the poster's lists: its picture as a square at the left when it has one and
// the title on up to three lines, 88 high with corners of 20; a tap opens it.
QWidget* activityRow(KitContext& kit, const BaseCmsActivity& activity, std::function<void()> onTap,
                     QWidget* parent = nullptr);

// The kit's controls take the focus on an inner surface: the stop is named by the control's text.
void nameStops(QWidget* control, const QString& name);

} // namespace zanth::activities
