#pragma once

#include <QPointF>
#include <QSizeF>
#include <QTransform>

#include <optional>

namespace zanth {

// The zoom and pan of one picture viewport: a scale from 1 (the picture fitted) to just below 10
// and a translation that keeps the zoomed picture over the whole viewport, so a pan never drags
// the picture away from the window.
class ZoomTransform {
public:
    static constexpr double kMinScale = 1.0;
    static constexpr double kMaxScale = 10.0;

    // The viewport the transform maps into; without one a zoom scales about the origin.
    void setViewport(const QSizeF& size);
    const std::optional<QSizeF>& viewport() const { return m_viewport; }

    // One zoom step about the viewport's centre. False (and nothing changes) when the scale would
    // reach the largest; a step below the fitted scale comes back to the fitted picture.
    bool zoomBy(double factor);
    // The same about a point of the viewport, which stays where it is.
    bool zoomBy(double factor, QPointF focal);
    // Moves the zoomed picture; false when the picture is fitted or already at that edge.
    bool panBy(QPointF delta);
    void reset() { m_transform = QTransform(); }

    double scale() const { return m_transform.m11(); }
    bool isIdentity() const { return m_transform.isIdentity(); }
    const QTransform& transform() const { return m_transform; }
    void setTransform(const QTransform& transform) { m_transform = transform; }

private:
    // The translation clamped to the viewport at this scale.
    QPointF clampedTranslation(double scale, QPointF translation) const;

    QTransform m_transform;
    std::optional<QSizeF> m_viewport;
};

} // namespace zanth
