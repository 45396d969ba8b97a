#pragma once

#include "zanth_common/services/platform/window_manager.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QDateTime>
#include <QObject>
#include <QProperty>
#include <QString>

#include <chrono>
#include <map>
#include <memory>

namespace zanth {

class DynamicConfigsState;

enum class WindowStatus { expanded, minimized };

// Whether the window is open or minimised and when the user was last active, turned into the
// period of the messenger's sync poll.
class WindowStatusState : public QObject,
                          public Initializable,
                          public Disposable,
                          public WindowManagerListener {
    Q_OBJECT
    Q_PROPERTY(zanth::WindowStatus currentWindowState READ currentWindowState NOTIFY currentWindowStateChanged
                   BINDABLE bindableCurrentWindowState)
    Q_PROPERTY(std::chrono::seconds requestDelay READ requestDelay NOTIFY requestDelayChanged BINDABLE
                   bindableRequestDelay)
public:
    using DelayTable = std::map<std::chrono::seconds, std::chrono::seconds>;
    static constexpr std::chrono::minutes kStatusPeriod{1};

    // Idle time (at least) to delay.
    static const DelayTable& expandedDelays();
    static const DelayTable& minimizedDelays();

    // windowManager is required (std::invalid_argument otherwise); configs gives the remote sync
    // interval while it lives (1 s once it is gone).
    WindowStatusState(std::shared_ptr<WindowManager> windowManager, DynamicConfigsState& configs,
                      QObject* parent = nullptr);
    ~WindowStatusState() override;

    // Listens to the window and starts the 60 s re-evaluation, until dispose.
    QCoro::Task<void> initialize() override;
    // Stops both; the program keeps the store for its whole life and never calls it at logout.
    QCoro::Task<void> dispose() override;

    WindowStatus currentWindowState() const { return m_currentWindowState; }
    QBindable<WindowStatus> bindableCurrentWindowState() { return &m_currentWindowState; }
    // The sync period: the chosen delay plus the remote sync interval less 1 s, at least 1 s.
    std::chrono::seconds requestDelay() const { return m_adjustedRequestDelay; }
    QBindable<std::chrono::seconds> bindableRequestDelay() { return &m_adjustedRequestDelay; }
    QDateTime lastUserActivityTime() const { return m_lastUserActivityTime; }

    // User activity: a key press, a pointer hover, a drag.
    void upLastUserActivityTime();

    void onWindowMinimize() override;
    void onWindowRestore() override;

    QString toString() const;

Q_SIGNALS:
    void currentWindowStateChanged();
    void requestDelayChanged();

private:
    void updateWindowStatus(WindowStatus status);
    void updateRequestDelay();

    std::shared_ptr<WindowManager> m_windowManager;
    QDateTime m_lastUserActivityTime;

    QProperty<std::chrono::seconds> m_requestDelay{std::chrono::seconds(1)};
    // Null once the configuration store is gone.
    QProperty<DynamicConfigsState*> m_configs{nullptr};
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(WindowStatusState, WindowStatus, m_currentWindowState,
                                         WindowStatus::expanded,
                                         &WindowStatusState::currentWindowStateChanged)
    Q_OBJECT_BINDABLE_PROPERTY(WindowStatusState, std::chrono::seconds, m_adjustedRequestDelay,
                               &WindowStatusState::requestDelayChanged)

    // Holds the window listener and the status timer.
    Lifetime m_lifetime;
};

} // namespace zanth
