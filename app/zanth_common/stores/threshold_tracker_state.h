#pragma once

#include "zanth_common/stores/base/binding_storage.h"

#include <QObject>
#include <QPointF>
#include <QProperty>

#include <optional>

namespace zanth {

// Whether a pointer has slid farther than the threshold from where it went down. Once passed it
// stays passed until resetPoints().
class ThresholdTrackerState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool thresholdPassed READ thresholdPassed NOTIFY thresholdPassedChanged BINDABLE
                   bindableThresholdPassed)
public:
    explicit ThresholdTrackerState(QObject* parent = nullptr) : QObject(parent) {
        reserveBindingStorage(this, m_startPoint, m_endPoint, m_thresholdPassed);
    }

    // Logical pixels.
    double threshold = 35.0;

    bool thresholdPassed() const { return m_thresholdPassed; }
    QBindable<bool> bindableThresholdPassed() { return &m_thresholdPassed; }
    std::optional<QPointF> startPoint() const { return m_startPoint; }
    std::optional<QPointF> endPoint() const { return m_endPoint; }

    // Window coordinates.
    void setStartPoint(QPointF point);
    void setEndPoint(QPointF point);
    void resetPoints();

Q_SIGNALS:
    void startPointChanged();
    void endPointChanged();
    void thresholdPassedChanged();

private:
    void calcThresholdPassed();

    Q_OBJECT_BINDABLE_PROPERTY(ThresholdTrackerState, std::optional<QPointF>, m_startPoint,
                               &ThresholdTrackerState::startPointChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ThresholdTrackerState, std::optional<QPointF>, m_endPoint,
                               &ThresholdTrackerState::endPointChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ThresholdTrackerState, bool, m_thresholdPassed, false,
                                         &ThresholdTrackerState::thresholdPassedChanged)
};

} // namespace zanth
