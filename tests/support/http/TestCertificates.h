#pragma once
// A test certificate authority made once per test process with the openssl command-line tool in a
// temporary folder: a self-signed root, an intermediate under it, and two server identities for
// 127.0.0.1 and localhost, one issued by the root and one by the intermediate.

#include "support/http/StandInHttpServer.h"

#include <string>

namespace standin {

struct TestCertificates {
    std::string directory;
    std::string rootCertificate;         // PEM, self-signed
    std::string intermediateCertificate; // PEM, issued by the root
    TlsIdentity serverByRoot;            // sends its certificate only
    TlsIdentity serverByIntermediate;    // sends its certificate only, not the intermediate
    std::string otherRootCertificate;    // an unrelated self-signed root

    // Throws std::runtime_error with the tool's output when it fails.
    static const TestCertificates& Get();
};

} // namespace standin
