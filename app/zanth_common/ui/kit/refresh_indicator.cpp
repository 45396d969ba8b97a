#include "refresh_indicator.h"

#include <QPainter>
#include <QVariantAnimation>

namespace zanth {

RefreshIndicator::RefreshIndicator(QColor colour, double strokeWidth, QWidget* parent)
    : QWidget(parent), m_colour(colour), m_stroke(strokeWidth) {
    setFixedSize(kSide, kSide);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin = new QVariantAnimation(this);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(1.0);
    m_spin->setDuration(1000);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_turn = value.toDouble();
        update();
    });
    hide();
}

void RefreshIndicator::setProgress(double progress) {
    m_progress = std::clamp(progress, 0.0, 1.0);
    update();
}

void RefreshIndicator::setSpinning(bool on) {
    if (on) {
        m_progress = 0.8;
        m_spin->start();
    } else {
        m_spin->stop();
    }
    update();
}

bool RefreshIndicator::isSpinning() const {
    return m_spin->state() == QAbstractAnimation::Running;
}

void RefreshIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
    QPen pen(m_colour, m_stroke);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF arc = QRectF(rect()).adjusted(11, 11, -11, -11);
    const int start = static_cast<int>((90 - m_turn * 360) * 16);
    painter.drawArc(arc, start, -static_cast<int>(m_progress * 300 * 16));
}

} // namespace zanth
