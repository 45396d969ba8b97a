#pragma once

#include <QBrush>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QVariantAnimation>
#include <QWidget>

namespace zanth {

// The one sheen animation every skeleton paints from. It runs only while at least one watched
// widget is visible and repaints those widgets on each tick; with none visible no timer runs.
class ShimmerClock : public QObject {
    Q_OBJECT
public:
    explicit ShimmerClock(int periodMs = 1500, QObject* parent = nullptr);
    ~ShimmerClock() override;

    // The widget counts while it is visible; it is forgotten when destroyed.
    void watch(QWidget* viewer);
    void unwatch(QWidget* viewer);

    bool isRunning() const { return m_animation.state() == QAbstractAnimation::Running; }
    int viewerCount() const { return static_cast<int>(m_visible.size()); }
    // 0..1 through the current sweep.
    double phase() const { return m_phase; }

    // The sheen across `area` (in the painter's coordinates) at the current phase: the base
    // colour with a band of the highlight sweeping from left to right.
    QBrush brush(const QRectF& area, const QColor& base, const QColor& highlight) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setVisible(QWidget* viewer, bool visible);

    QVariantAnimation m_animation;
    QSet<QWidget*> m_watched;
    QSet<QWidget*> m_visible;
    double m_phase = 0;
};

} // namespace zanth
