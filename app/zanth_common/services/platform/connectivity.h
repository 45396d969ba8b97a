#pragma once

#include <QCoroTask>
#include <QObject>

#include <memory>

namespace engine {
class Engine;
}

namespace plugins {
class ConnectivityService;
}

namespace zanth {

enum class ConnectivityKind { none, wifi, ethernet, mobile, bluetooth, vpn, other };

// The device's network connection, as the connectivity store needs it.
class Connectivity : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<ConnectivityKind> checkConnectivity() = 0;

Q_SIGNALS:
    // After every change the platform reports.
    void changed(zanth::ConnectivityKind kind);
};

// For a host without a connectivity service: always connected, never changes.
class AlwaysConnected final : public Connectivity {
public:
    using Connectivity::Connectivity;
    QCoro::Task<ConnectivityKind> checkConnectivity() override;
};

// Over the host's connectivity plug-in; once the plug-in is gone it answers "connected" and
// reports no more changes.
class PluginConnectivity final : public Connectivity {
public:
    explicit PluginConnectivity(plugins::ConnectivityService* service, QObject* parent = nullptr);
    ~PluginConnectivity() override;

    QCoro::Task<ConnectivityKind> checkConnectivity() override;

private:
    plugins::ConnectivityService* m_service; // null once the plug-in is gone
    int m_listenerId = 0;
};

// The plug-in's connectivity when the engine publishes it; otherwise, with a log line, AlwaysConnected.
std::unique_ptr<Connectivity> makePlatformConnectivity(engine::Engine* engine);

} // namespace zanth
