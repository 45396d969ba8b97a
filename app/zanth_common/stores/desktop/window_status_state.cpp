#include "window_status_state.h"

#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/utils/clock.h"

#include <algorithm>

namespace zanth {

using std::chrono::seconds;

const WindowStatusState::DelayTable& WindowStatusState::expandedDelays() {
    static const DelayTable table = {
        {seconds(0), seconds(1)},
        {seconds(3600), seconds(5)},
        {seconds(18000), seconds(60)},
        {seconds(172800), seconds(3600)},
    };
    return table;
}

const WindowStatusState::DelayTable& WindowStatusState::minimizedDelays() {
    static const DelayTable table = {
        {seconds(0), seconds(10)},
        {seconds(3600), seconds(60)},
        {seconds(172800), seconds(3600)},
    };
    return table;
}

WindowStatusState::WindowStatusState(std::shared_ptr<WindowManager> windowManager,
                                     DynamicConfigsState* configs, QObject* parent)
    : QObject(parent), m_windowManager(std::move(windowManager)), m_lastUserActivityTime(clock::now()) {
    if (!configs)
        configs = ServiceRegistry::instance().find<DynamicConfigsState>();
    if (configs) {
        m_configs = configs;
        connect(configs, &QObject::destroyed, this, [this] { m_configs = nullptr; });
    }
    m_adjustedRequestDelay.setBinding([this] {
        const seconds delay = m_requestDelay.value();
        DynamicConfigsState* configs = m_configs.value();
        const seconds remote =
            std::max(configs ? configs->bindableDesktopMatrixSyncInterval().value() : seconds(1), seconds(1));
        return std::max(delay + remote - seconds(1), seconds(1));
    });
}

WindowStatusState::~WindowStatusState() {
    if (m_listening)
        m_windowManager->removeListener(this);
}

QCoro::Task<void> WindowStatusState::initialize() {
    if (!m_listening) {
        m_windowManager->addListener(this);
        m_listening = true;
    }
    if (!m_statusTimer)
        m_statusTimer = timers::periodic(kStatusPeriod, [this] { updateRequestDelay(); });
    co_return;
}

QCoro::Task<void> WindowStatusState::dispose() {
    co_return;
}

void WindowStatusState::onWindowMinimize() {
    updateWindowStatus(WindowStatus::minimized);
}

void WindowStatusState::onWindowRestore() {
    updateWindowStatus(WindowStatus::expanded);
}

void WindowStatusState::updateWindowStatus(WindowStatus status) {
    PropertyBatch batch;
    m_currentWindowState = status;
    upLastUserActivityTime();
    updateRequestDelay();
}

void WindowStatusState::upLastUserActivityTime() {
    const QDateTime now = clock::now();
    const bool quietForAMinute =
        m_lastUserActivityTime.msecsTo(now) > std::chrono::milliseconds(kStatusPeriod).count();
    m_lastUserActivityTime = now;
    if (quietForAMinute)
        updateRequestDelay();
}

void WindowStatusState::updateRequestDelay() {
    const std::chrono::milliseconds idle(m_lastUserActivityTime.msecsTo(clock::now()));
    const DelayTable& table =
        m_currentWindowState.value() == WindowStatus::minimized ? minimizedDelays() : expandedDelays();
    // The entry of the largest idle time that has been reached; none while idle is negative.
    auto reached = table.upper_bound(std::chrono::duration_cast<seconds>(idle));
    if (idle < std::chrono::milliseconds(0) || reached == table.begin())
        return;
    m_requestDelay = std::prev(reached)->second;
}

QString WindowStatusState::toString() const {
    return QStringLiteral("WindowStatusState{currentWindowState: %1, requestDelay: %2 s}")
        .arg(m_currentWindowState.value() == WindowStatus::minimized ? QStringLiteral("minimized")
                                                                     : QStringLiteral("expanded"))
        .arg(requestDelay().count());
}

} // namespace zanth
