#pragma once

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointF>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractScrollArea;

namespace zanth {

class RefreshIndicator;

// Pull-to-refresh on a scroll area: a drag past the top (from a place that takes no press itself),
// the wheel turned up at the top, or F5 (with the focus in the area or on the page around it) start the action; a spinner with a 2.5 stroke turns at the
// top while it runs. One refresh at a time, and none while switched off (a page that is loading).
// A run of wheel notches at the top is one pull: it refreshes once, and the wheel refreshes again
// only after the page has left its top (or, on a page too short to scroll, after the wheel rested).
// A run that scrolled the page up to its top refreshes nothing: the wheel rests at the top first.
// Pages that stand in for each other at one place (a list and its empty page) share one gesture.
class PullToRefresh : public QObject {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<void>()>;
    // Whether the wheel may refresh now, and when its last notch came.
    struct WheelGesture {
        bool armed = true;
        quint64 lastAt = 0;
        // When the wheel last scrolled the list, while its run of notches goes on.
        std::optional<quint64> scrolledAt;
    };
    static constexpr double kStrokeWidth = 2.5;

    PullToRefresh(QAbstractScrollArea* area, Action action, QColor colour);
    ~PullToRefresh() override;

    void setEnabled(bool on) { m_enabled = on; }
    void shareWheelGesture(std::shared_ptr<WheelGesture> gesture) { m_wheel = std::move(gesture); }
    bool isEnabled() const { return m_enabled; }
    bool isRefreshing() const { return m_running; }
    // Starts the action; false when switched off, without one or already running.
    bool refresh();
    // How far the page is pulled past its top now, in pixels.
    double pull() const { return m_pull; }
    // How long the wheel rests before a page that cannot scroll takes the next notch as a new pull.
    static constexpr quint64 kWheelRestMs = 1000;
    // The pull that refreshes when let go.
    double threshold() const;
    RefreshIndicator* indicator() const { return m_indicator; }

Q_SIGNALS:
    void pullChanged(double pull);
    void refreshingChanged(bool refreshing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setPull(double pull);
    void finished();
    bool atTop() const;

    QPointer<QAbstractScrollArea> m_area;
    Action m_action;
    RefreshIndicator* m_indicator = nullptr;
    bool m_enabled = true;
    bool m_running = false;
    bool m_pressed = false;
    QPointF m_pressAt;
    double m_pull = 0;
    std::shared_ptr<WheelGesture> m_wheel = std::make_shared<WheelGesture>();
    // The widgets around the area, up to its window: F5 reaches them, not the area, while the
    // page itself holds the focus.
    QList<QPointer<QWidget>> m_around;
    void watchAround();
};

} // namespace zanth
