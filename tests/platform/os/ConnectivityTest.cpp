/*
 * Checks how a connection is detected, in two layers. HasDefaultRoute is given routing tables as
 * files, in the text layout of the Linux kernel's IPv4 and IPv6 route lists, so each case can
 * describe a machine of its own. IsInternetConnected is then steered first by an injected probe
 * and afterwards by an environment variable, so the result does not depend on the network of the
 * test machine.
 */
#include "platform/os/Connectivity.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

const char* kIPv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
const char* kIPv6Default = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                           "fe800000000000000000000000000001 "
                           "00000400 00000001 00000000 00000003 eth0\n";
// The destination is all zeros as in the usable default route above, so the destination alone must
// not decide; this entry differs in its flags, metric and device.
const char* kIPv6Unreachable = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                               "00000000000000000000000000000000 "
                               "ffffffff 00000001 00000000 00200200 lo\n";

} // namespace

TEST(Connectivity, DefaultRouteIsReadFromTheRoutingTables) {
    // The first two rows differ only in the lowest bit of Flags, 0003 against 0002, and that bit
    // alone turns the answer from true to false.
    struct Case {
        const char* name;
        std::string ipv4;
        std::string ipv6;
        bool expected;
    } cases[] = {
        {"ipv4 default route",
         std::string(kIPv4Header) + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", "",
         true                                                                                                                },
        {"ipv4 route that is down",
         std::string(kIPv4Header) + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", "",
         false                                                                                                               },
        {"only a local network",
         std::string(kIPv4Header) + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", "",
         false                                                                                                               },
        {"default through lo",
         std::string(kIPv4Header) + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n",     "",               false},
        {"ipv6 default route",           kIPv4Header,                                                 kIPv6Default,     true },
        {"ipv6 unreachable placeholder", kIPv4Header,                                                 kIPv6Unreachable, false},
        {"nothing at all",               "",                                                          "",               false},
    };
    // A new folder for each case keeps one table from leaking into the next. The files are written
    // even when the text is empty.
    for (const Case& c : cases) {
        TempDir dir;
        dir.WriteFile("route", c.ipv4);
        dir.WriteFile("ipv6_route", c.ipv6);
        EXPECT_EQ(os::HasDefaultRoute(dir / "route", dir / "ipv6_route"), c.expected) << c.name;
    }
}

TEST(Connectivity, TestProbeAndEnvironmentOverrideTheRealProbe) {
    os::SetInternetProbeForTests([] { return false; });
    EXPECT_FALSE(os::IsInternetConnected());
    os::SetInternetProbeForTests([] { return true; });
    EXPECT_TRUE(os::IsInternetConnected());
    // The probe is set through a free function and outlives this test, so it is cleared here. The
    // checks below are then decided by the variable and not by the last probe.
    os::SetInternetProbeForTests({});

    ScopedEnv env;
    env.Set("ZYN_TEST_INTERNET", "0");
    EXPECT_FALSE(os::IsInternetConnected());
    env.Set("ZYN_TEST_INTERNET", "1");
    EXPECT_TRUE(os::IsInternetConnected());
}
