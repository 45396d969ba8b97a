#include "scale_surface.h"

#include "spring_curve.h"

#include <QGraphicsEffect>
#include <QMouseEvent>
#include <QPainter>

namespace zanth {

// Draws its widget, children included, from one snapshot of it taken when the effect is set,
// scaled about the centre.
class ScaleSnapshotEffect : public QGraphicsEffect {
public:
    explicit ScaleSnapshotEffect(QObject* parent) : QGraphicsEffect(parent) {}
    void setScale(double scale) {
        m_scale = scale;
        update();
    }

protected:
    void draw(QPainter* painter) override {
        if (m_snapshot.isNull()) {
            QPoint offset;
            m_snapshot = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
            m_offset = offset;
        }
        const QRectF box(m_offset, m_snapshot.deviceIndependentSize());
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(box.center());
        painter->scale(m_scale, m_scale);
        painter->translate(-box.center());
        painter->drawPixmap(box.topLeft(), m_snapshot);
        painter->restore();
    }

private:
    double m_scale = 1;
    QPixmap m_snapshot;
    QPointF m_offset;
};

ScaleSurface::ScaleSurface(QWidget* parent) : QWidget(parent) {
    m_animation.setDuration(defaultDurationMs);
    m_animation.setEasingCurve(pressSpringCurve());
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyScale(value.toDouble()); });
    setCursor(Qt::PointingHandCursor);
}

ScaleSurface::~ScaleSurface() = default;

void ScaleSurface::applyScale(double scale) {
    m_scale = scale;
    if (qFuzzyCompare(scale, 1.0)) {
        m_scale = 1.0;
        if (m_effect) {
            setGraphicsEffect(nullptr); // deletes it: the widget is live again
            m_effect = nullptr;
        }
        return;
    }
    if (!m_effect) {
        m_effect = new ScaleSnapshotEffect(this);
        setGraphicsEffect(m_effect);
    }
    m_effect->setScale(scale);
}

void ScaleSurface::setForcedScale(double scale) {
    m_animation.stop();
    applyScale(scale);
}

void ScaleSurface::animateTo(double target) {
    m_animation.stop();
    if (m_still && m_still()) {
        applyScale(1.0);
        return;
    }
    m_animation.setStartValue(m_scale);
    m_animation.setEndValue(target);
    m_animation.start();
}

void ScaleSurface::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled() || (!m_tap && !m_longPress)) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->button() == Qt::RightButton && m_longPress) {
        // The secondary button is the desktop's long press.
        const LongPress longPress = m_longPress;
        longPress(mapToGlobal(QPoint(0, 0)));
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    animateTo(m_pressedScale);
}

void ScaleSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = false;
    animateTo(1.0);
    if (rect().contains(event->position().toPoint()) && m_tap) {
        const Tap tap = m_tap;
        tap();
    }
}

void ScaleSurface::cancelPress() {
    if (!m_pressed)
        return;
    m_pressed = false;
    animateTo(1.0);
}

void ScaleSurface::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        cancelPress();
    QWidget::changeEvent(event);
}

} // namespace zanth
