/*
 * Keeps a uniform scale and a translation as one transform, changed by zooming about a point and
 * by panning. Once a viewport is set, each change passes through clampedTranslation, so the scaled
 * area leaves no gap at the edges. The bool results tell the caller whether to redraw.
 */
#include "zoom_transform.h"

#include <algorithm>
#include <cmath>

namespace zanth {

void ZoomTransform::setViewport(const QSizeF& size) {
    m_viewport = size;
    if (!m_transform.isIdentity()) {
        const QPointF t = clampedTranslation(scale(), QPointF(m_transform.dx(), m_transform.dy()));
        m_transform = QTransform(scale(), 0, 0, scale(), t.x(), t.y());
    }
}

QPointF ZoomTransform::clampedTranslation(double scale, QPointF translation) const {
    if (!m_viewport)
        return translation;
    // The scaled viewport covers the viewport: its left edge at most 0, its right at least w.
    const double minX = m_viewport->width() * (1 - scale);
    const double minY = m_viewport->height() * (1 - scale);
    // In a viewport 400 wide at scale 2, x may run from -400 to 0. The inner min keeps the lower
    // bound from exceeding 0, which std::clamp requires.
    return QPointF(std::clamp(translation.x(), std::min(minX, 0.0), 0.0),
                   std::clamp(translation.y(), std::min(minY, 0.0), 0.0));
}

bool ZoomTransform::zoomBy(double factor) {
    if (!m_viewport)
        return zoomBy(factor, QPointF());
    return zoomBy(factor, QPointF(m_viewport->width() / 2, m_viewport->height() / 2));
}

bool ZoomTransform::zoomBy(double factor, QPointF focal) {
    // Written as a negation so that NaN is refused as well.
    if (!(factor > 0) || !std::isfinite(factor))
        return false;
    const double current = scale();
    const double next = current * factor;
    // A step that would reach the limit is refused whole, not cut down to it, so the scale stays
    // as it was.
    if (next >= kMaxScale)
        return false;
    if (next <= kMinScale) {
        if (m_transform.isIdentity())
            return false;
        // Drops the translation along with the scale, so the picture is exactly fitted again.
        reset();
        return true;
    }
    // The picture point under the focal point stays under it.
    const QPointF translation(m_transform.dx(), m_transform.dy());
    // Going from scale 1 to 2 about 100 with no translation, scene is 100 and moved is 100 - 200 =
    // -100, so that point is drawn at 100 again.
    const QPointF scene = (focal - translation) / current;
    QPointF moved = focal - scene * next;
    // Without a viewport there is nothing to keep covered.
    if (m_viewport)
        moved = clampedTranslation(next, moved);
    m_transform = QTransform(next, 0, 0, next, moved.x(), moved.y());
    return true;
}

bool ZoomTransform::panBy(QPointF delta) {
    if (m_transform.isIdentity())
        return false;
    const QPointF before(m_transform.dx(), m_transform.dy());
    const QPointF after = clampedTranslation(scale(), before + delta);
    // A pan against an edge changes nothing and reports false.
    if (after == before)
        return false;
    m_transform = QTransform(scale(), 0, 0, scale(), after.x(), after.y());
    return true;
}

} // namespace zanth
