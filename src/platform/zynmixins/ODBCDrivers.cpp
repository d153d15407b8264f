/*
 * Answers which drivers are installed, and in which version, by parsing odbcinst.ini as text. The
 * public lookups go through Sections, which picks the file for the bitness and hands it to
 * ReadIniFile; driver names are the section names. The file is read anew on each lookup, so
 * changes to it show up without a restart.
 */
#include "platform/zynmixins/ODBCDrivers.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <odbcinst.h>
#include <string>
#include <vector>

// unixODBC's folder of the system odbcinst.ini (odbcinstext.h declares it only for its own build).
extern "C" char* odbcinst_system_file_path(char* buffer);

namespace {

// The installer library keeps process-wide state.
std::mutex& InstallerMutex() {
    static std::mutex m;
    return m;
}

// Text of blanks alone gives an empty string. Stripping \r as well lets files with Windows line
// ends parse alike.
std::string TrimAscii(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Sections of an odbcinst.ini file with their keys; [ODBC] holds driver-manager options, not a driver.
std::map<std::string, std::map<std::string, std::string>> ReadIniFile(const std::string& path) {
    std::map<std::string, std::map<std::string, std::string>> sections;
    // A file that cannot be opened yields no lines and so an empty map, the same as no drivers
    // installed.
    std::ifstream in(path);
    std::string line, current;
    bool inDriver = false;
    while (std::getline(in, line)) {
        const std::string t = TrimAscii(line);
        if (t.empty() || t[0] == ';' || t[0] == '#')
            continue;
        if (t.front() == '[' && t.back() == ']') {
            current = TrimAscii(t.substr(1, t.size() - 2));
            inDriver = current != "ODBC" && !current.empty();
            // Creates the entry even if no key follows, so that a driver with an empty section is
            // still listed.
            if (inDriver)
                sections[current];
            continue;
        }
        // The first equals sign splits the line, so "A = b=c" gives key A and value "b=c". A
        // repeated key keeps its last value.
        const auto eq = t.find('=');
        if (inDriver && eq != std::string::npos)
            sections[current][TrimAscii(t.substr(0, eq))] = TrimAscii(t.substr(eq + 1));
    }
    return sections;
}

// The file the driver manager reads: $ODBCSYSINI (else its built-in folder) and $ODBCINSTINI (else
// odbcinst.ini). Read here directly, since the installer library caches what it read once.
std::string SystemOdbcinstPath() {
    std::string folder;
    if (const char* env = std::getenv("ODBCSYSINI"); env && *env) {
        folder = env;
    } else {
        // Guards the call into the installer library; the result is copied into folder before the
        // lock and the buffer go away.
        std::lock_guard lock(InstallerMutex());
        char buffer[4096] = {};
        if (const char* p = odbcinst_system_file_path(buffer))
            folder = p;
    }
    std::string name = "odbcinst.ini";
    if (const char* env = std::getenv("ODBCINSTINI"); env && *env)
        name = env;
    // An absolute ODBCINSTINI replaces the folder entirely; a relative one is appended to it.
    if (!name.empty() && name.front() == '/')
        return name;
    return folder + "/" + name;
}

std::map<std::string, std::map<std::string, std::string>> Sections(int bitness) {
    if (bitness == ODBCDrivers::kBitness64)
        return ReadIniFile(SystemOdbcinstPath());
    const TString file = ODBCDrivers::OtherBitnessOdbcinst();
    if (bitness == ODBCDrivers::kBitness32 && !file.empty())
        return ReadIniFile(file.toStdString());
    return {};
}

} // namespace

TString ODBCDrivers::StripBraces(const TString& name) {
    TString n = name.trimmed();
    // Only one outer pair is removed, after trimming: " {A} " gives "A", while "{A" stays as it
    // is. The size test also keeps the indexing off an empty string.
    if (n.size() >= 2 && n[0] == u'{' && n[n.size() - 1] == u'}')
        n = n.mid(1, n.GetLength() - 2);
    return n;
}

TString ODBCDrivers::OtherBitnessOdbcinst() {
    const char* file = std::getenv("ZYN_TEST_OTHER_BITNESS_ODBCINST");
    return file && *file ? TString::fromUtf8(file) : TString();
}

std::set<TString> ODBCDrivers::EnumerateDrivers(int bitness) {
    std::set<TString> names;
    for (const auto& [section, keys] : Sections(bitness))
        names.insert(TString::fromUtf8(section));
    return names;
}

std::optional<TString> ODBCDrivers::GetDriverVersionKey(const TString& name) {
    const auto sections = Sections(kBitness64);
    const auto it = sections.find(StripBraces(name).toStdString());
    if (it == sections.end())
        return std::nullopt;
    // A key that is present but blank gives an empty string here, whereas GetDriverVersion falls
    // back to its default in that case.
    const auto key = it->second.find("DriverVersion");
    if (key == it->second.end())
        return std::nullopt;
    return TString::fromUtf8(key->second);
}

bool ODBCDrivers::GetDriverVersion(const TString& name, VersionNumber& version,
                                   const VersionNumber& defaultVersion, int bitness) {
    const auto sections = Sections(bitness);
    const auto it = sections.find(StripBraces(name).toStdString());
    if (it == sections.end())
        return false;
    const auto key = it->second.find("DriverVersion");
    // An installed driver without a usable DriverVersion still counts as found: the result is true
    // with defaultVersion.
    version = key != it->second.end() && !key->second.empty()
                  ? VersionNumber(TString::fromUtf8(key->second), u'.', u' ')
                  : defaultVersion;
    return true;
}
