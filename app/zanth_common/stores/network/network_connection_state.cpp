#include "network_connection_state.h"

#include "zanth_common/services/service_registry.h"
#include "zanth_common/utils/timers.h"

#include <QPointer>

#include <chrono>

namespace zanth {

namespace {

constexpr std::chrono::milliseconds kCheckPauseMs{1000};

} // namespace

NetworkConnectionState::NetworkConnectionState(Connectivity* connectivity, QObject* parent)
    : QObject(parent), m_connectivity(connectivity) {
    if (!m_connectivity)
        m_connectivity = ServiceRegistry::instance().find<Connectivity>();
    if (!m_connectivity) {
        m_fallback = std::make_unique<AlwaysConnected>();
        m_connectivity = m_fallback.get();
    }
}

QCoro::Task<void> NetworkConnectionState::initialize() {
    if (!m_subscribed) {
        m_subscribed = true;
        connect(m_connectivity, &Connectivity::changed, this, &NetworkConnectionState::setConnect);
    }
    auto check = checkConnect(); // runs on by itself
    co_return;
}

QCoro::Task<void> NetworkConnectionState::checkConnect() {
    QPointer<NetworkConnectionState> guard(this);
    m_isLoading = true;
    auto pause = timers::delay(kCheckPauseMs);
    co_await std::move(pause);
    if (!guard)
        co_return;
    auto asking = m_connectivity->checkConnectivity();
    const ConnectivityKind kind = co_await std::move(asking);
    if (!guard)
        co_return;
    setConnect(kind);
    m_isLoading = false;
    if (kind != ConnectivityKind::none)
        runCallbacks();
}

void NetworkConnectionState::setConnect(ConnectivityKind kind) {
    m_isConnect = kind != ConnectivityKind::none;
}

void NetworkConnectionState::addCallback(Callback callback) {
    if (!callback)
        return;
    m_callbacks.append(std::move(callback));
    m_callbacksCount = int(m_callbacks.size());
}

void NetworkConnectionState::runCallbacks() {
    if (m_callbacks.isEmpty())
        return;
    // Taken first: a retry that fails again adds itself anew.
    const QList<Callback> due = std::exchange(m_callbacks, {});
    m_callbacksCount = 0;
    for (const Callback& callback : due)
        callback();
}

} // namespace zanth
