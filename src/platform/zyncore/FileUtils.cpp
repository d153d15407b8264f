/*
 * Wraps std::filesystem and a few POSIX calls so that failures come back as false, an empty value
 * or the unset date instead of an exception. The filesystem queries use the error_code overloads
 * for this. Temporary files and directories share TempPattern, which builds the name template that
 * the system call then fills in; the other helpers are independent of each other and keep no
 * state.
 */
#include "platform/zyncore/FileUtils.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/VeltaraException.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

TString ErrorText(const std::error_code& ec) {
    return TString::fromUtf8(ec.message());
}

TString ErrnoText(int err) {
    return TString::fromUtf8(std::generic_category().message(err));
}

// A name part must not lead out of the folder.
std::string SafeNamePart(const TString& text) {
    std::string s = text.toStdString();
    std::replace(s.begin(), s.end(), '/', '_');
    // A NUL inside the name would end the C string handed to mkostemps or mkdtemp before its Xs.
    s.erase(std::remove(s.begin(), s.end(), '\0'), s.end());
    return s;
}

// folder/prefix-XXXXXX[.ext]; returns the pattern and the length of the part after the Xs.
std::pair<std::string, int> TempPattern(const TempFileProperties& p, bool withExtension) {
    const fs::path folder =
        p.folder.isEmpty() ? GetTempDirectory().GetStdPath() : TPath(p.folder).GetStdPath();
    const std::string prefix = p.prefix.isEmpty() ? std::string("zyn") : SafeNamePart(p.prefix);
    std::string ext = withExtension ? SafeNamePart(p.extension) : std::string();
    if (!ext.empty() && ext.front() != '.')
        ext.insert(ext.begin(), '.');
    // The suffix length counts the dot, since mkostemps uses it to find the Xs: prefix "log" and
    // extension "txt" give "log-XXXXXX.txt" and 4.
    return {(folder / (prefix + "-XXXXXX" + ext)).string(), static_cast<int>(ext.size())};
}

bool ExtensionMatches(const fs::path& file, const std::vector<TString>& exts) {
    if (exts.empty())
        return true;
    // Just the last extension counts, so "a.tar.gz" is matched by "gz" and not by "tar.gz". A file
    // without an extension matches only an empty list.
    TString ext = TString::fromUtf8(file.extension().string());
    if (ext.startsWith(u"."))
        ext = ext.mid(1);
    for (TString wanted : exts) {
        if (wanted.startsWith(u"."))
            wanted = wanted.mid(1);
        if (!ext.isEmpty() && ext.EqualsIgnoreCase(wanted))
            return true;
    }
    return false;
}

} // namespace

bool FileExists(const TPath& path) {
    std::error_code ec;
    // Symbolic links are followed, so a link to a regular file counts and a dangling one does not.
    return !path.IsEmpty() && fs::is_regular_file(path.GetStdPath(), ec);
}

bool DirectoryExists(const TPath& path) {
    std::error_code ec;
    return !path.IsEmpty() && fs::is_directory(path.GetStdPath(), ec);
}

bool DirectoryExistsProg(const TPath& path) {
    return DirectoryExists(path);
}

bool CreateDirectory(const TPath& path, TString* errorOutput) {
    std::error_code ec;
    if (path.IsEmpty()) {
        ec = std::make_error_code(std::errc::invalid_argument);
    } else {
        fs::create_directories(path.GetStdPath(), ec);
        // Confirms that a directory really stands at the path. The closing !ec keeps an error from
        // is_directory itself from being replaced by not_a_directory.
        if (!ec && !fs::is_directory(path.GetStdPath(), ec) && !ec)
            ec = std::make_error_code(std::errc::not_a_directory);
    }
    if (!ec)
        return true;
    if (errorOutput)
        *errorOutput = LookupTFmtStr(kStrCreateDirectoryFailed).arg(path.NativeString()).arg(ErrorText(ec));
    return false;
}

bool RemovePath(const TPath& path) {
    if (path.IsEmpty())
        return true;
    std::error_code ec;
    // A path that does not exist is no error here, so removing twice succeeds. A symbolic link is
    // removed itself, not its target.
    fs::remove_all(path.GetStdPath(), ec);
    if (ec) {
        LogMessage(3,
                   TString(u"RemovePath: cannot remove \"") + path.NativeString() + u"\": " + ErrorText(ec));
        return false;
    }
    return true;
}

std::vector<TString> ListFiles(const TPath& dir, const std::vector<TString>& exts, bool recursive) {
    std::vector<TString> names;
    std::error_code ec;
    const fs::path root = dir.GetStdPath();
    const auto take = [&](const fs::directory_entry& entry) {
        // A separate error code, so an entry whose type cannot be read is skipped without ending
        // the walk, which stops on ec.
        std::error_code typeEc;
        if (!entry.is_regular_file(typeEc) || !ExtensionMatches(entry.path(), exts))
            return;
        // Computed from the path text alone: root "/a" and file "/a/b/c.txt" give "b/c.txt".
        const fs::path name = recursive ? entry.path().lexically_relative(root) : entry.path().filename();
        names.push_back(TString::fromUtf8(name.generic_string()));
    };
    // The increment(ec) form replaces ++, which could throw. An error while opening or advancing
    // ends the loop, and names gathered before it are still returned.
    if (recursive) {
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec))
            take(*it);
    } else {
        for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
            take(*it);
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

DateTime LastWriteTime(const TPath& path) {
    std::error_code ec;
    const auto written = fs::last_write_time(path.GetStdPath(), ec);
    if (ec)
        return DateTime::OLEEpoch();
    // The file clock's epoch need not be 1970, so the time is converted to the system clock before
    // it is counted as Unix microseconds.
    const auto sinceEpoch = std::chrono::file_clock::to_sys(written).time_since_epoch();
    try {
        return DateTime::LocalFromUTC(DateTime::FromUnixMicroseconds(
            std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count()));
    } catch (const VeltaraException&) {
        return DateTime::OLEEpoch(); // outside the years DateTime holds
    }
}

TString GetFileTitle(const TPath& path) {
    return path.Stem();
}

TString GetFileDirectory(const TPath& path) {
    return path.Parent().NativeString();
}

TString JoinPath(const TString& folder, const TString& name) {
    return (TPath(folder) / TPath(name)).NativeString();
}

TPath GetModuleDirectory() {
    std::error_code ec;
    // The link is read rather than the path opened; its target is the executable, whose parent is
    // the folder wanted.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return TPath();
    return TPath(exe.parent_path());
}

TPath GetUserBaseDirectory(const char* variable, const char* underHome) {
    if (const char* value = std::getenv(variable); value && *value)
        return TPath(fs::path(value));
    if (const char* home = std::getenv("HOME"); home && *home)
        return TPath(fs::path(home) / underHome);
    return TPath();
}

TPath GetTempDirectory() {
    const char* env = std::getenv("TMPDIR");
    if (env && *env)
        return TPath(fs::path(env));
    return TPath(fs::path("/tmp"));
}

TPath CreateTempFile(const TempFileProperties& properties, TString* errorOutput) {
    // The pattern must be a modifiable copy: mkostemps overwrites the Xs in place, so afterwards
    // it holds the real name. The file stays on disk until the caller removes it.
    auto [pattern, suffixLength] = TempPattern(properties, true);
    // mkostemps creates the file exclusively with mode 0600.
    const int fd = ::mkostemps(pattern.data(), suffixLength, O_CLOEXEC);
    if (fd < 0) {
        if (errorOutput)
            *errorOutput = TString::fromUtf8(pattern) + u": " + ErrnoText(errno);
        return TPath();
    }
    ::close(fd);
    return TPath(fs::path(pattern));
}

TPath CreateTempDirectory(const TempFileProperties& properties, TString* errorOutput) {
    // Without an extension the pattern ends in the six Xs, as mkdtemp requires.
    auto [pattern, suffixLength] = TempPattern(properties, false);
    (void)suffixLength;
    // mkdtemp creates the directory with mode 0700.
    if (!::mkdtemp(pattern.data())) {
        if (errorOutput)
            *errorOutput = TString::fromUtf8(pattern) + u": " + ErrnoText(errno);
        return TPath();
    }
    return TPath(fs::path(pattern));
}

TString GenerateTempFileName(const TempFileProperties& properties) {
    return CreateTempFile(properties).NativeString();
}
