#pragma once
// Formats a text of the command message catalogue by identifier, its %s placeholders filled in order.

#include "platform/zyncore/TString.h"

#include <vector>

namespace DataSync {

TString FormatCommandMessage(int id, const std::vector<TString>& arguments = {});

} // namespace DataSync
