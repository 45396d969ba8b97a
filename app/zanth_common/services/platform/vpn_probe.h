#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace zanth {

// One network interface as the probe reads it.
struct NetworkInterfaceFacts {
    QString name;
    bool isUp = false;
};

// Whether a VPN connection seems active: an interface that is up and named as tunnels are
// (tun*, tap*, wg*, ppp*, ipsec*). A guess, good enough for a warning; it never blocks anything.
class VpnProbe {
public:
    using Lister = std::function<QList<NetworkInterfaceFacts>()>;

    // Over the system's interfaces.
    VpnProbe();
    // Over the given list, for a test or another host.
    explicit VpnProbe(Lister lister);

    bool isVpnActive() const;
    static bool isTunnelName(const QString& name);

    // The system's interfaces (QNetworkInterface).
    static QList<NetworkInterfaceFacts> systemInterfaces();

private:
    Lister m_lister;
};

} // namespace zanth
