/*
 * Paints a decorated surface that answers the mouse with a hover tint, a press highlight and a
 * growing splash, and runs callbacks for taps and long presses. A press records its point and
 * starts the grow animation; the release starts the fade and runs the tap if the pointer is still
 * inside. Both animations only write the splash's radius share or opacity and ask for a repaint.
 * The paint event then derives everything from this state, and a forced look overrides the real
 * one.
 */
#include "ink_surface.h"

#include "focus_ring.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zanth {

InkSurface::InkSurface(QWidget* parent) : QWidget(parent) {
    m_grow.setDuration(splashMs);
    m_grow.setStartValue(0.0);
    m_grow.setEndValue(1.0);
    m_grow.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_splashProgress = v.toDouble();
        update();
    });
    m_fade.setDuration(splashMs);
    m_fade.setStartValue(1.0);
    m_fade.setEndValue(0.0);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_splashOpacity = v.toDouble();
        update();
    });
    setAttribute(Qt::WA_Hover);
    FocusRing::attach(this);
}

void InkSurface::setOnTap(Tap tap) {
    m_tap = std::move(tap);
    // An empty tap takes the hand cursor and the Tab stop away again, unless a long press is still
    // set.
    setCursor(isInteractive() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(isInteractive() ? Qt::TabFocus : Qt::NoFocus);
}

bool InkSurface::trigger() {
    if (!m_tap || !isEnabled())
        return false;
    // The callback may delete this surface (a rebuild): copy it first.
    const Tap tap = m_tap;
    tap();
    return true;
}

void InkSurface::setOnLongPress(LongPress longPress) {
    m_longPress = std::move(longPress);
    setCursor(isInteractive() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void InkSurface::setDecoration(const Decoration& decoration) {
    m_decoration = decoration;
    update();
}

void InkSurface::setHoverColour(const QColor& colour) {
    m_hover = colour;
    update();
}

void InkSurface::setHighlightColour(const QColor& colour) {
    m_highlight = colour;
    update();
}

void InkSurface::setSplashColour(const QColor& colour) {
    m_splash = colour;
    update();
}

// The forced look wins over a press, and a press over hovering. Hovering counts only while the
// surface is enabled and has something to run.
InkSurface::Look InkSurface::look() const {
    if (m_forced)
        return *m_forced;
    if (m_pressed)
        return Look::pressed;
    return m_hovered && isInteractive() && isEnabled() ? Look::hovered : Look::idle;
}

void InkSurface::setForcedLook(std::optional<Look> look) {
    m_forced = look;
    update();
}

void InkSurface::setForcedSplash(QPointF centre, double progress) {
    m_splashCentre = centre;
    m_splashProgress = std::clamp(progress, 0.0, 1.0);
    m_splashOpacity = 1;
    update();
}

QPainterPath InkSurface::clipShape() const {
    return decoration::shape(QRectF(rect()), m_decoration.radii, m_decoration.circle);
}

// The distance to the farthest corner, so that a full-grown splash covers the whole surface. On a
// 100 by 40 surface pressed at (30, 20) it is hypot(70, 20), about 73.
double InkSurface::splashRadius(QPointF centre) const {
    const QRectF r(rect());
    double farthest = 0;
    for (QPointF corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        farthest = std::max(farthest, std::hypot(corner.x() - centre.x(), corner.y() - centre.y()));
    return farthest;
}

void InkSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    decoration::paint(painter, QRectF(rect()), m_decoration);
    const Look current = look();
    // Opacity alone does not show a splash: it must also be held, fading out or forced. This keeps
    // the splash visible after the release, when the look is no longer pressed.
    const bool splashing =
        m_splashOpacity > 0 && (m_pressed || m_fade.state() == QAbstractAnimation::Running ||
                                (m_forced && *m_forced == Look::pressed));
    if (current == Look::idle && !splashing) {
        FocusRing::paint(painter, this, clipShape());
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(clipShape());
    if (current == Look::hovered)
        painter.fillRect(rect(), hoverColour());
    if (current == Look::pressed)
        painter.fillRect(rect(), m_highlight);
    if (splashing) {
        QColor colour = m_splash;
        // The fade scales the colour's own alpha: 0x66 (102) at half opacity gives 51.
        colour.setAlphaF(colour.alphaF() * m_splashOpacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        const double radius = splashRadius(m_splashCentre) * m_splashProgress;
        painter.drawEllipse(m_splashCentre, radius, radius);
    }
    FocusRing::paint(painter, this, clipShape());
}

QColor InkSurface::hoverColour() const {
    if (m_hover.isValid())
        return m_hover;
    // A tint of the text colour: dark on a light page, light on a dark one.
    QColor tint = palette().color(QPalette::WindowText);
    // The tint's alpha is out of 255: about 8 % for light text, about 4 % for dark text.
    tint.setAlpha(tint.lightness() > 127 ? 20 : 10);
    return tint;
}

void InkSurface::mousePressEvent(QMouseEvent* event) {
    if (!isInteractive() || !isEnabled()) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // A right click runs the long press at once, on the press and not the release, and is
        // taken even when there is none. It leaves m_pressed alone, so no ink appears.
        event->accept();
        if (m_longPress)
            m_longPress(mapToGlobal(QPoint(0, 0)));
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = true;
    m_splashCentre = event->position();
    m_splashOpacity = 1;
    // A fade still running from the last click would go on lowering the opacity just set to 1.
    m_fade.stop();
    m_grow.stop();
    m_grow.start();
    update();
}

void InkSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = false;
    // The grow animation is not stopped, so after a quick click the splash goes on spreading while
    // it fades.
    m_fade.start();
    update();
    if (rect().contains(event->position().toPoint()) && m_tap) {
        // The callback may delete this surface (a rebuild): copy it first.
        const Tap tap = m_tap;
        tap();
    }
}

void InkSurface::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void InkSurface::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void InkSurface::keyPressEvent(QKeyEvent* event) {
    // A key held down repeats its press event; ignoring the repeats gives one tap per stroke.
    if (m_tap && !event->isAutoRepeat() &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        const Tap tap = m_tap;
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InkSurface::changeEvent(QEvent* event) {
    // Disabled in the middle of a press, the surface forgets it: the highlight and splash go, and
    // the later release runs no tap.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_pressed = false;
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace zanth
