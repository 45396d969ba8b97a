/*
 * Draws the send status as a small line icon with QPainter, without image assets. The status is
 * the only state that changes: setStatus() stores it and asks for a repaint, and paintEvent()
 * derives the mark from it through markFor() and strokes the matching shape.
 */
#include "message_outgoing_status.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/messenger_colors.h"

#include <QPainter>
#include <QPainterPath>

namespace zanth::messenger {

// The read status leaves the switch and shares the final return, so a value outside the
// enumeration also gets the double check.
MessageOutgoingStatus::Mark MessageOutgoingStatus::markFor(EventOutgoingStatus status) {
    switch (status) {
    case EventOutgoingStatus::failed: return Mark::errorOutline;
    case EventOutgoingStatus::pending: return Mark::timer;
    case EventOutgoingStatus::succeeded: return Mark::check;
    case EventOutgoingStatus::read: break;
    }
    return Mark::doubleCheck;
}

MessageOutgoingStatus::MessageOutgoingStatus(KitContext& kit, EventOutgoingStatus status, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_status(status) {
    setFixedSize(kSize, kSize);
    setAccessibleName(QStringLiteral("@idRowStatus"));
}

void MessageOutgoingStatus::setStatus(EventOutgoingStatus status) {
    if (status == m_status)
        return;
    m_status = status;
    update();
}

void MessageOutgoingStatus::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 24-unit grid like the toolkit's icons.
    painter.scale(kSize / 24.0, kSize / 24.0);
    const Mark shown = mark();
    const QColor colour = shown == Mark::errorOutline ? qcolor(messengerColors().tickError)
                                                      : qcolor(m_kit.theme().colors().brandGreen);
    // The width is in grid units: at 14 / 24 it comes to about 1.3 pixels on the widget.
    QPen pen(colour, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (shown) {
    case Mark::errorOutline:
        painter.drawEllipse(QRectF(3, 3, 18, 18));
        painter.drawLine(QPointF(12, 7.5), QPointF(12, 13));
        // A point drawn with a round cap becomes a dot as wide as the pen, the dot of the
        // exclamation mark.
        painter.drawPoint(QPointF(12, 16.5));
        break;
    case Mark::timer:
        painter.drawEllipse(QRectF(4, 5, 16, 16));
        painter.drawLine(QPointF(12, 13), QPointF(12, 9));
        painter.drawLine(QPointF(9, 2.5), QPointF(15, 2.5));
        break;
    case Mark::check: {
        QPainterPath tick;
        tick.moveTo(5, 12.5);
        tick.lineTo(9.5, 17);
        tick.lineTo(19, 7.5);
        painter.drawPath(tick);
        break;
    }
    case Mark::doubleCheck: {
        QPainterPath ticks;
        ticks.moveTo(1.5, 12.5);
        ticks.lineTo(6, 17);
        ticks.lineTo(15.5, 7.5);
        // The second tick is the first moved right by 6, with its short arm cut to a stub so that
        // it does not run across the first one's long arm.
        ticks.moveTo(11, 16);
        ticks.lineTo(12, 17);
        ticks.lineTo(21.5, 7.5);
        painter.drawPath(ticks);
        break;
    }
    }
}

} // namespace zanth::messenger
