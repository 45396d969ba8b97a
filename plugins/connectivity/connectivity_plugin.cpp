/*
 * Tells listeners which kind of network connection the device has, using Qt's QNetworkInformation.
 * Reachability and transport signals both lead to one report step, which compares the new kind
 * with the last one and notifies only on a difference. When the plugin is destroyed, listeners
 * still registered get their gone callback.
 */
#include "connectivity_plugin.h"

#include "connectivity_service.h"

#include <QLoggingCategory>
#include <QNetworkInformation>
#include <QObject>

#include <map>

namespace {

Q_LOGGING_CATEGORY(lcConnectivity, "lumo.connectivity")

using plugins::ConnectionKind;

ConnectionKind kindOf(const QNetworkInformation* info) {
    // Without a platform backend nothing is known: count the device as connected, so that nothing
    // waits for a connection that may well be there.
    if (!info)
        return ConnectionKind::other;
    // Disconnected outweighs the medium. Other values count as connected, so a WiFi link that
    // reaches only the local network still gives wifi.
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return ConnectionKind::none;
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return ConnectionKind::ethernet;
    case QNetworkInformation::TransportMedium::WiFi:
        return ConnectionKind::wifi;
    case QNetworkInformation::TransportMedium::Cellular:
        return ConnectionKind::mobile;
    case QNetworkInformation::TransportMedium::Bluetooth:
        return ConnectionKind::bluetooth;
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    return ConnectionKind::other;
}

class ConnectivityPlugin final : public engine::Plugin, public plugins::ConnectivityService {
public:
    ConnectivityPlugin() {
        // The instance is shared by the whole process, so one already loaded is reused. Only
        // reachability is required of the backend; if it does not know the medium, the kind is
        // other.
        if (!QNetworkInformation::instance() &&
            !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            qCWarning(lcConnectivity) << "no network-information backend: the device counts as connected";
        m_info = QNetworkInformation::instance();
        m_last = kindOf(m_info);
        if (!m_info)
            return;
        // With m_context as the receiver, both connections end when the plugin is destroyed.
        QObject::connect(m_info, &QNetworkInformation::reachabilityChanged, &m_context, [this] { report(); });
        QObject::connect(m_info, &QNetworkInformation::transportMediumChanged, &m_context,
                         [this] { report(); });
    }

    ~ConnectivityPlugin() override {
        // The map is emptied before the callbacks run, so a gone callback that calls
        // removeListener() does not disturb this loop.
        const auto listeners = std::move(m_listeners);
        m_listeners.clear();
        for (const auto& [id, listener] : listeners) {
            if (listener.gone)
                listener.gone();
        }
    }

    ConnectionKind current() const override { return kindOf(m_info); }

    int addListener(Listener listener, GoneListener gone) override {
        // Ids start at 1 and count up, so a removed id is not given to the next listener.
        const int id = ++m_lastId;
        m_listeners.emplace(id, Registered{std::move(listener), std::move(gone)});
        return id;
    }
    void removeListener(int id) override { m_listeners.erase(id); }

private:
    void report() {
        const ConnectionKind now = kindOf(m_info);
        if (now == m_last)
            return;
        m_last = now;
        // A listener may remove itself (or another) while it runs.
        const auto listeners = m_listeners;
        for (const auto& [id, listener] : listeners) {
            // Looking the id up again skips a listener removed earlier in this round. One added
            // during the round is not in the copy and waits for the next change.
            if (m_listeners.count(id))
                listener.changed(now);
        }
    }

    struct Registered {
        Listener changed;
        GoneListener gone;
    };

    QObject m_context;
    QNetworkInformation* m_info = nullptr;
    ConnectionKind m_last = ConnectionKind::other;
    int m_lastId = 0;
    std::map<int, Registered> m_listeners;
};

} // namespace

void ConnectivityPluginRegisterWithRegistrar(EnginePluginRegistrarRef handle) {
    auto* registrar = engine::PluginRegistrar::fromHandle(handle);
    if (!registrar)
        return;
    auto plugin = std::make_unique<ConnectivityPlugin>();
    registrar->publishService<plugins::ConnectivityService>(plugin.get());
    registrar->addPlugin(std::move(plugin));
}
