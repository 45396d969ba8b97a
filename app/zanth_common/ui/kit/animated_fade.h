#pragma once

#include "kit_context.h"

#include <QVariantAnimation>
#include <QWidget>

#include <optional>

namespace zanth {

// Fades its child in once, when first shown: from the start opacity to 1 over the duration with
// the standard ease curve. Shown again later it does not fade again; in the optimized mode it
// starts at its end.
class AnimatedFade : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultDurationMs = 1200;

    AnimatedFade(KitContext& kit, QWidget* child, std::optional<int> durationMs = std::nullopt,
                 double startOpacity = 0, QWidget* parent = nullptr);

    double opacity() const { return m_opacity; }
    bool isAnimating() const { return m_fade.state() == QAbstractAnimation::Running; }
    bool hasFaded() const { return m_started && !isAnimating(); }
    // Stops at a point of the fade (0..1 of its time), for pictures of its states.
    void jumpTo(double progress);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyOpacity(double opacity);

    KitContext& m_kit;
    double m_start;
    double m_opacity;
    bool m_started = false;
    QVariantAnimation m_fade;
};

} // namespace zanth
