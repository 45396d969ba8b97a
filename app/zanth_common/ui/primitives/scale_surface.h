#pragma once

#include <QVariantAnimation>
#include <QWidget>

#include <functional>

namespace zanth {

class SnapshotScaleEffect;

// A pressable surface that shrinks while pressed and springs back on release (the press spring,
// see spring_curve.h). Widgets cannot be transformed, so while the scale is not 1 the surface
// and its children are drawn from a snapshot, scaled about the centre; at 1 they are live again.
// A right click is a long press. Children that take no mouse input pass presses to it.
class ScaleSurface : public QWidget {
    Q_OBJECT
public:
    using Tap = std::function<void()>;
    using LongPress = std::function<void(QPoint globalTopLeft)>;
    // Asked when a press starts: true keeps the surface still (the optimized graphics mode).
    using Still = std::function<bool()>;

    explicit ScaleSurface(QWidget* parent = nullptr);
    ~ScaleSurface() override;

    void setOnTap(Tap tap) { m_tap = std::move(tap); }
    void setOnLongPress(LongPress longPress) { m_longPress = std::move(longPress); }
    void setStill(Still still) { m_still = std::move(still); }
    void setPressedScale(double scale) { m_pressedScale = scale; }
    void setDurationMs(int ms) { m_animation.setDuration(ms); }

    double scale() const { return m_scale; }
    bool isPressed() const { return m_pressed; }
    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }
    // Draws the surface at a fixed scale (the gallery's pressed state).
    void setForcedScale(double scale);

    static constexpr double defaultPressedScale = 0.95;
    static constexpr int defaultDurationMs = 300;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void animateTo(double target);
    void applyScale(double scale);
    void cancelPress();

    Tap m_tap;
    LongPress m_longPress;
    Still m_still;
    double m_pressedScale = defaultPressedScale;
    double m_scale = 1.0;
    bool m_pressed = false;
    QVariantAnimation m_animation;
    SnapshotScaleEffect* m_effect = nullptr; // owned by this widget while set
};

} // namespace zanth
