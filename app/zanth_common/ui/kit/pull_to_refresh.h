#pragma once

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

class QAbstractScrollArea;

namespace zanth {

class RefreshIndicator;

// Pull-to-refresh on a scroll area: a drag past the top (from a place that takes no press itself),
// the wheel turned up at the top, or F5 start the action; a spinner with a 2.5 stroke turns at the
// top while it runs. One refresh at a time, and none while switched off (a page that is loading).
class PullToRefresh : public QObject {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<void>()>;
    static constexpr double kStrokeWidth = 2.5;

    PullToRefresh(QAbstractScrollArea* area, Action action, QColor colour);
    ~PullToRefresh() override;

    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    bool isRefreshing() const { return m_running; }
    // Starts the action; false when switched off, without one or already running.
    bool refresh();
    // How far the page is pulled past its top now, in pixels.
    double pull() const { return m_pull; }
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
};

} // namespace zanth
