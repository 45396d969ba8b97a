#pragma once

#include "kit_context.h"

#include <QVariantAnimation>
#include <QWidget>

namespace zanth {

class SnapshotScaleEffect;

// Grows its child in once, when first shown: from 0.96 to 1.0 about the centre, linearly, in
// 180 ms. The child is drawn from a snapshot meanwhile. In the optimized mode it starts at its end.
class ScaleAnimationWrapper : public QWidget {
    Q_OBJECT
public:
    static constexpr double startScale = 0.96;
    static constexpr int durationMs = 180;

    ScaleAnimationWrapper(KitContext& kit, QWidget* child, QWidget* parent = nullptr);
    ~ScaleAnimationWrapper() override;

    double scale() const { return m_scale; }
    bool isAnimating() const { return m_grow.state() == QAbstractAnimation::Running; }
    // Stops at a point of the growth (0..1 of its time), for pictures of its states.
    void jumpTo(double progress);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyScale(double scale);

    KitContext& m_kit;
    double m_scale = 1;
    bool m_started = false;
    QVariantAnimation m_grow;
    SnapshotScaleEffect* m_effect = nullptr; // owned by this widget while set
};

} // namespace zanth
