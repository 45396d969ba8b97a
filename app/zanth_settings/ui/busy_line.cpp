/*
 * Paints a track and a segment that crosses it from left to right, driven by an endless animation
 * that each new value turns into a repaint.
 */
#include "busy_line.h"

#include "zanth_common/ui/kit/kit_context.h"

#include <QPainter>

namespace zanth::settings {

BusyLine::BusyLine(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
    setFixedHeight(2);
    m_run.setStartValue(0.0);
    m_run.setEndValue(1.0);
    m_run.setDuration(1200);
    m_run.setLoopCount(-1);
    connect(&m_run, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void BusyLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ZanthTheme& theme = m_kit.theme();
    painter.fillRect(rect(), qcolor(theme.colors().progressTrack));
    const double at = m_run.currentValue().toDouble();
    const double segment = width() * 0.3;
    // The segment starts and ends just outside the line, so the loop has no visible jump: at width
    // 100 it is 30 wide and its left edge goes from -30 through 35 to 100.
    const double left = (width() + segment) * at - segment;
    painter.fillRect(QRectF(left, 0, segment, height()), qcolor(theme.colors().brandGreen));
}

void BusyLine::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_run.start();
}

void BusyLine::hideEvent(QHideEvent* event) {
    m_run.stop();
    QWidget::hideEvent(event);
}

} // namespace zanth::settings
