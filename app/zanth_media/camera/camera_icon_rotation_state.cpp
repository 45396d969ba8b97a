#include "camera_icon_rotation_state.h"

namespace zanth {

CameraIconRotationState::CameraIconRotationState(QObject* parent) : QObject(parent) {
    connect(&m_controllerRotation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { Q_EMIT animationChanged(value.toDouble()); });
}

void CameraIconRotationState::initialize() {
    m_controllerRotation.setDuration(kDurationMs);
    m_controllerRotation.setStartValue(0.0);
    m_controllerRotation.setEndValue(0.25);
}

double CameraIconRotationState::animation() const {
    // Before the first turn the driver stands at its start.
    if (m_controllerRotation.state() == QAbstractAnimation::Stopped && m_controllerRotation.currentTime() == 0)
        return m_controllerRotation.startValue().toDouble();
    return m_controllerRotation.currentValue().toDouble();
}

void CameraIconRotationState::rotateIcon(int newAngle) {
    // +1 a quarter clockwise, −1 a quarter the other way, ±2 half a turn.
    auto index = [](int angle) { return ((angle / 90) % 4 + 4) % 4; };
    static constexpr int kSteps[4][4] = {
        {0, -1, -2, 1},
        {1, 0, -1, -2},
        {2, 1, 0, -1},
        {-1, 2, 1, 0},
    };
    const int step = kSteps[index(m_angle)][index(newAngle)];
    if (step != 0)
        setRotateAnimation(step > 0, step == 2 || step == -2);
    m_angle = newAngle;
}

void CameraIconRotationState::setRotateAnimation(bool clockwise, bool useLargeStep) {
    const double step = useLargeStep ? 0.5 : 0.25;
    m_turns += clockwise ? step : -step;
    if (m_turns >= 1)
        m_turns -= 1;
    if (m_turns < 0)
        m_turns += 1;
    // Only the last quarter moves, whatever the step.
    m_controllerRotation.stop();
    m_controllerRotation.setStartValue(clockwise ? m_turns - 0.25 : m_turns + 0.25);
    m_controllerRotation.setEndValue(m_turns);
    m_controllerRotation.setCurrentTime(0);
    m_controllerRotation.start();
}

void CameraIconRotationState::dispose() {
    m_controllerRotation.stop();
}

} // namespace zanth
