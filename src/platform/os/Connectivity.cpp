/*
 * Decides whether the machine has a way out to a network by asking three sources in order: a probe
 * installed by tests, an environment variable, then the system itself. The system check needs both
 * a running non-loopback interface with an IP address and a default route in the kernel's tables.
 * Nothing is sent, so a yes means that a path exists, not that a remote host answers.
 */
#include "platform/os/Connectivity.h"

#include <cstdlib>
#include <fstream>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <sstream>
#include <string>

namespace os {
namespace {

// Guards s_probe, which one thread may replace while another is asking.
std::mutex s_probeMutex;
std::function<bool()> s_probe;

// A file that cannot be opened yields no lines and so counts as having no default route.
bool HasIPv4DefaultRoute(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags))
            continue;
        // The flags column is hexadecimal text: "0003" becomes 3, whose lowest bit says that the
        // route is up.
        const unsigned long flagBits = std::strtoul(flags.c_str(), nullptr, 16);
        if (iface != "lo" && destination == "00000000" && (flagBits & 0x1u) != 0)
            return true;
    }
    return false;
}

// This table has no header, so the first line is already a route.
bool HasIPv6DefaultRoute(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // destination, prefix length, source, source prefix, next hop, metric, refs, use, flags, iface
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refs, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refs >> use >>
              flags >> iface))
            continue;
        const unsigned long flagBits = std::strtoul(flags.c_str(), nullptr, 16);
        // 0x200 marks the kernel's unreachable placeholder routes, which are not a way out.
        if (iface != "lo" && prefix == "00" && destination == std::string(32, '0') &&
            (flagBits & 0x1u) != 0 && (flagBits & 0x200u) == 0)
            return true;
    }
    return false;
}

bool HasUsableInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (ifaddrs* a = list; a != nullptr && !found; a = a->ifa_next) {
        // getifaddrs lists interfaces without an address too, with a null pointer here.
        if (a->ifa_addr == nullptr)
            continue;
        const unsigned flags = a->ifa_flags;
        if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0)
            continue;
        const int family = a->ifa_addr->sa_family;
        // Entries of other families, such as link-layer ones, do not count as having an IP
        // address.
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
}

} // namespace

bool HasDefaultRoute(const std::filesystem::path& ipv4Routes, const std::filesystem::path& ipv6Routes) {
    return HasIPv4DefaultRoute(ipv4Routes) || HasIPv6DefaultRoute(ipv6Routes);
}

void SetInternetProbeForTests(std::function<bool()> probe) {
    std::lock_guard lock(s_probeMutex);
    s_probe = std::move(probe);
}

bool IsInternetConnected() {
    {
        // The probe runs with the mutex held, so it must not call back into IsInternetConnected or
        // SetInternetProbeForTests.
        std::lock_guard lock(s_probeMutex);
        if (s_probe)
            return s_probe();
    }
    // Any value other than "0" or "1" falls through to the real check.
    if (const char* forced = std::getenv("ZYN_TEST_INTERNET")) {
        if (std::string(forced) == "0")
            return false;
        if (std::string(forced) == "1")
            return true;
    }
    return HasUsableInterface() && HasDefaultRoute("/proc/net/route", "/proc/net/ipv6_route");
}

} // namespace os
