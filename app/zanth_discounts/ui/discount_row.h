#pragma once

#include "zanth_common/models/content/cms_activity.h"

#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
}

namespace zanth::discounts {

// A discount's row in the lists: its picture as a square at the left when it has one, the title
// on up to three lines and the draft mark, 88 high; a tap opens it.
QWidget* discountRow(KitContext& kit, const CmsDiscount& discount, std::function<void()> onTap,
                     QWidget* parent = nullptr);

// The kit's controls take the focus on an inner surface: the stop is named by the control's text.
void nameStops(QWidget* control, const QString& name);

} // namespace zanth::discounts
