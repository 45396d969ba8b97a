/*
 * Keeps a press progress between 0 and 1 and derives the scale that wrappers bind to. Shrinking
 * and springing back share one animation, so a new run replaces the one under way and carries on
 * from the current value. Runs are ignored before initialize() and after dispose().
 */
#include "zanth_scale_wrapper_state_local.h"

#include <cmath>

namespace zanth {

ZanthScaleWrapperStateLocal::ZanthScaleWrapperStateLocal(std::chrono::milliseconds duration,
                                                         std::chrono::milliseconds reverseDuration,
                                                         std::function<bool()> optimized, QObject* parent)
    : QObject(parent), m_duration(duration), m_reverseDuration(reverseDuration),
      m_optimized(std::move(optimized)) {}

void ZanthScaleWrapperStateLocal::initialize() {
    if (m_controller)
        return;
    m_controller = new QVariantAnimation(this);
    connect(m_controller, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setValue(value.toDouble()); });
}

void ZanthScaleWrapperStateLocal::dispose() {
    if (!m_controller)
        return;
    m_controller->stop();
    delete m_controller;
    m_controller = nullptr;
}

void ZanthScaleWrapperStateLocal::startAnimationScale() {
    if (m_optimized && m_optimized())
        return;
    // The time shrinks with the distance left: with a duration of 200 ms and the value at 0.25,
    // the run takes 150 ms.
    runTo(1.0, int(std::lround(double(m_duration.count()) * (1.0 - m_value))));
}

void ZanthScaleWrapperStateLocal::endAnimationScale() {
    if (m_optimized && m_optimized())
        return;
    runTo(0.0, int(m_reverseDuration.count()));
}

void ZanthScaleWrapperStateLocal::runTo(double target, int ms) {
    if (!m_controller)
        return;
    m_controller->stop();
    if (ms <= 0 || m_value == target) {
        setValue(target);
        return;
    }
    m_controller->setStartValue(m_value);
    m_controller->setEndValue(target);
    m_controller->setDuration(ms);
    m_controller->start();
}

void ZanthScaleWrapperStateLocal::setValue(double value) {
    m_value = value;
    // Progress 0.5 gives 1.0 - 0.05 * 0.5 = 0.975.
    m_scale = 1.0 + (smallest - 1.0) * value;
}

} // namespace zanth
