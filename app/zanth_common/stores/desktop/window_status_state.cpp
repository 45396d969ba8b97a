#include "window_status_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <algorithm>
#include <stdexcept>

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
                                     DynamicConfigsState& configs, QObject* parent)
    : QObject(parent), m_windowManager(std::move(windowManager)), m_lastUserActivityTime(clock::now()) {
    reserveBindingStorage(this, m_currentWindowState, m_adjustedRequestDelay);
    if (!m_windowManager)
        throw std::invalid_argument("WindowStatusState: a window manager is required");
    m_configs = &configs;
    // For the store's whole life, not one run: the remote interval reads as 1 s once it goes.
    connect(&configs, &QObject::destroyed, this, [this] { m_configs = nullptr; });
    m_adjustedRequestDelay.setBinding([this] {
        const seconds delay = m_requestDelay.value();
        DynamicConfigsState* configs = m_configs.value();
        const seconds remote =
            std::max(configs ? configs->bindableDesktopMatrixSyncInterval().value() : seconds(1), seconds(1));
        return std::max(delay + remote - seconds(1), seconds(1));
    });
}

WindowStatusState::~WindowStatusState() {
    m_lifetime.end();
}

QCoro::Task<void> WindowStatusState::initialize() {
    m_lifetime.restart();
    m_windowManager->addListener(this);
    m_lifetime.onEnd([this] { m_windowManager->removeListener(this); });
    m_lifetime.repeat(kStatusPeriod, [this] { updateRequestDelay(); });
    co_return;
}

QCoro::Task<void> WindowStatusState::dispose() {
    m_lifetime.end();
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
