#pragma once

#include <QObject>
#include <QProperty>
#include <QVariantAnimation>

#include <chrono>
#include <functional>

namespace zanth {

// The press feedback one or more ZanthScaleWrappers share: a shrink to 95 % while held and a
// quick spring-back. The owner ends the shrink itself where a press turns into something else.
class ZanthScaleWrapperStateLocal : public QObject {
    Q_OBJECT
public:
    static constexpr double smallest = 0.95;

    // optimized: read at each start; while it is true nothing moves.
    ZanthScaleWrapperStateLocal(std::chrono::milliseconds duration, std::chrono::milliseconds reverseDuration,
                                std::function<bool()> optimized = {}, QObject* parent = nullptr);

    std::chrono::milliseconds duration() const { return m_duration; }
    std::chrono::milliseconds reverseDuration() const { return m_reverseDuration; }

    void initialize();
    void dispose();

    // Towards 95 %; a run from part-way takes the rest of the duration.
    void startAnimationScale();
    // Back to 100 % in exactly the reverse duration, from wherever it stands.
    void endAnimationScale();

    // 0 at rest .. 1 fully shrunk.
    double controllerValue() const { return m_value; }
    double scale() const { return m_scale; }
    QBindable<double> bindableScale() { return &m_scale; }

private:
    void runTo(double target, int ms);
    void setValue(double value);

    std::chrono::milliseconds m_duration;
    std::chrono::milliseconds m_reverseDuration;
    std::function<bool()> m_optimized;
    QVariantAnimation* m_controller = nullptr;
    double m_value = 0;
    QProperty<double> m_scale{1.0};
};

} // namespace zanth
