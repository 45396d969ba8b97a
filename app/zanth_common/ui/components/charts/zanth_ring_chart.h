#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QVariantAnimation>
#include <QWidget>

namespace zanth {

class KitContext;

// A ring of slices in their order from angle 0 round the whole circle, over a base colour that
// shows through transparent slices and stands alone for no data; drawn in over 800 ms, at once in
// the optimised graphics mode. No values, no legend.
class ZanthRingChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSweepMs = 800;
    using Slices = QList<QPair<QColor, double>>;

    ZanthRingChart(KitContext& kit, Slices slices, QColor base, double thickness, QWidget* parent = nullptr);
    // 0 to 1: how much of the circle is drawn.
    double sweep() const { return m_sweep; }
    void finishSweep();
    const Slices& slices() const { return m_slices; }
    // One frame of the ring at a point of its sweep.
    static void paintRing(QPainter& painter, const QRectF& square, const Slices& slices, const QColor& base,
                          double thickness, double sweep);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    KitContext& m_kit;
    Slices m_slices;
    QColor m_base;
    double m_thickness;
    double m_sweep = 0;
    bool m_started = false;
    QVariantAnimation m_animation;
};

} // namespace zanth
