/*
 * Reports the device's connection kind from the host's connectivity service, translated into the
 * application's own enum. A listener registered on construction forwards changes as a signal and
 * also learns when the service goes away, after which the pointer is null and checks answer
 * "other". Without a service the factory returns an object that gives that same answer.
 */
#include "connectivity.h"

#include "engine/engine.h"
#include "plugins/connectivity/connectivity_service.h"

#include <QLoggingCategory>

namespace zanth {

namespace {

Q_LOGGING_CATEGORY(lcConnectivity, "lumo.connectivity")

ConnectivityKind fromPlugin(plugins::ConnectionKind kind) {
    switch (kind) {
    case plugins::ConnectionKind::none:
        return ConnectivityKind::none;
    case plugins::ConnectionKind::wifi:
        return ConnectivityKind::wifi;
    case plugins::ConnectionKind::ethernet:
        return ConnectivityKind::ethernet;
    case plugins::ConnectionKind::mobile:
        return ConnectivityKind::mobile;
    case plugins::ConnectionKind::bluetooth:
        return ConnectivityKind::bluetooth;
    case plugins::ConnectionKind::vpn:
        return ConnectivityKind::vpn;
    // There is no default case, so a compiler can warn about a new kind; until it is mapped, it is
    // returned as other.
    case plugins::ConnectionKind::other:
        break;
    }
    return ConnectivityKind::other;
}

} // namespace

QCoro::Task<ConnectivityKind> AlwaysConnected::checkConnectivity() {
    // The kind is unknown but must not be none, which would read as offline.
    co_return ConnectivityKind::other;
}

PluginConnectivity::PluginConnectivity(plugins::ConnectivityService* service, QObject* parent)
    : Connectivity(parent), m_service(service) {
    // A null service is accepted and behaves like one that has gone. Both callbacks capture this,
    // so the listener must be removed before the object dies.
    if (m_service)
        m_listenerId = m_service->addListener(
            [this](plugins::ConnectionKind kind) { emit changed(fromPlugin(kind)); },
            // The host destroys its plug-ins before the application's objects: never call it after.
            [this] { m_service = nullptr; });
}

PluginConnectivity::~PluginConnectivity() {
    // After the service has gone the pointer is null and there is nothing left to unregister from;
    // m_listenerId has a meaning only while it is set.
    if (m_service)
        m_service->removeListener(m_listenerId);
}

QCoro::Task<ConnectivityKind> PluginConnectivity::checkConnectivity() {
    // Without the plug-in nothing is known: connected, like a host that has none.
    co_return m_service ? fromPlugin(m_service->current()) : ConnectivityKind::other;
}

std::unique_ptr<Connectivity> makePlatformConnectivity(engine::Engine* engine) {
    auto* service = engine ? engine->service<plugins::ConnectivityService>() : nullptr;
    if (service)
        return std::make_unique<PluginConnectivity>(service);
    qCWarning(lcConnectivity) << "the host publishes no connectivity service: the device counts as connected";
    return std::make_unique<AlwaysConnected>();
}

} // namespace zanth
