/*
 * Builds a small certificate tree by running the openssl tool step by step, and hands out the
 * paths of the resulting files. The first call of Get does all the work in a fresh temporary
 * folder; later calls return the same object. Each step leaves files named after its certificate,
 * and later steps find their issuer by that name, so an issuer has to be made before what it
 * signs. The folder is removed at normal process exit, and the paths are of no use after that.
 */
#include "support/http/TestCertificates.h"

#include "support/http/ChildProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace standin {

namespace {

class CertificateFolder {
public:
    // mkdtemp replaces the X characters in place, so it needs a writable string, and the path is
    // taken from it only afterwards.
    CertificateFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zyn-testca-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create the certificate folder");
        m_path = pattern;
    }
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    ~CertificateFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }
    std::string Path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace

const TestCertificates& TestCertificates::Get() {
    // Both statics are initialised once, even when threads call at the same time. The folder comes
    // first because the lambda below writes into it. If the lambda throws, the folder stays and
    // the next call runs the steps again in it.
    static const CertificateFolder folder;
    static const TestCertificates certificates = [] {
        const CertificateFolder& f = folder;
        const std::string log = f / "openssl.log";
        auto openssl = [&log](std::vector<std::string> arguments) {
            arguments.insert(arguments.begin(), "openssl");
            RunProgram(arguments, log);
        };
        auto key = [&](const std::string& name) {
            openssl({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", f / name});
        };
        auto root = [&](const std::string& name, const std::string& subject) {
            key(name + ".key");
            openssl({"req", "-x509", "-new", "-key", f / (name + ".key"), "-sha256", "-days", "30", "-subj",
                     subject, "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                     "keyUsage=critical,keyCertSign,cRLSign", "-out", f / (name + ".pem")});
        };
        // Makes a key, a signing request and an extension file, then signs with the issuer's .pem
        // and .key. The extensions go through -extfile at the signing step because the request
        // carries none.
        auto issue = [&](const std::string& name, const std::string& subject, const std::string& issuer,
                         const std::string& extensions) {
            key(name + ".key");
            openssl(
                {"req", "-new", "-key", f / (name + ".key"), "-subj", subject, "-out", f / (name + ".csr")});
            WriteText(f / (name + ".ext"), extensions);
            openssl({"x509", "-req", "-in", f / (name + ".csr"), "-CA", f / (issuer + ".pem"), "-CAkey",
                     f / (issuer + ".key"), "-CAcreateserial", "-days", "30", "-sha256", "-extfile",
                     f / (name + ".ext"), "-out", f / (name + ".pem")});
        };
        // pathlen:0 lets the intermediate sign server certificates but no further authority below
        // it.
        const std::string caExtensions = "basicConstraints=critical,CA:TRUE,pathlen:0\n"
                                         "keyUsage=critical,keyCertSign,cRLSign\n"
                                         "subjectKeyIdentifier=hash\nauthorityKeyIdentifier=keyid\n";
        const std::string serverExtensions = "basicConstraints=critical,CA:FALSE\n"
                                             "keyUsage=critical,digitalSignature\n"
                                             "extendedKeyUsage=serverAuth\n"
                                             "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                             "subjectKeyIdentifier=hash\nauthorityKeyIdentifier=keyid\n";

        // "other-root" signs nothing here, so a client that trusts only it has no path to either
        // server certificate.
        root("root", "/CN=Stand-in Test Root");
        root("other-root", "/CN=Stand-in Unrelated Root");
        issue("intermediate", "/CN=Stand-in Test Intermediate", "root", caExtensions);
        issue("server-root", "/CN=127.0.0.1", "root", serverExtensions);
        issue("server-intermediate", "/CN=127.0.0.1", "intermediate", serverExtensions);

        TestCertificates made;
        made.directory = f.Path();
        made.rootCertificate = f / "root.pem";
        made.otherRootCertificate = f / "other-root.pem";
        made.intermediateCertificate = f / "intermediate.pem";
        made.serverByRoot = {f / "server-root.pem", f / "server-root.key"};
        // The chain file holds the server certificate alone, so a client has to get the
        // intermediate in another way to reach the root.
        made.serverByIntermediate = {f / "server-intermediate.pem", f / "server-intermediate.key"};
        return made;
    }();
    return certificates;
}

} // namespace standin
