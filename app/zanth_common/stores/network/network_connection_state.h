#pragma once

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/platform/connectivity.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QList>
#include <QObject>
#include <QProperty>

#include <functional>

namespace zanth {

// The store behind the no-connection page: the retries of the failures that opened it, and the
// connection check that its button starts.
class NetworkConnectionState : public QObject, public Initializable {
    Q_OBJECT
    Q_PROPERTY(bool isConnect READ isConnect NOTIFY isConnectChanged BINDABLE bindableIsConnect)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged BINDABLE bindableIsLoading)
    Q_PROPERTY(int callbacksCount READ callbacksCount NOTIFY callbacksChanged BINDABLE bindableCallbacksCount)
public:
    using Callback = ConnectionRetry;

    // makePlatformConnectivity gives the host's (or, without one, a device that counts as connected).
    explicit NetworkConnectionState(Connectivity& connectivity, QObject* parent = nullptr);

    bool isConnect() const { return m_isConnect; }
    QBindable<bool> bindableIsConnect() { return &m_isConnect; }
    bool isLoading() const { return m_isLoading; }
    QBindable<bool> bindableIsLoading() { return &m_isLoading; }
    // The retries whose owners still live (the count is of the last add or run).
    int callbacksCount() const { return m_callbacksCount; }
    QBindable<int> bindableCallbacksCount() { return &m_callbacksCount; }
    const QList<Callback>& callbacks() const { return m_callbacks; }

    // Follows the service's changes, then starts a check without awaiting it.
    QCoro::Task<void> initialize() override;
    // A pause of 1 s, then the service's answer; when it finds a connection, the collected
    // retries run once and are dropped.
    QCoro::Task<void> checkConnect();
    void setConnect(ConnectivityKind kind);
    // A retry of a failure that opened the no-connection page, held while its owner lives: the
    // retries of owners that went are dropped here and never run.
    void addCallback(Callback callback);

Q_SIGNALS:
    void isConnectChanged();
    void isLoadingChanged();
    void callbacksChanged();

private:
    void runCallbacks();
    void dropGone();

    Connectivity& m_connectivity;
    QList<Callback> m_callbacks;

    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(NetworkConnectionState, bool, m_isConnect, true,
                                         &NetworkConnectionState::isConnectChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(NetworkConnectionState, bool, m_isLoading, false,
                                         &NetworkConnectionState::isLoadingChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(NetworkConnectionState, int, m_callbacksCount, 0,
                                         &NetworkConnectionState::callbacksChanged)

    // Holds the subscription to the service's changes.
    Lifetime m_lifetime;
};

} // namespace zanth
