// The VPN guess over a given list of interfaces.

#include "zanth_common/services/platform/vpn_probe.h"

#include <gtest/gtest.h>

using namespace zanth;

// Each case pairs interface names and their up flags with the expected guess. One tunnel that is
// up is enough, even beside ordinary interfaces, while a tunnel name on an interface that is down
// counts for nothing.
TEST(VpnProbe, OnlyATunnelInterfaceThatIsUpCounts) {
    struct Case {
        const char* name;
        QList<NetworkInterfaceFacts> interfaces;
        bool vpn;
    };
    const Case cases[] = {
        {"none", {}, false},
        {"ordinary ones", {{"lo", true}, {"eth0", true}, {"wlp2s0", true}, {"docker0", true}}, false},
        {"tun up", {{"eth0", true}, {"tun0", true}}, true},
        {"tap up", {{"tap1", true}}, true},
        {"wireguard up", {{"wg0", true}}, true},
        {"ppp up", {{"ppp0", true}}, true},
        {"ipsec up", {{"ipsec0", true}}, true},
        {"a tunnel that is down", {{"eth0", true}, {"tun0", false}, {"wg0", false}}, false},
        {"the prefix elsewhere in the name", {{"vethtun", true}, {"br-wg", true}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<NetworkInterfaceFacts> interfaces = c.interfaces;
        // The probe takes a function that supplies the interfaces, so a fixed list stands in for
        // the machine's own and the result does not depend on where the test runs.
        VpnProbe probe([interfaces] { return interfaces; });
        EXPECT_EQ(probe.isVpnActive(), c.vpn);
    }
}

TEST(VpnProbe, TheSystemsInterfacesCanBeRead) {
    // The loopback is there on every machine the tests run on; none of it is a tunnel.
    bool loopback = false;
    // Reads the real list; `lo` is the loopback's name on Linux.
    for (const NetworkInterfaceFacts& facts : VpnProbe::systemInterfaces())
        loopback = loopback || facts.name == QLatin1String("lo");
    EXPECT_TRUE(loopback);
}
