/*
 * Draws a ring of coloured slices and sweeps it in once, on the first show. The animation moves
 * m_sweep from 0 to 1 and asks for a repaint at each step; paintEvent passes the current state to
 * paintRing, which is static and depends on its arguments alone. Once m_started is set, hiding and
 * showing the widget doesn't replay the sweep.
 */
#include "zanth_ring_chart.h"

#include "zanth_common/ui/kit/kit_context.h"

#include <QPainter>
#include <QPainterPath>

namespace zanth {

ZanthRingChart::ZanthRingChart(KitContext& kit, Slices slices, QColor base, double thickness, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_slices(std::move(slices)), m_base(std::move(base)), m_thickness(thickness) {
    setObjectName(QStringLiteral("ZanthRingChart"));
    m_animation.setDuration(kSweepMs);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_sweep = value.toDouble();
        update();
    });
}

void ZanthRingChart::finishSweep() {
    // Set here too, so that a first show after this call doesn't run the sweep from 0 again.
    m_started = true;
    m_animation.stop();
    m_sweep = 1;
    update();
}

void ZanthRingChart::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    if (m_kit.optimizedGraphics()) {
        finishSweep();
        return;
    }
    m_animation.start();
}

void ZanthRingChart::paintRing(QPainter& p, const QRectF& square, const Slices& slices, const QColor& base,
                               double thickness, double sweep) {
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on its path, so the path is inset by half the thickness: a 100 px square
    // with thickness 10 gives an ellipse from 5 to 95, its stroke ending at the square's edge.
    const QRectF ring = square.adjusted(thickness / 2, thickness / 2, -thickness / 2, -thickness / 2);
    QPen pen(base, thickness, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
    double total = 0;
    for (const auto& slice : slices)
        total += std::max(0.0, slice.second);
    if (total <= 0)
        return;
    const double drawn = 360.0 * std::clamp(sweep, 0.0, 1.0);
    double start = 0;
    for (const auto& slice : slices) {
        const double span = 360.0 * std::max(0.0, slice.second) / total;
        // For values 1 and 3 at sweep 0.5, drawn is 180: the first slice shows all of its 90
        // degrees, the second 90 of its 270.
        const double visible = std::min(span, drawn - start);
        if (visible <= 0)
            break;
        if (slice.first.alpha() > 0) {
            pen.setColor(slice.first);
            p.setPen(pen);
            // Qt counts angles anticlockwise in sixteenths; the ring runs clockwise from 0.
            p.drawArc(ring, int(-start * 16), int(-visible * 16));
        }
        // Moves on by the full span, past transparent slices too, so later slices keep their
        // angles.
        start += span;
    }
}

void ZanthRingChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double side = std::min(width(), height());
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    paintRing(p, square, m_slices, m_base, m_thickness, m_sweep);
}

} // namespace zanth
