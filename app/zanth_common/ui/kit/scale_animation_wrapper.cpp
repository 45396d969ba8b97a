/*
 * Plays a single growth of the wrapped child. The first show event starts an animation whose
 * values reach the snapshot effect through applyScale, and m_started keeps later hides and shows
 * from replaying it. jumpTo takes the same path with a scale of its own.
 */
#include "scale_animation_wrapper.h"

#include "zanth_common/ui/primitives/snapshot_scale_effect.h"

#include <QVBoxLayout>

#include <algorithm>

namespace zanth {

ScaleAnimationWrapper::ScaleAnimationWrapper(KitContext& kit, QWidget* child, QWidget* parent)
    : QWidget(parent), m_kit(kit) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    m_grow.setDuration(durationMs);
    m_grow.setStartValue(startScale);
    m_grow.setEndValue(1.0);
    connect(&m_grow, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { applyScale(v.toDouble()); });
}

ScaleAnimationWrapper::~ScaleAnimationWrapper() = default;

void ScaleAnimationWrapper::applyScale(double scale) {
    m_scale = SnapshotScaleEffect::show(*this, m_effect, std::min(scale, 1.0));
}

// Setting m_started here keeps a first show that comes later from restarting the growth over the
// chosen point. A progress of 0.5 gives 0.96 + 0.04 * 0.5 = 0.98.
void ScaleAnimationWrapper::jumpTo(double progress) {
    m_started = true;
    m_grow.stop();
    applyScale(startScale + (1.0 - startScale) * std::clamp(progress, 0.0, 1.0));
}

void ScaleAnimationWrapper::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    if (m_kit.optimizedGraphics())
        return; // at its end
    applyScale(startScale);
    m_grow.start();
}

} // namespace zanth
