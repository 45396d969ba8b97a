#pragma once

#include "kit_context.h"

#include <QVariantAnimation>
#include <QWidget>

namespace zanth {

// The large twelve-tick spinner in the brand greens (calls being set up), 80 x 80. The lightest
// tick steps one place clockwise every twelfth of a second; the ticks behind it grow darker. It
// turns while visible, also in the optimized mode.
class ZanthCircularActivityIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int tickCount = 12;
    static constexpr double radius = 40;
    static constexpr int periodMs = 1000;

    explicit ZanthCircularActivityIndicator(KitContext& kit, QWidget* parent = nullptr);

    // 0..11: how many places the lightest tick has moved.
    int step() const;
    bool isTurning() const { return m_turn.state() == QAbstractAnimation::Running; }
    // Tick i's colour at a step: from the brand green at its head through deep green and on past it.
    QColor tickColour(int tick, int step) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    KitContext& m_kit;
    QVariantAnimation m_turn;
    double m_value = 0;
};

} // namespace zanth
