#include "focus_ring.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QWidget>

namespace zanth {

namespace {

constexpr const char* kShownProperty = "zanthFocusRingShown";
constexpr const char* kForcedProperty = "zanthFocusRingForced";

// How the focus last moved in the control's window: a focus given back (a dialog closing, the
// window raised) keeps that way's look.
constexpr const char* kKeyboardWindowProperty = "zanthFocusByKeyboard";

bool movedByKeyboard(const QWidget* control) {
    return control->window()->property(kKeyboardWindowProperty).toBool();
}

void setMovedByKeyboard(QWidget* control, bool byKeyboard) {
    control->window()->setProperty(kKeyboardWindowProperty, byKeyboard);
}

void setShown(QWidget* control, bool shown) {
    if (control->property(kShownProperty).toBool() == shown)
        return;
    control->setProperty(kShownProperty, shown);
    control->update();
}

} // namespace

void FocusRing::attach(QWidget* control) {
    if (control->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    control->installEventFilter(new FocusRing(control));
}

bool FocusRing::shows(const QWidget* control) {
    return (control->hasFocus() && control->property(kShownProperty).toBool()) ||
           control->property(kForcedProperty).toBool();
}

void FocusRing::setForced(QWidget* control, bool forced) {
    control->setProperty(kForcedProperty, forced);
    control->update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    auto* control = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::ShortcutFocusReason)
            setMovedByKeyboard(control, true);
        else if (reason == Qt::MouseFocusReason)
            setMovedByKeyboard(control, false);
        setShown(control, movedByKeyboard(control));
        break;
    }
    case QEvent::FocusOut:
        setShown(control, false);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        setMovedByKeyboard(control, false);
        setShown(control, false);
        break;
    case QEvent::KeyPress:
        // Tab inside a control that keeps the focus (a wheel, a calendar) still means keyboard.
        if (control->hasFocus())
            setShown(control, true);
        break;
    default:
        break;
    }
    return false;
}

void FocusRing::paint(QPainter& painter, const QWidget* control, const QPainterPath& shape) {
    if (!shows(control))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipping(false);
    // The strokes' inner halves: the ring stays inside the control and its shape. A hairline of
    // the page's colour inside the accent keeps the ring visible on an accent-coloured fill.
    QPainterPathStroker stroker;
    stroker.setWidth(2 * (kWidth + 1));
    const QPainterPath outer = stroker.createStroke(shape).intersected(shape);
    stroker.setWidth(2 * kWidth);
    const QPainterPath ring = stroker.createStroke(shape).intersected(shape);
    painter.fillPath(outer.subtracted(ring), control->palette().color(QPalette::Active, QPalette::Base));
    painter.fillPath(ring, control->palette().color(QPalette::Active, QPalette::Highlight));
    painter.restore();
}

void FocusRing::paint(QPainter& painter, const QWidget* control, double radius) {
    if (!shows(control))
        return;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(control->rect()), radius, radius);
    paint(painter, control, shape);
}

} // namespace zanth
