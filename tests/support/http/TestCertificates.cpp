#include "support/http/TestCertificates.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace standin {

namespace {

class CertificateFolder {
public:
    CertificateFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zyn-testca-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create the certificate folder");
        m_path = pattern;
    }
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

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void RunProgram(const std::vector<std::string>& arguments, const std::string& outputFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot run " + arguments[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed: " + ReadTextFile(outputFile));
}

const TestCertificates& TestCertificates::Get() {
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
        const std::string caExtensions = "basicConstraints=critical,CA:TRUE,pathlen:0\n"
                                         "keyUsage=critical,keyCertSign,cRLSign\n"
                                         "subjectKeyIdentifier=hash\nauthorityKeyIdentifier=keyid\n";
        const std::string serverExtensions = "basicConstraints=critical,CA:FALSE\n"
                                             "keyUsage=critical,digitalSignature\n"
                                             "extendedKeyUsage=serverAuth\n"
                                             "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                             "subjectKeyIdentifier=hash\nauthorityKeyIdentifier=keyid\n";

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
        made.serverByIntermediate = {f / "server-intermediate.pem", f / "server-intermediate.key"};
        return made;
    }();
    return certificates;
}

} // namespace standin
