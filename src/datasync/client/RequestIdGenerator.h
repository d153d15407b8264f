#pragma once
// Identifiers of the client's requests: random version-4 UUIDs from one process-wide Mersenne twister
// seeded once from the system's random source.

#include <boost/uuid/uuid.hpp>

namespace DataSync {

// Four 32-bit draws, each least significant byte first; then the version (4) and variant (RFC 4122) bits.
boost::uuids::uuid NewRequestId();

} // namespace DataSync
