#pragma once
// The connectivity probe of the internet-connection monitor.

namespace DataSync {

bool IsInternetConnected();

} // namespace DataSync
