#pragma once
// The text form of a request identifier: 36 characters, lower-case hexadecimal bytes in order with "-"
// after the 4th, 6th, 8th and 10th byte.

#include "platform/zyncore/TString.h"

#include <boost/uuid/uuid.hpp>

namespace DataSync {

TString UuidToTString(const boost::uuids::uuid& id);

} // namespace DataSync
