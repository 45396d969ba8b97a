/*
 * Shows a widget at a scale by drawing a stored picture of it; show attaches the effect, updates
 * its scale and detaches it at 1.
 */
#include "snapshot_scale_effect.h"

#include <QPainter>
#include <QWidget>

namespace zanth {

void SnapshotScaleEffect::setScale(double scale) {
    m_scale = scale;
    update();
}

double SnapshotScaleEffect::show(QWidget& widget, SnapshotScaleEffect*& effect, double scale) {
    if (qFuzzyCompare(scale, 1.0)) {
        if (effect) {
            widget.setGraphicsEffect(nullptr); // deletes it
            effect = nullptr;
        }
        return 1.0;
    }
    if (!effect) {
        effect = new SnapshotScaleEffect(&widget);
        // The widget takes ownership, so the caller's pointer is valid only while the effect stays
        // set.
        widget.setGraphicsEffect(effect);
    }
    effect->setScale(scale);
    return scale;
}

void SnapshotScaleEffect::draw(QPainter* painter) {
    // Later draws reuse the picture and change only the scale, so what the widget would newly
    // paint appears once the effect is gone.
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

} // namespace zanth
