#include "box_shadow_effect.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace zanth {

BoxShadowEffect::BoxShadowEffect(QList<BoxShadow> shadows, CornerRadii radii, bool circle, QObject* parent)
    : QGraphicsEffect(parent), m_shadows(std::move(shadows)), m_radii(radii), m_circle(circle) {}

void BoxShadowEffect::setShadows(QList<BoxShadow> shadows) {
    m_shadows = std::move(shadows);
    updateBoundingRect();
    update();
}

QRectF BoxShadowEffect::boundingRectFor(const QRectF& rect) const {
    QRectF all = rect;
    for (const BoxShadow& s : m_shadows) {
        const double reach = s.spreadRadius + std::ceil(s.sigma() * 3) + 1;
        all |= rect.adjusted(-reach, -reach, reach, reach).translated(s.offset);
    }
    return all;
}

void BoxShadowEffect::draw(QPainter* painter) {
    const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
    decoration::paintShadows(*painter, box, m_radii, m_circle, m_shadows);
    // The widget through its picture: drawn straight into a painter that renders a part of the
    // window (a dialog's blurred backdrop), Qt moved it by its page's offset once more.
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    painter->drawPixmap(offset, source);
}

} // namespace zanth
