/*
 * Tracks whether there is a connection and keeps retries to run once one is found. Two paths write
 * the state: the service's change signal calls setConnect directly, while checkConnect waits, asks
 * the service and then calls it. Only checkConnect runs the retries; a change signal by itself
 * leaves them waiting. Callbacks whose owners are gone are dropped when one is added and again
 * before a run.
 */
#include "network_connection_state.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/timers.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <chrono>

namespace zanth {

namespace {

constexpr std::chrono::milliseconds kCheckPauseMs{1000};

} // namespace

NetworkConnectionState::NetworkConnectionState(Connectivity& connectivity, QObject* parent)
    : QObject(parent), m_connectivity(connectivity) {
    reserveBindingStorage(this, m_isConnect, m_isLoading, m_callbacksCount);
}

QCoro::Task<void> NetworkConnectionState::initialize() {
    m_lifetime.restart();
    m_lifetime.own(
        connect(&m_connectivity, &Connectivity::changed, this, &NetworkConnectionState::setConnect));
    spawn(this, checkConnect(), "NetworkConnectionState::checkConnect");
    co_return;
}

QCoro::Task<void> NetworkConnectionState::checkConnect() {
    const auto guard = m_lifetime.guard();
    m_isLoading = true;
    auto pause = timers::delay(kCheckPauseMs);
    co_await std::move(pause);
    // Asked after each wait: the run can end while the coroutine is suspended, and the store must
    // not be touched then.
    if (!guard.alive())
        co_return;
    auto asking = m_connectivity.checkConnectivity();
    const ConnectivityKind kind = co_await std::move(asking);
    if (!guard.alive())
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
    dropGone();
    if (callback.alive())
        m_callbacks.append(std::move(callback));
    m_callbacksCount = int(m_callbacks.size());
}

void NetworkConnectionState::dropGone() {
    m_callbacks.removeIf([](const Callback& callback) { return !callback.alive(); });
}

void NetworkConnectionState::runCallbacks() {
    dropGone();
    if (m_callbacks.isEmpty()) {
        m_callbacksCount = 0;
        return;
    }
    // Taken first: a retry that fails again adds itself anew. Each one asks its owner again when it
    // runs, since an earlier retry may have closed the page of a later one.
    const QList<Callback> due = std::exchange(m_callbacks, {});
    // Zeroed before the loop, because a retry that adds itself again sets the count from the new
    // list; zeroing afterwards would hide it.
    m_callbacksCount = 0;
    for (const Callback& callback : due)
        callback();
}

} // namespace zanth
