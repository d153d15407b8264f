#pragma once
// "--user" and "--password" of the commands that take a user's credentials.

#include "platform/zyncore/TString.h"

namespace DataSync {

class ClientLoginInformation;

// Applies "--user" or "--password" (for "-" read from standard input) to the record; false for any
// other name. Empty values are refused by the record (client messages 151 and 152).
bool TrySetLoginParameter(ClientLoginInformation& loginInformation, const TString& name,
                          const TString& value);

} // namespace DataSync
