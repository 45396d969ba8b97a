/*
 * Gives focusable widgets a name for screen readers, and scroll areas a name and a rectangular
 * focus ring.
 */
#include "offer_stops.h"

#include "zanth_common/ui/primitives/focus_ring.h"

#include <QPainterPath>
#include <QScrollArea>
#include <QWidget>

namespace zanth::promotional_rates {

void nameStops(QWidget* control, const QString& name) {
    if (!control)
        return;
    if (control->accessibleName().isEmpty())
        control->setAccessibleName(name);
    // findChildren searches every level, so a deeply nested focus surface is named too; one that
    // Tab does not reach is left alone.
    for (QWidget* stop : control->findChildren<QWidget*>())
        if ((stop->focusPolicy() & Qt::TabFocus) && stop->accessibleName().isEmpty())
            stop->setAccessibleName(name);
}

void ringScroll(QScrollArea* scroll, const QString& name) {
    if (!scroll)
        return;
    scroll->setAccessibleName(name);
    FocusRing::attachOverOwnChildren(scroll, [](const QRectF& rect) {
        QPainterPath path;
        path.addRect(rect);
        return path;
    });
}

} // namespace zanth::promotional_rates
