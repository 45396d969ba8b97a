/*
 * Draws a row of page dots in which one stretched, coloured dot slides along the row. setCurrent()
 * starts an animation of m_shown, a fractional page number, and its ticks repaint the widget.
 * paintEvent() takes the widths, through dotRects(), and the colours from the same activeness()
 * values, so shape and colour change together.
 */
#include "expanding_dots_indicator.h"

#include "zanth_common/ui/kit/kit_context.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zanth::workspace {

ExpandingDotsIndicator::ExpandingDotsIndicator(KitContext& kit, int count, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_count(std::max(0, count)) {
    setObjectName(QStringLiteral("OnBoardingDots"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QEasingCurve easeInOut(QEasingCurve::BezierSpline);
    easeInOut.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    m_move.setEasingCurve(easeInOut);
    m_move.setDuration(kMoveMs);
    connect(&m_move, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = value.toDouble();
        update();
    });
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

void ExpandingDotsIndicator::setCurrent(int index) {
    index = std::clamp(index, 0, std::max(0, m_count - 1));
    if (index == m_current)
        return;
    m_current = index;
    m_move.stop();
    // From where the dots are drawn now, not from the page last asked for: a change in the middle
    // of a move goes on without a jump.
    m_move.setStartValue(m_shown);
    m_move.setEndValue(double(index));
    m_move.start();
}

QList<double> ExpandingDotsIndicator::activeness() const {
    QList<double> result;
    // Two neighbours share a total of 1: with m_shown at 1.25, dot 1 gets 0.75, dot 2 gets 0.25
    // and the others 0.
    for (int i = 0; i < m_count; ++i)
        result << std::max(0.0, 1.0 - std::abs(i - m_shown));
    return result;
}

QList<QRectF> ExpandingDotsIndicator::dotRects() const {
    QList<QRectF> rects;
    double x = 0;
    const double y = (height() - kDot) / 2.0;
    for (const double active : activeness()) {
        // A share of 0.75 gives 8 + 48 * 0.75 = 44, and one of 0.25 gives 20.
        const double w = kDot + (kExpansion - 1) * kDot * active;
        rects << QRectF(x, y, w, kDot);
        x += w + kSpacing;
    }
    return rects;
}

QSize ExpandingDotsIndicator::sizeHint() const {
    if (m_count == 0)
        return {0, kDot};
    // The shares add up to one full stretch, so the width holds still during a move: three dots
    // take 24 + 48 + 16 = 88.
    const double width = m_count * kDot + (kExpansion - 1) * kDot + (m_count - 1) * kSpacing;
    return {int(std::ceil(width)), kDot};
}

void ExpandingDotsIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const ThemeColors& colors = m_kit.theme().colors();
    const QColor on = qcolor(colors.brandGreen);
    const QColor off = qcolor(colors.pageDot);
    const QList<double> active = activeness();
    const QList<QRectF> rects = dotRects();
    for (int i = 0; i < rects.size(); ++i) {
        const double t = active[i];
        const QColor colour = QColor::fromRgbF(off.redF() + (on.redF() - off.redF()) * t,
                                               off.greenF() + (on.greenF() - off.greenF()) * t,
                                               off.blueF() + (on.blueF() - off.blueF()) * t);
        painter.setBrush(colour);
        painter.drawRoundedRect(rects[i], kDot / 2.0, kDot / 2.0);
    }
}

} // namespace zanth::workspace
