#include "zanth_circular_progress_indicator.h"

#include <QPainter>

#include <cmath>

namespace zanth {

ZanthCircularProgressIndicator::ZanthCircularProgressIndicator(KitContext& kit, Settings settings,
                                                               QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    if (m_settings.size) {
        const int side = static_cast<int>(std::lround(*m_settings.size));
        setFixedSize(side, side);
    } else {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // The toolkit's spinner: one turn of its rhythm in 1333 ms, for ever.
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(1.0);
    m_turn.setDuration(1333);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_phase = v.toDouble();
        update();
    });
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&m_kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

QColor ZanthCircularProgressIndicator::arcColour() const {
    return m_settings.colour ? *m_settings.colour : qcolor(m_kit.theme().colors().progress);
}

QSize ZanthCircularProgressIndicator::sizeHint() const {
    if (m_settings.size) {
        const int side = static_cast<int>(std::lround(*m_settings.size));
        return QSize(side, side);
    }
    return QSize(36, 36);
}

void ZanthCircularProgressIndicator::showEvent(QShowEvent* event) {
    m_turn.start();
    QWidget::showEvent(event);
}

void ZanthCircularProgressIndicator::hideEvent(QHideEvent* event) {
    m_turn.stop();
    QWidget::hideEvent(event);
}

void ZanthCircularProgressIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_settings.background);
    // The toolkit's spinner is 36 across inside its box, centred; it never exceeds the box.
    const double side = std::min({36.0 + m_settings.strokeWidth, double(width()), double(height())});
    const double d = std::max(0.0, side - m_settings.strokeWidth);
    if (d <= 0)
        return;
    const QRectF arc(QRectF(rect()).center() - QPointF(d / 2, d / 2), QSizeF(d, d));
    // The arc's head runs ahead and its tail catches up: length between 10 and 270 degrees.
    // Shifted so that the first frame already shows a visible arc.
    const double t = std::fmod(m_phase + 0.3, 1.0);
    const double sweep = 10 + 260 * (0.5 - 0.5 * std::cos(t * 2 * M_PI));
    const double start = -t * 720 - (t > 0.5 ? 260 * (t - 0.5) * 2 : 0);
    QPen pen(arcColour(), m_settings.strokeWidth);
    pen.setCapStyle(Qt::SquareCap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen);
    p.drawArc(arc, static_cast<int>(std::lround((90 + start) * 16)),
              static_cast<int>(std::lround(-sweep * 16)));
}

} // namespace zanth
