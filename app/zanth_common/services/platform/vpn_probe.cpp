/*
 * Fetches a fresh interface list through the lister on each query and stops at the first one that
 * is up and has a tunnel-like name.
 */
#include "vpn_probe.h"

#include <QNetworkInterface>

namespace zanth {

VpnProbe::VpnProbe() : m_lister(&VpnProbe::systemInterfaces) {}

VpnProbe::VpnProbe(Lister lister) : m_lister(std::move(lister)) {}

bool VpnProbe::isTunnelName(const QString& name) {
    static const char* const prefixes[] = {"tun", "tap", "wg", "ppp", "ipsec"};
    for (const char* prefix : prefixes) {
        // The start of the name decides, in either case: "tun0" and "WG1" match, "mytun" does not.
        if (name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool VpnProbe::isVpnActive() const {
    // An empty function can be passed in, and calling it would throw std::bad_function_call.
    if (!m_lister)
        return false;
    const QList<NetworkInterfaceFacts> interfaces = m_lister();
    for (const NetworkInterfaceFacts& facts : interfaces) {
        if (facts.isUp && isTunnelName(facts.name))
            return true;
    }
    return false;
}

QList<NetworkInterfaceFacts> VpnProbe::systemInterfaces() {
    QList<NetworkInterfaceFacts> list;
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : all)
        list.append({interface.name(), interface.flags().testFlag(QNetworkInterface::IsUp)});
    return list;
}

} // namespace zanth
