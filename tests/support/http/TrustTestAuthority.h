#pragma once
// Test helper: the program's trust in the test certificate authority, for a private XDG tree whose
// XDG_DATA_HOME is root/data.

#include "support/http/TestCertificates.h"

#include <filesystem>

namespace standin {

// Puts the test root certificate into the user's "Root" store of that tree.
inline void TrustTestAuthority(const std::filesystem::path& root) {
    const std::filesystem::path store = root / "data/ZynOnlineSyncClient/certstores/Root";
    std::filesystem::create_directories(store);
    std::filesystem::copy_file(TestCertificates::Get().rootCertificate, store / "root.pem",
                               std::filesystem::copy_options::overwrite_existing);
}

} // namespace standin
