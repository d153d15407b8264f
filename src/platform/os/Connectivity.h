#pragma once
// The connectivity probe: is there a usable network path off this machine? A non-loopback interface
// that is up with an address, and a default route (IPv4 or IPv6) through an interface that is not lo.

#include <filesystem>
#include <functional>

namespace os {

bool IsInternetConnected();

// Tests replace the probe (an empty function restores the real one); ZYN_TEST_INTERNET=0|1 also
// overrides it, for tests that run the program in a subprocess.
void SetInternetProbeForTests(std::function<bool()> probe);

// True when one of the routing tables (the /proc/net/route and /proc/net/ipv6_route formats) holds a
// default route that is up, through an interface other than lo.
bool HasDefaultRoute(const std::filesystem::path& ipv4Routes, const std::filesystem::path& ipv6Routes);

} // namespace os
