/*
 * Fades the whole child subtree through a graphics effect on the wrapper, so the child takes no
 * part in it. The first show event starts the animation, its values go through applyOpacity, and
 * reaching 1 removes the effect. jumpTo takes the same path but also marks the fade as started, so
 * a first show after it leaves the chosen state alone.
 */
#include "animated_fade.h"

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth {

AnimatedFade::AnimatedFade(KitContext& kit, QWidget* child, std::optional<int> durationMs,
                           double startOpacity, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_start(startOpacity), m_opacity(1) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    m_fade.setDuration(durationMs.value_or(defaultDurationMs));
    m_fade.setStartValue(m_start);
    m_fade.setEndValue(1.0);
    // The standard ease: cubic Bezier (0.25, 0.1) (0.25, 1.0).
    QEasingCurve ease(QEasingCurve::BezierSpline);
    ease.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1, 1));
    m_fade.setEasingCurve(ease);
    connect(&m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { applyOpacity(v.toDouble()); });
}

void AnimatedFade::applyOpacity(double opacity) {
    m_opacity = opacity;
    if (opacity >= 1.0) {
        m_opacity = 1.0;
        setGraphicsEffect(nullptr); // painted directly again
        return;
    }
    // Qt deletes an effect when it is replaced or set to null, so after full opacity the cast
    // gives null and a new effect is built.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

void AnimatedFade::jumpTo(double progress) {
    m_started = true;
    m_fade.stop();
    const double t = std::clamp(progress, 0.0, 1.0);
    // The curve only bends time, so the start opacity is mixed in here: from 0.2, an eased value
    // of 0.5 gives 0.2 + 0.8 * 0.5 = 0.6.
    applyOpacity(m_start + (1.0 - m_start) * m_fade.easingCurve().valueForProgress(t));
}

void AnimatedFade::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    if (m_kit.optimizedGraphics() || m_fade.duration() <= 0)
        return; // at its end
    // Set before the start, so the child does not flash at full opacity.
    applyOpacity(m_start);
    m_fade.start();
}

} // namespace zanth
