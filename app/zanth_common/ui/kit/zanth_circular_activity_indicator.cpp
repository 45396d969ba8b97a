/*
 * Paints a ring of rounded ticks whose colours move round while the shapes stand still. An endless
 * animation, started on show and stopped on hide, carries m_value from 0 to 1, and step() cuts
 * that into twelve positions. paintEvent reads the step once and asks tickColour for each tick, so
 * the theme's current colours are used at every repaint.
 */
#include "zanth_circular_activity_indicator.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zanth {

namespace {

// Channel-wise linear interpolation that may run past its end, each channel cut to a whole
// number and clamped.
QColor lerpPastEnd(QRgb a, QRgb b, double t) {
    // With t above 1 a channel overshoots its end: from 100 to 40 at t = 11/6 it comes to about
    // -10, which the clamp turns into 0.
    auto channel = [t](int from, int to) {
        return std::clamp(static_cast<int>(from + (to - from) * t), 0, 255);
    };
    return QColor(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)),
                  channel(qAlpha(a), qAlpha(b)));
}

} // namespace

ZanthCircularActivityIndicator::ZanthCircularActivityIndicator(KitContext& kit, QWidget* parent)
    : QWidget(parent), m_kit(kit) {
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(1.0);
    m_turn.setDuration(periodMs);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // step() reads m_value, so the old step must be taken before the assignment. Comparing the
        // two limits repaints to real moves of the ring.
        const int before = step();
        m_value = v.toDouble();
        if (step() != before)
            update();
    });
}

int ZanthCircularActivityIndicator::step() const {
    // At m_value 0.5 the step is 6. At exactly 1.0 the floor gives 12, which the clamp holds at
    // 11.
    return std::clamp(static_cast<int>(std::floor(tickCount * m_value)), 0, tickCount - 1);
}

QColor ZanthCircularActivityIndicator::tickColour(int tick, int atStep) const {
    const ThemeColors& c = m_kit.theme().colors();
    // t is 0 for the lightest tick, 1 six places on and 11/6 at the last. At step 1 the zero falls
    // on tick 11, one place clockwise of tick 0, because the ticks are drawn counter-clockwise.
    const double t = ((tick + atStep) % tickCount) / 6.0;
    return lerpPastEnd(c.brandGreen, c.deepGreen, t);
}

QSize ZanthCircularActivityIndicator::sizeHint() const {
    return QSize(static_cast<int>(2 * radius), static_cast<int>(2 * radius));
}

void ZanthCircularActivityIndicator::showEvent(QShowEvent* event) {
    m_turn.start();
    QWidget::showEvent(event);
}

void ZanthCircularActivityIndicator::hideEvent(QHideEvent* event) {
    m_turn.stop();
    QWidget::hideEvent(event);
}

void ZanthCircularActivityIndicator::paintEvent(QPaintEvent*) {
    // One tick shape, turned by a twelfth of a circle counter-clockwise after each.
    static const QPainterPath tick = [] {
        QPainterPath path;
        // With radius 40 the tick runs from x = -40 to -22 and is 5.6 high, left of the origin.
        // The painter therefore has to be moved to the widget's centre before it turns.
        const double half = 0.7 * radius / 10;
        path.addRoundedRect(QRectF(QPointF(-radius, -half), QPointF(-0.55 * radius, half)), 4, 4);
        return path;
    }();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.translate(QRectF(rect()).center());
    const int now = step();
    for (int i = 0; i < tickCount; ++i) {
        p.setBrush(tickColour(i, now));
        p.drawPath(tick);
        p.rotate(-360.0 / tickCount);
    }
}

} // namespace zanth
