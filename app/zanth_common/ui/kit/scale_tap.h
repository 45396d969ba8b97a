#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/utils/timers.h"

#include <QPoint>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class SnapshotScaleEffect;

// Whether a press scales the card: only tap does.
enum class ScaleTapType { tap, none };

// The press feedback of tappable cards: while pressed the child shrinks to 95 % about its centre
// on the press spring and comes back on release or cancel, from wherever it stands. Taps and long
// presses become the card's actions; a right click runs the long press at once. The long press
// gets the card's top-left corner on the screen. Without any action the card takes no input.
// By keyboard a card with actions is a Tab stop: Space or Enter taps it, the Menu key or
// Shift+F10 runs its long press, and its focus ring is drawn over the child.
class ScaleTap : public QWidget {
    Q_OBJECT
public:
    using Tap = std::function<void()>;
    using LongPress = std::function<void(double x, double y)>;

    static constexpr double kPressedScale = 0.95;
    static constexpr int kDurationMs = 300;
    static constexpr int kLongPressMs = 500;

    // Takes the child.
    ScaleTap(QWidget* child, Tap onTap, LongPress onLongPress, ScaleTapType type = ScaleTapType::tap,
             QWidget* parent = nullptr);
    ~ScaleTap() override;

    double scale() const { return m_scale; }
    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }
    QWidget* child() const { return m_child; }
    // The card's top-left corner on the screen, from the last press (0 for each part without one).
    QPointF offset() const;
    // Stops for good: after this no press starts an animation.
    void dispose();
    // Asked when an animation would start: true keeps the card at full size (the optimized mode).
    void setStill(std::function<bool()> still) { m_still = std::move(still); }
    // Draws the card at a fixed scale (the gallery's pressed state).
    void setForcedScale(double scale);
    bool isDisposed() const { return m_disposed; }
    // The corners the focus ring follows (the child's decoration).
    void setRingRadii(const CornerRadii& radii) { m_ringRadii = radii; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool handlesInput() const { return m_tap || m_longPress; }
    void animateTo(double target);
    void applyScale(double scale);
    void cancel();
    void runLongPressAtCorner();

    QWidget* m_child;
    Tap m_tap;
    LongPress m_longPress;
    ScaleTapType m_type;
    std::function<bool()> m_still;
    CornerRadii m_ringRadii;
    double m_scale = 1.0;
    bool m_pressed = false;
    bool m_disposed = false;
    bool m_longPressed = false;
    std::optional<QPointF> m_pressGlobal;
    std::optional<QPointF> m_pressLocal;
    QVariantAnimation m_animation;
    SnapshotScaleEffect* m_effect = nullptr;
    TimerPtr m_hold;
};

} // namespace zanth
