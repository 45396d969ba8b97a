/*
 * Turns mouse presses into a springing scale and into tap or long-press callbacks. A left press or
 * its end goes through animateTo, whose animation feeds each value to applyScale, and that hands
 * it to the snapshot effect and keeps the scale really shown in m_scale. A release, or being
 * disabled, ends the press.
 */
#include "scale_surface.h"

#include "snapshot_scale_effect.h"
#include "spring_curve.h"

#include <QMouseEvent>
#include <QPainter>

namespace zanth {

ScaleSurface::ScaleSurface(QWidget* parent) : QWidget(parent) {
    m_animation.setDuration(defaultDurationMs);
    m_animation.setEasingCurve(pressSpringCurve());
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyScale(value.toDouble()); });
    setCursor(Qt::PointingHandCursor);
}

ScaleSurface::~ScaleSurface() = default;

void ScaleSurface::applyScale(double scale) {
    m_scale = SnapshotScaleEffect::show(*this, m_effect, scale);
}

void ScaleSurface::setForcedScale(double scale) {
    m_animation.stop();
    applyScale(scale);
}

void ScaleSurface::animateTo(double target) {
    m_animation.stop();
    if (m_still && m_still()) {
        applyScale(1.0);
        return;
    }
    // Starts from the scale on screen, so a release halfway through the shrink, say at 0.97,
    // springs back from there without a jump.
    m_animation.setStartValue(m_scale);
    m_animation.setEndValue(target);
    m_animation.start();
}

void ScaleSurface::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled() || (!m_tap && !m_longPress)) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->button() == Qt::RightButton && m_longPress) {
        // The secondary button is the desktop's long press.
        const LongPress longPress = m_longPress;
        // Runs a local copy, so the callback stays alive even if it replaces m_longPress or
        // destroys the surface; no member is touched after it.
        longPress(mapToGlobal(QPoint(0, 0)));
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    animateTo(m_pressedScale);
}

void ScaleSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = false;
    animateTo(1.0);
    // The press has ended and the spring back has begun before the tap runs. A release outside the
    // surface springs back without a tap.
    if (rect().contains(event->position().toPoint()) && m_tap) {
        const Tap tap = m_tap;
        tap();
    }
}

void ScaleSurface::cancelPress() {
    if (!m_pressed)
        return;
    m_pressed = false;
    animateTo(1.0);
}

void ScaleSurface::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        cancelPress();
    QWidget::changeEvent(event);
}

} // namespace zanth
