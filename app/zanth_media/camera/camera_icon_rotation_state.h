#pragma once

#include <QObject>
#include <QVariantAnimation>

namespace zanth {

// Keeps the camera page's icons upright while the device turns: each turn of the device turns
// them the other way, animated over the last quarter turn. The icons end at −angle/360 of a turn.
class CameraIconRotationState : public QObject {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 300;

    explicit CameraIconRotationState(QObject* parent = nullptr);

    void initialize();
    // Turns the icons from the angle they were turned for to this one (0, 90, 180 or 270).
    void rotateIcon(int newAngle);
    void dispose();

    // The icons' turn now, in full turns clockwise.
    double animation() const;
    // The device angle the icons were last turned for, and their target turn in [0, 1).
    int angle() const { return m_angle; }
    double turns() const { return m_turns; }
    const QVariantAnimation& controllerRotation() const { return m_controllerRotation; }

Q_SIGNALS:
    void animationChanged(double turns);

private:
    void setRotateAnimation(bool clockwise, bool useLargeStep = false);

    QVariantAnimation m_controllerRotation;
    int m_angle = 0;
    double m_turns = 0;
};

} // namespace zanth
