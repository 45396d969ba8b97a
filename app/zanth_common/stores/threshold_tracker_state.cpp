#include "threshold_tracker_state.h"

#include "zanth_common/stores/base/property_batch.h"

#include <cmath>

namespace zanth {

void ThresholdTrackerState::setStartPoint(QPointF point) {
    m_startPoint = point;
    calcThresholdPassed();
}

void ThresholdTrackerState::setEndPoint(QPointF point) {
    m_endPoint = point;
    calcThresholdPassed();
}

void ThresholdTrackerState::resetPoints() {
    PropertyBatch batch;
    m_startPoint = std::nullopt;
    m_endPoint = std::nullopt;
    m_thresholdPassed = false;
}

void ThresholdTrackerState::calcThresholdPassed() {
    const std::optional<QPointF> start = m_startPoint;
    const std::optional<QPointF> end = m_endPoint;
    if (!start || !end || m_thresholdPassed)
        return;
    const QPointF delta = *end - *start;
    m_thresholdPassed = std::hypot(delta.x(), delta.y()) > threshold;
}

} // namespace zanth
