/*
 * Keeps registry-like keys and string values in one INI file per root, except that the current
 * user's Run key is mapped to files in the autostart folder. A handle holds only a root and a list
 * of names, so a call that uses it reopens the INI file, matches the names to their stored
 * spelling without regard to case, and finds out whether the key still exists. Changes to the INI
 * file go through PrepareWrite, then QSettings, then Commit, which turns a failed write into an
 * errno value. One mutex is held while the files are used, and the status is both returned and
 * left in errno.
 */
#include "platform/os/Registry.h"

#include "platform/os/AtomicFile.h"
#include "platform/os/AutoStartEntries.h"
#include "platform/zyncore/QtTextConversion.h"

#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace os {

enum class RegistryRoot { LocalMachine, CurrentUser };

// What an HKEY points to. The two predefined roots are static objects; the rest come from
// NewHandle and live until RegCloseKey.
struct RegistryKeyObject {
    RegistryRoot root;
    bool predefined;
    // The names as stored, from the root down; empty for the root itself.
    std::vector<QString> path;
};

namespace {

RegistryKeyObject s_localMachine{RegistryRoot::LocalMachine, true, {}};
RegistryKeyObject s_currentUser{RegistryRoot::CurrentUser, true, {}};

// Serialises the calls of this process; QSettings locks the file against other processes.
std::mutex s_registryMutex;

// Marks a key that exists without values or subkeys; never shown as a value.
const QString kKeyMarker = QStringLiteral("@key");

const std::array<QString, 5> kRunPath = {QStringLiteral("SOFTWARE"), QStringLiteral("Microsoft"),
                                         QStringLiteral("Windows"), QStringLiteral("CurrentVersion"),
                                         QStringLiteral("Run")};

// Success also sets errno, to 0, so a stale error does not survive a call.
int Finish(int status) {
    errno = status;
    return status;
}

fs::path EnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? fs::path(value) : fs::path();
}

fs::path ConfigHome() {
    // A relative XDG_CONFIG_HOME is ignored and HOME is tried next. The user database helps when
    // HOME is unset or empty, and a .config relative to the working directory is the last resort.
    if (fs::path config = EnvironmentPath("XDG_CONFIG_HOME"); config.is_absolute())
        return config;
    if (fs::path home = EnvironmentPath("HOME"); !home.empty())
        return home / ".config";
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 4096> buffer{};
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return fs::path(found->pw_dir) / ".config";
    return fs::path(".config");
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The stored spelling of a name in a list: the exact one first, else one differing in case only.
std::optional<QString> FindName(const QStringList& names, const QString& name) {
    // The exact match goes first because the INI file can hold two names that differ only in case.
    if (names.contains(name))
        return name;
    for (const QString& candidate : names)
        if (SameName(candidate, name))
            return candidate;
    return std::nullopt;
}

// The names Software and App become Software/App, the group form of QSettings; the root becomes an
// empty string.
QString JoinGroup(const std::vector<QString>& path) {
    QString group;
    for (const QString& segment : path)
        group += (group.isEmpty() ? QString() : QStringLiteral("/")) + segment;
    return group;
}

QString ValueKey(const std::vector<QString>& path, const QString& name) {
    const QString group = JoinGroup(path);
    return group.isEmpty() ? name : group + QStringLiteral("/") + name;
}

QStringList ChildGroups(QSettings& settings, const QString& group) {
    if (group.isEmpty())
        return settings.childGroups();
    // beginGroup changes how later keys are read, so endGroup must follow before the settings are
    // used with full paths again.
    settings.beginGroup(group);
    QStringList groups = settings.childGroups();
    settings.endGroup();
    return groups;
}

QStringList ValueNames(QSettings& settings, const QString& group) {
    QStringList keys;
    if (group.isEmpty()) {
        keys = settings.childKeys();
    } else {
        settings.beginGroup(group);
        keys = settings.childKeys();
        settings.endGroup();
    }
    keys.removeAll(kKeyMarker);
    return keys;
}

// Backslash-separated names; an empty name or one holding '/' is refused.
int SplitKeyPath(const TString& subKey, std::vector<QString>& path) {
    // An empty subkey means the key itself and adds nothing. After EINVAL the path may already
    // hold the names before the bad one, so callers drop it.
    if (subKey.empty())
        return 0;
    for (const TString& part : SplitString(subKey, u"\\")) {
        // QSettings splits groups at '/', so such a name would turn into two levels.
        if (part.empty() || part.contains(u"/"))
            return EINVAL;
        path.push_back(TStringToQString(part));
    }
    return 0;
}

int CheckValueName(const TString& name) {
    if (name.empty() || name.contains(u"/") || name.contains(u"\\") ||
        SameName(TStringToQString(name), kKeyMarker))
        return EINVAL;
    return 0;
}

enum class RunRelation { None, Ancestor, RunKey, Below };

// Compares as many names as both paths have. Under the current user, SOFTWARE\Microsoft matches 2
// of 5 and is an Ancestor, all 5 give RunKey, a sixth gives Below, and SOFTWARE\App gives None.
RunRelation RelationToRunKey(RegistryRoot root, const std::vector<QString>& path) {
    if (root != RegistryRoot::CurrentUser || path.empty())
        return RunRelation::None;
    const std::size_t common = std::min(path.size(), kRunPath.size());
    for (std::size_t i = 0; i < common; ++i)
        if (!SameName(path[i], kRunPath[i]))
            return RunRelation::None;
    if (path.size() < kRunPath.size())
        return RunRelation::Ancestor;
    return path.size() == kRunPath.size() ? RunRelation::RunKey : RunRelation::Below;
}

bool AutoStartFolderExists() {
    std::error_code ec;
    return fs::is_directory(GetAutoStartFolder(), ec);
}

// A registry file that may not exist yet (an empty registry); a file that exists must be readable.
int CheckReadable(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

// QSettings reports only that writing failed; these checks find the cause first.
int CheckWritable(const fs::path& file, mode_t mode) {
    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec)
            return ec.value();
        // QSettings may create files beside the INI file while writing, so the folder needs write
        // and search rights too; AT_EACCESS tests them for the effective user.
        if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
            return errno;
    }
    // Creates a missing file with the wanted mode before QSettings writes it: 0644 for the machine
    // and 0600 for the user, less the umask.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, mode);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

// One root's INI file for the span of one call.
class RegistryFile {
public:
    explicit RegistryFile(RegistryRoot root)
        : m_path(root == RegistryRoot::LocalMachine ? GetLocalMachineRegistryPath()
                                                    : GetCurrentUserRegistryPath()),
          m_mode(root == RegistryRoot::LocalMachine ? 0644 : 0600) {}

    // Must succeed before Settings, Resolve or Commit, which use the object created here.
    int Open() {
        if (const int status = CheckReadable(m_path))
            return status;
        m_settings =
            std::make_unique<QSettings>(QString::fromStdString(m_path.string()), QSettings::IniFormat);
        return m_settings->status() == QSettings::FormatError ? EBADMSG : 0;
    }
    int PrepareWrite() const { return CheckWritable(m_path, m_mode); }
    int Commit() {
        // setValue and remove change memory; sync writes the file. If it fails, the check is
        // repeated to find a cause, and EIO stands for none found.
        m_settings->sync();
        if (m_settings->status() == QSettings::NoError)
            return 0;
        const int status = CheckWritable(m_path, m_mode);
        return status ? status : EIO;
    }

    QSettings& Settings() { return *m_settings; }

    // The stored names of a key, those missing taking the given spelling; found tells whether every
    // one exists.
    std::vector<QString> Resolve(const std::vector<QString>& path, bool& found) {
        // Goes down one level at a time. With Software/App stored, the path SOFTWARE, app, New
        // resolves to Software, App, New and found is false; after the first miss the deeper names
        // are taken as given.
        std::vector<QString> stored;
        found = true;
        for (const QString& segment : path) {
            std::optional<QString> name;
            if (found)
                name = FindName(ChildGroups(*m_settings, JoinGroup(stored)), segment);
            found = found && name.has_value();
            stored.push_back(name.value_or(segment));
        }
        return stored;
    }

private:
    fs::path m_path;
    mode_t m_mode;
    std::unique_ptr<QSettings> m_settings;
};

// Where a key lives: in its INI file, or (the Run key and its ancestors) also by the autostart folder.
struct ResolvedKey {
    RunRelation relation;
    std::vector<QString> path;
    // True when the whole path is in the INI file; exists may differ, as the autostart folder
    // alone can make a key exist.
    bool inFile;
    bool exists;
};

ResolvedKey ResolveKey(RegistryFile& file, RegistryRoot root, const std::vector<QString>& path) {
    ResolvedKey key{RelationToRunKey(root, path), {}, false, false};
    key.path = file.Resolve(path, key.inFile);
    // The Run key exists by its folder alone, even if the INI file has a group of that name. Its
    // ancestors exist through either, and nothing exists below it.
    switch (key.relation) {
    case RunRelation::None:
        key.exists = key.inFile;
        break;
    case RunRelation::Below:
        key.exists = false;
        break;
    case RunRelation::RunKey:
    case RunRelation::Ancestor:
        key.exists = AutoStartFolderExists() || (key.relation == RunRelation::Ancestor && key.inFile);
        if (!key.inFile)
            key.path.assign(kRunPath.begin(), kRunPath.begin() + static_cast<std::ptrdiff_t>(path.size()));
        break;
    }
    return key;
}

// The key of a handle, checked to still exist (a key deleted after opening is gone for its handles).
int OpenHandleKey(HKEY key, RegistryFile& file, ResolvedKey& resolved) {
    if (!key)
        return EINVAL;
    if (const int status = file.Open())
        return status;
    resolved = ResolveKey(file, key->root, key->path);
    // A root is accepted even while its INI file is absent.
    return key->predefined || resolved.exists ? 0 : kErrorFileNotFound;
}

// The frame of every call on an open key: one call at a time, the key checked to still exist, and
// the body's status returned and left as the last error.
template <typename Body> int OnOpenKey(HKEY key, Body body) {
    // The mutex is not recursive, so a body must not call another function that takes it.
    std::lock_guard lock(s_registryMutex);
    // A null handle gets a root only so that the object can be built; OpenHandleKey returns EINVAL
    // before any file is opened.
    RegistryFile file(key ? key->root : RegistryRoot::LocalMachine);
    ResolvedKey resolved;
    if (const int status = OpenHandleKey(key, file, resolved))
        return Finish(status);
    return Finish(body(file, resolved));
}

// The same for a call on one value of the key, whose name is checked first.
template <typename Body> int OnValue(HKEY key, const TString& valueName, Body body) {
    if (const int status = CheckValueName(valueName))
        return Finish(status);
    return OnOpenKey(key, body);
}

std::optional<QString> FindValueName(RegistryFile& file, const ResolvedKey& resolved,
                                     const TString& valueName) {
    return FindName(ValueNames(file.Settings(), JoinGroup(resolved.path)), TStringToQString(valueName));
}

fs::path EntryPath(const TString& valueName) {
    return AutoStartEntryPath(GetAutoStartFolder(), valueName);
}

int FullPath(HKEY key, const TString& subKey, std::vector<QString>& path) {
    if (!key)
        return EINVAL;
    // Copies the handle's names before appending: a handle on Software with the subkey App\Net
    // gives Software, App, Net.
    path = key->path;
    return SplitKeyPath(subKey, path);
}

HKEY NewHandle(RegistryRoot root, std::vector<QString> path) {
    return new RegistryKeyObject{root, false, std::move(path)};
}

// Keeps a key in existence once its last value or subkey went.
void EnsureMarker(QSettings& settings, const std::vector<QString>& path) {
    // An INI group exists only while it holds something, so an empty key needs this entry. The
    // root exists anyway and gets none.
    if (!path.empty() && !settings.contains(ValueKey(path, kKeyMarker)))
        settings.setValue(ValueKey(path, kKeyMarker), QString());
}

int ReadEntryFile(const fs::path& entry, std::string& content) {
    const int fd = ::open(entry.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof(buffer))) > 0)
        content.append(buffer, static_cast<std::size_t>(n));
    const int status = n < 0 ? errno : 0;
    ::close(fd);
    return status;
}

} // namespace

HKEY const HKEY_LOCAL_MACHINE = &s_localMachine;
HKEY const HKEY_CURRENT_USER = &s_currentUser;

fs::path GetLocalMachineRegistryPath() {
    if (fs::path overridden = EnvironmentPath("ZYN_REGISTRY_LOCAL_MACHINE"); !overridden.empty())
        return overridden;
    return "/var/lib/ZynOnlineSyncClient/registry/local-machine.ini";
}

fs::path GetCurrentUserRegistryPath() {
    if (fs::path overridden = EnvironmentPath("ZYN_REGISTRY_CURRENT_USER"); !overridden.empty())
        return overridden;
    return ConfigHome() / "ZynOnlineSyncClient" / "registry" / "current-user.ini";
}

fs::path GetAutoStartFolder() {
    return ConfigHome() / "autostart";
}

int RegOpenKey(HKEY key, const TString& subKey, HKEY* result) {
    std::lock_guard lock(s_registryMutex);
    std::vector<QString> path;
    // A null result is refused before anything is looked up, and *result is set only on success.
    if (const int status = result ? FullPath(key, subKey, path) : EINVAL)
        return Finish(status);
    RegistryFile file(key->root);
    if (const int status = file.Open())
        return Finish(status);
    const ResolvedKey resolved = ResolveKey(file, key->root, path);
    if (!resolved.exists && !path.empty())
        return Finish(kErrorFileNotFound);
    *result = path.empty() && key->predefined ? key : NewHandle(key->root, resolved.path);
    return Finish(0);
}

int RegCreateKey(HKEY key, const TString& subKey, HKEY* result) {
    std::lock_guard lock(s_registryMutex);
    std::vector<QString> path;
    if (const int status = result ? FullPath(key, subKey, path) : EINVAL)
        return Finish(status);
    RegistryFile file(key->root);
    ResolvedKey parent;
    // The handle's own key must still exist, so a deleted key cannot be brought back through an
    // old handle.
    if (const int status = OpenHandleKey(key, file, parent))
        return Finish(status);
    ResolvedKey resolved = ResolveKey(file, key->root, path);
    // Values of the Run key are files in a flat folder, so there is no place for keys below it.
    if (resolved.relation == RunRelation::Below)
        return Finish(EPERM);
    if (resolved.relation == RunRelation::RunKey) {
        std::error_code ec;
        fs::create_directories(GetAutoStartFolder(), ec);
        if (ec)
            return Finish(ec.value());
    } else if (!resolved.inFile) {
        if (const int status = file.PrepareWrite())
            return Finish(status);
        // Every level that did not exist yet becomes a key of its own.
        bool found = true;
        // With App stored and App\Net\Proxy asked for, level App is found, then App\Net and
        // App\Net\Proxy each get a marker. found stays false after the first miss.
        std::vector<QString> level;
        for (const QString& segment : resolved.path) {
            level.push_back(segment);
            if (found)
                file.Resolve(level, found);
            if (!found)
                EnsureMarker(file.Settings(), level);
        }
        if (const int status = file.Commit())
            return Finish(status);
    }
    *result = path.empty() && key->predefined ? key : NewHandle(key->root, resolved.path);
    return Finish(0);
}

int RegDeleteKey(HKEY key, const TString& subKey) {
    std::lock_guard lock(s_registryMutex);
    std::vector<QString> path;
    if (const int status = FullPath(key, subKey, path))
        return Finish(status);
    // An empty group name would make the remove below clear all settings of the file, so the root
    // is refused here.
    if (path.empty())
        return Finish(EINVAL);
    RegistryFile file(key->root);
    if (const int status = file.Open())
        return Finish(status);
    const ResolvedKey resolved = ResolveKey(file, key->root, path);
    if (!resolved.exists)
        return Finish(kErrorFileNotFound);
    if (resolved.relation == RunRelation::RunKey)
        return Finish(EPERM);
    // The folder stands for the Run key, so an ancestor has a subkey while it exists, whatever the
    // INI file says.
    if (resolved.relation == RunRelation::Ancestor && AutoStartFolderExists())
        return Finish(kErrorKeyHasSubKeys);
    if (!ChildGroups(file.Settings(), JoinGroup(resolved.path)).isEmpty())
        return Finish(kErrorKeyHasSubKeys);
    if (const int status = file.PrepareWrite())
        return Finish(status);
    file.Settings().remove(JoinGroup(resolved.path));
    // The parent may have existed only through this child, so it gets a marker of its own; for a
    // parent that is the root nothing is added.
    EnsureMarker(file.Settings(), std::vector<QString>(resolved.path.begin(), resolved.path.end() - 1));
    return Finish(file.Commit());
}

int RegEnumKeys(HKEY key, std::vector<TString>& names) {
    return OnOpenKey(key, [&names](RegistryFile& file, const ResolvedKey& resolved) {
        // Cleared only once the key is open, so a call on a missing key leaves the caller's list
        // as it was.
        names.clear();
        if (resolved.relation == RunRelation::RunKey)
            return 0;
        QStringList groups;
        if (resolved.inFile || resolved.path.empty())
            groups = ChildGroups(file.Settings(), JoinGroup(resolved.path));
        if (resolved.relation == RunRelation::Ancestor && AutoStartFolderExists()) {
            // The folder implies the next step to Run: for SOFTWARE\Microsoft, with two names,
            // that is element 2, Windows. It is added only if the INI file has not already listed
            // it in some spelling.
            const QString& next = kRunPath[resolved.path.size()];
            if (!FindName(groups, next))
                groups.append(next);
        }
        for (const QString& group : groups)
            names.push_back(QStringToTString(group));
        return 0;
    });
}

int RegQueryString(HKEY key, const TString& valueName, TString& value) {
    return OnValue(key, valueName, [&](RegistryFile& file, const ResolvedKey& resolved) {
        if (resolved.relation == RunRelation::RunKey) {
            std::string content;
            // The value is the command taken out of the entry file; it stays untouched when
            // reading fails.
            const int status = ReadEntryFile(EntryPath(valueName), content);
            if (status == 0)
                value = ParseAutoStartEntryCommand(content);
            return status;
        }
        const std::optional<QString> name = FindValueName(file, resolved, valueName);
        if (!name)
            return kErrorFileNotFound;
        const QVariant stored = file.Settings().value(ValueKey(resolved.path, *name));
        // An INI value with unquoted commas is read as a string list, for example, and is refused
        // rather than joined.
        if (stored.type() != QVariant::String)
            return kErrorUnsupportedType;
        value = QStringToTString(stored.toString());
        return 0;
    });
}

int RegSetString(HKEY key, const TString& valueName, const TString& value) {
    return OnValue(key, valueName, [&](RegistryFile& file, const ResolvedKey& resolved) {
        if (resolved.relation == RunRelation::RunKey) {
            try {
                WriteFileAtomically(EntryPath(valueName), FormatAutoStartEntry(valueName, value));
            } catch (const fs::filesystem_error& e) {
                return e.code().value();
            }
            return 0;
        }
        if (const int status = file.PrepareWrite())
            return status;
        // Keeps the stored spelling: setting path when Path exists overwrites Path instead of
        // adding a second value.
        const QString name = FindValueName(file, resolved, valueName).value_or(TStringToQString(valueName));
        file.Settings().setValue(ValueKey(resolved.path, name), TStringToQString(value));
        return file.Commit();
    });
}

int RegDeleteValue(HKEY key, const TString& valueName) {
    return OnValue(key, valueName, [&](RegistryFile& file, const ResolvedKey& resolved) {
        if (resolved.relation == RunRelation::RunKey) {
            std::error_code ec;
            // remove returns false without an error when the entry was not there, hence the two
            // outcomes.
            if (!fs::remove(EntryPath(valueName), ec))
                return ec ? ec.value() : kErrorFileNotFound;
            return 0;
        }
        const std::optional<QString> name = FindValueName(file, resolved, valueName);
        if (!name)
            return kErrorFileNotFound;
        if (const int status = file.PrepareWrite())
            return status;
        file.Settings().remove(ValueKey(resolved.path, *name));
        // Deleting the last value would otherwise make the group, and so the key, vanish from the
        // file.
        EnsureMarker(file.Settings(), resolved.path);
        return file.Commit();
    });
}

int RegHasValue(HKEY key, const TString& valueName) {
    return OnValue(key, valueName, [&](RegistryFile& file, const ResolvedKey& resolved) {
        if (resolved.relation == RunRelation::RunKey) {
            struct stat st {};
            if (::stat(EntryPath(valueName).c_str(), &st) != 0)
                return errno;
            // stat follows links, and a folder under that name is no value.
            return S_ISREG(st.st_mode) ? 0 : kErrorFileNotFound;
        }
        return FindValueName(file, resolved, valueName) ? 0 : kErrorFileNotFound;
    });
}

int RegCloseKey(HKEY key) {
    if (!key)
        return Finish(EINVAL);
    // The roots are static, so closing them does nothing. Other handles are freed and must not be
    // used afterwards.
    if (!key->predefined)
        delete key;
    return Finish(0);
}

} // namespace os
