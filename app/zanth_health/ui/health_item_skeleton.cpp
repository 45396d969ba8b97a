/*
 * Fixes the size of the loading box and passes a control's name on to its inner focus stops.
 */
#include "health_item_skeleton.h"

namespace zanth::health {

HealthItemSkeleton::HealthItemSkeleton(KitContext& kit, QWidget* parent) : BoxSkeleton(kit, 150, 75, 16, parent) {
    setObjectName(QStringLiteral("HealthItemSkeleton"));
    setFixedSize(150, 75);
}

void nameStops(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    // The search covers all descendants. A stop keeps a name of its own unless that name starts
    // with "@".
    for (QWidget* stop : control->findChildren<QWidget*>())
        if ((stop->focusPolicy() & Qt::TabFocus) &&
            (stop->accessibleName().isEmpty() || stop->accessibleName().startsWith(QLatin1Char('@'))))
            stop->setAccessibleName(name);
}

} // namespace zanth::health
