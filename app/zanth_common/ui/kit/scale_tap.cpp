/*
 * Turns mouse and keyboard input into two callbacks and a press animation. A press stores where it
 * happened, may start the long-press timer and shrinks the card; release or cancel clears
 * m_pressed, drops the timer and animates back, and release also decides whether the press was a
 * tap. Animated and forced scales both go through applyScale, which keeps the result in m_scale as
 * the start of the next animation. After dispose, presses are ignored and no animation starts.
 */
#include "scale_tap.h"

#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/snapshot_scale_effect.h"
#include "zanth_common/ui/primitives/spring_curve.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zanth {

ScaleTap::ScaleTap(QWidget* child, Tap onTap, LongPress onLongPress, ScaleTapType type, QWidget* parent)
    : QWidget(parent), m_child(child ? child : new QWidget), m_tap(std::move(onTap)),
      m_longPress(std::move(onLongPress)), m_type(type) {
    // The child fills the card, and the card takes the child's sizes and limits.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_child);
    m_animation.setDuration(kDurationMs);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyScale(value.toDouble()); });
    if (!handlesInput()) {
        // The attribute covers the children as well, so a clickable child inside a card without
        // actions gets no mouse events either. The early return also leaves out the cursor, the
        // Tab stop and the focus ring.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        return;
    }
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    accessible::setRole(this, QAccessible::Button);
    // The child fills the card to its edges: the ring goes over it.
    FocusRing::attachOverOwnChildren(
        this, [this](const QRectF& rect) { return decoration::shape(rect, m_ringRadii); });
}

ScaleTap::~ScaleTap() {
    dispose();
}

// The screen point minus the point inside the card gives the corner: a press at (310, 220) on the
// screen and (10, 20) in the card gives (300, 200).
QPointF ScaleTap::offset() const {
    const QPointF global = m_pressGlobal.value_or(QPointF());
    const QPointF local = m_pressLocal.value_or(QPointF());
    return QPointF(m_pressGlobal ? global.x() - local.x() : 0, m_pressGlobal ? global.y() - local.y() : 0);
}

void ScaleTap::dispose() {
    m_disposed = true;
    m_animation.stop();
    m_hold.reset();
}

void ScaleTap::applyScale(double scale) {
    m_scale = SnapshotScaleEffect::show(*this, m_effect, scale);
}

void ScaleTap::setForcedScale(double scale) {
    m_animation.stop();
    applyScale(scale);
}

void ScaleTap::animateTo(double target) {
    if (m_disposed)
        return;
    m_animation.stop();
    // Asked at each start, so a change of mode takes effect with the next press or release. The
    // target is dropped here: even a press to 0.95 goes straight to full size.
    if (m_still && m_still()) {
        applyScale(1.0);
        return;
    }
    // A new spring each time, from the scale where the card stands now.
    m_animation.setEasingCurve(pressSpringCurve());
    m_animation.setStartValue(m_scale);
    m_animation.setEndValue(target);
    m_animation.start();
}

void ScaleTap::mousePressEvent(QMouseEvent* event) {
    if (m_disposed || !handlesInput()) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressGlobal = event->globalPosition();
    m_pressLocal = event->position();
    m_pressed = true;
    m_longPressed = false;
    // buttons() must be the right button alone: a right press while another button is held does
    // not run the long press.
    if (event->buttons() == Qt::RightButton && m_longPress) {
        m_longPressed = true;
        const QPointF at = offset();
        const LongPress longPress = m_longPress;
        longPress(at.x(), at.y());
    } else if (event->button() == Qt::LeftButton && m_longPress) {
        QPointer<ScaleTap> self(this);
        m_hold = timers::singleShot(std::chrono::milliseconds(kLongPressMs), [self] {
            // The timer may fire after the card is gone or the press has ended, so the card is
            // reached through a guarded pointer and its state is checked again.
            if (!self || !self->m_pressed || self->m_disposed)
                return;
            self->m_longPressed = true;
            const QPointF at = self->offset();
            const LongPress longPress = self->m_longPress;
            longPress(at.x(), at.y());
        });
    }
    if (m_type == ScaleTapType::tap)
        animateTo(kPressedScale);
}

void ScaleTap::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = false;
    m_hold.reset();
    animateTo(1.0);
    const bool inside = rect().contains(event->position().toPoint());
    // With a long press set, letting go after 200 ms taps, while after 600 ms m_longPressed is
    // already true and the tap is dropped. Without one the flag stays false, and a hold of any
    // length still taps. Letting go outside the card never taps.
    if (event->button() == Qt::LeftButton && inside && !m_longPressed && m_tap && !m_disposed) {
        // The callback may delete the card, and m_tap with it. The local copy keeps the function
        // alive while it runs, and no member is touched after the call.
        const Tap tap = m_tap;
        tap();
    }
}

void ScaleTap::keyPressEvent(QKeyEvent* event) {
    // Auto-repeat is left out so that holding Space or Enter taps once.
    if (m_disposed || event->isAutoRepeat()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    if (m_tap && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        const Tap tap = m_tap;
        tap();
        return;
    }
    if (m_longPress &&
        (key == Qt::Key_Menu || (key == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier))) {
        event->accept();
        runLongPressAtCorner();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScaleTap::contextMenuEvent(QContextMenuEvent* event) {
    // A right press has run the long press already; the keyboard's menu request runs it here.
    if (event->reason() == QContextMenuEvent::Keyboard && m_longPress && !m_disposed)
        runLongPressAtCorner();
    event->accept();
}

// The keyboard has no press point, so the corner is stored as one with a local part of zero;
// offset() then returns this same corner.
void ScaleTap::runLongPressAtCorner() {
    const QPointF corner = mapToGlobal(QPointF(0, 0));
    m_pressGlobal = corner;
    m_pressLocal = QPointF(0, 0);
    const LongPress longPress = m_longPress;
    longPress(corner.x(), corner.y());
}

// With m_pressed cleared, a release that still arrives is ignored and cannot become a tap. Calls
// without a press change nothing, so event() may call this freely.
void ScaleTap::cancel() {
    if (!m_pressed)
        return;
    m_pressed = false;
    m_hold.reset();
    animateTo(1.0);
}

bool ScaleTap::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::UngrabMouse:
    case QEvent::Hide:
    case QEvent::EnabledChange:
        // The press turned into something else (a scroll took the mouse, the card went away).
        cancel();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace zanth
