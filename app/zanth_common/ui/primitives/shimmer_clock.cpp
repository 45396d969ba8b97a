/*
 * Drives one looping phase that many widgets paint their sheen from. Watched widgets are followed
 * through an event filter, and their show and hide events move them in and out of the visible set.
 * That set decides whether the animation runs and who is repainted on each tick; a repainted
 * widget can then take its gradient from brush.
 */
#include "shimmer_clock.h"

#include <QEvent>
#include <QLinearGradient>

namespace zanth {

ShimmerClock::ShimmerClock(int periodMs, QObject* parent) : QObject(parent) {
    m_animation.setDuration(periodMs);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toDouble();
        // update() only queues a paint, so the set is not changed while it is walked.
        for (QWidget* viewer : std::as_const(m_visible))
            viewer->update();
    });
}

ShimmerClock::~ShimmerClock() {
    for (QWidget* viewer : std::as_const(m_watched))
        viewer->removeEventFilter(this);
}

void ShimmerClock::watch(QWidget* viewer) {
    if (!viewer)
        return;
    if (!m_watched.contains(viewer)) {
        m_watched.insert(viewer);
        viewer->installEventFilter(this);
        connect(viewer, &QObject::destroyed, this, [this, viewer] {
            // By the time destroyed is emitted the widget part is already gone, so the pointer
            // serves only as a key here.
            m_watched.remove(viewer);
            setVisible(viewer, false);
        });
    }
    // The filter reports only later changes, so the present visibility is read once here.
    setVisible(viewer, viewer->isVisible());
}

void ShimmerClock::unwatch(QWidget* viewer) {
    if (!viewer)
        return;
    m_watched.remove(viewer);
    viewer->removeEventFilter(this);
    setVisible(viewer, false);
}

void ShimmerClock::setVisible(QWidget* viewer, bool visible) {
    if (visible)
        m_visible.insert(viewer);
    else
        m_visible.remove(viewer);
    // The first visible widget starts the sweep and the last one to go stops it; repeated calls
    // for the same widget change nothing.
    if (!m_visible.isEmpty() && !isRunning())
        m_animation.start();
    else if (m_visible.isEmpty() && isRunning())
        m_animation.stop();
}

bool ShimmerClock::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        auto* viewer = static_cast<QWidget*>(watched);
        setVisible(viewer, event->type() == QEvent::Show);
    }
    return QObject::eventFilter(watched, event);
}

QBrush ShimmerClock::brush(const QRectF& area, const QColor& base, const QColor& highlight) const {
    // The band is a third of the area wide and enters from the left edge as the phase grows.
    const double width = std::max(1.0, area.width());
    // For an area from 0 to 200 the gradient starts at -200, 0 and 200 at phases 0, 0.5 and 1. Its
    // highlight, halfway along, thus moves from about -100 through 100 to 300, so the loop
    // restarts with the band out of sight.
    const double start = area.left() - width + 2 * width * m_phase;
    QLinearGradient gradient(QPointF(start, area.top()),
                             QPointF(start + width, area.top() + area.height() * 0.2));
    gradient.setStops({{0.0, base}, {0.35, base}, {0.5, highlight}, {0.65, base}, {1.0, base}});
    gradient.setSpread(QGradient::PadSpread);
    return QBrush(gradient);
}

} // namespace zanth
