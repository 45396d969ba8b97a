#include "snapshot_scale_effect.h"

#include <QPainter>

namespace zanth {

void SnapshotScaleEffect::setScale(double scale) {
    m_scale = scale;
    update();
}

void SnapshotScaleEffect::draw(QPainter* painter) {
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
