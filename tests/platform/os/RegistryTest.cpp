/*
 * Drives the registry calls against their storage on disk: INI files for the two roots, and the
 * autostart folder for the current user's Run key. The fixture redirects the paths into a
 * temporary folder, so the tests start without keys and leave the user's own settings alone. Keys
 * are created or opened into small owning handles, changed through the calls, and then read back
 * through the same calls or straight from the files. Calls return 0 or an error code, and many
 * checks also compare errno, which is cleared first so that an old value cannot pass.
 */
#include "platform/os/Registry.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends as stored. A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::string Utf8(const TString& text) {
    return text.toUtf8();
}

// Use it directly after the call under test, since later library calls may change errno. No error
// gives an empty text instead of the system's wording for 0.
std::string LastErrorText() {
    return errno ? std::strerror(errno) : "";
}

// Closes a key at the end of a test step.
class Key {
public:
    Key() = default;
    ~Key() {
        // The handle stays null when the open failed or never happened.
        if (m_key)
            os::RegCloseKey(m_key);
    }
    // Two copies would close the same handle twice.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    // Lets a Key stand where a call expects an os::HKEY* to fill. Writing through the pointer does
    // not close an earlier handle, so give each successful open a fresh Key.
    os::HKEY* operator&() { return &m_key; }
    operator os::HKEY() const { return m_key; }

private:
    os::HKEY m_key = nullptr;
};

std::vector<std::string> SubKeys(os::HKEY key) {
    std::vector<TString> names;
    // EXPECT is needed here: the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_EQ(os::RegEnumKeys(key, names), 0);
    std::vector<std::string> out;
    for (const TString& n : names)
        out.push_back(Utf8(n));
    return out;
}

class RegistryTest : public ::testing::Test {
protected:
    // The current user override is removed, so that root's file is found through XDG_CONFIG_HOME
    // even if the calling environment sets the override.
    RegistryTest() {
        m_env.Set("HOME", m_root.Path().string())
            .Set("XDG_CONFIG_HOME", (m_root / "config").string())
            .Set("ZYN_REGISTRY_LOCAL_MACHINE", (m_root / "machine" / "local-machine.ini").string())
            .Unset("ZYN_REGISTRY_CURRENT_USER");
    }
    fs::path Autostart() const { return m_root / "config" / "autostart"; }

    TempDir m_root{"zynregistry"};
    ScopedEnv m_env;
};

} // namespace

TEST_F(RegistryTest, RootFilesFollowTheOverridesAndTheUsersConfigFolder) {
    EXPECT_EQ(os::GetLocalMachineRegistryPath(), m_root / "machine" / "local-machine.ini");
    EXPECT_EQ(os::GetCurrentUserRegistryPath(),
              m_root / "config" / "ZynOnlineSyncClient" / "registry" / "current-user.ini");
    EXPECT_EQ(os::GetAutoStartFolder(), Autostart());
    {
        ScopedEnv unset("ZYN_REGISTRY_LOCAL_MACHINE", std::nullopt);
        EXPECT_EQ(os::GetLocalMachineRegistryPath(),
                  "/var/lib/ZynOnlineSyncClient/registry/local-machine.ini");
    }
    ScopedEnv other("ZYN_REGISTRY_CURRENT_USER", (m_root / "u.ini").string());
    EXPECT_EQ(os::GetCurrentUserRegistryPath(), m_root / "u.ini");
    Key key;
    ASSERT_EQ(os::RegCreateKey(os::HKEY_CURRENT_USER, u"SOFTWARE\\Test", &key), 0);
    // The file is there while the key is still open: creating a key writes it without waiting for
    // the close.
    EXPECT_TRUE(fs::exists(m_root / "u.ini"));
}

TEST_F(RegistryTest, CreatesKeysWithParentsOpensThemIgnoringCaseAndDeletesOnlyLeaves) {
    errno = 0;
    Key missing;
    EXPECT_EQ(os::RegOpenKey(os::HKEY_LOCAL_MACHINE, u"SOFTWARE\\Veltara", &missing), os::kErrorFileNotFound);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(fs::exists(os::GetLocalMachineRegistryPath())) << "reading creates nothing";

    {
        // The handle closes at the end of this block, so the later open shows that the keys last
        // without one.
        Key version;
        ASSERT_EQ(os::RegCreateKey(os::HKEY_LOCAL_MACHINE,
                                   u"SOFTWARE\\Veltara\\Veltara Online Sync Client\\9.0", &version),
                  0);
        EXPECT_EQ(errno, 0);
    }
    Key product;
    ASSERT_EQ(
        os::RegOpenKey(os::HKEY_LOCAL_MACHINE, u"software\\VELTARA\\veltara online sync client", &product), 0)
        << "parents were created as keys of their own, found without regard to case";
    Key other;
    ASSERT_EQ(os::RegCreateKey(product, u"10.0", &other), 0);
    // "10.0" comes first although "9.0" was created first: the names come in text order, not in
    // order of creation or by number.
    EXPECT_EQ(SubKeys(product), (std::vector<std::string>{"10.0", "9.0"}));
    EXPECT_EQ(SubKeys(other), std::vector<std::string>{});

    errno = 0;
    // The product key below it still exists, so the delete is refused and the tree stays as it
    // was.
    EXPECT_EQ(os::RegDeleteKey(os::HKEY_LOCAL_MACHINE, u"SOFTWARE\\Veltara"), os::kErrorKeyHasSubKeys);
    EXPECT_EQ(errno, ENOTEMPTY);
    EXPECT_EQ(os::RegDeleteKey(product, u"9.0"), 0);
    EXPECT_EQ(os::RegDeleteKey(product, u"9.0"), os::kErrorFileNotFound);
    // This succeeds although the handle named other is still open on the key; the checks below use
    // that stale handle.
    EXPECT_EQ(os::RegDeleteKey(product, u"10.0"), 0);
    EXPECT_EQ(SubKeys(product), std::vector<std::string>{}) << "the parent stays when its last subkey goes";

    std::vector<TString> names;
    EXPECT_EQ(os::RegEnumKeys(other, names), os::kErrorFileNotFound) << "a handle of a deleted key is stale";
    // Writing through the stale handle must not bring the key back; the open that follows confirms
    // that it is still gone.
    EXPECT_EQ(os::RegSetString(other, u"v", u"x"), os::kErrorFileNotFound);
    Key reopened;
    EXPECT_EQ(os::RegOpenKey(product, u"10.0", &reopened), os::kErrorFileNotFound);

    // The first three have an empty part at the start, in the middle or at the end; the last
    // contains a forward slash. Since each create fails, reopened never receives a handle.
    for (const char16_t* bad : {u"\\lead", u"a\\\\b", u"trail\\", u"a/b"})
        EXPECT_EQ(os::RegCreateKey(os::HKEY_LOCAL_MACHINE, bad, &reopened), EINVAL) << Utf8(bad);
    EXPECT_EQ(os::RegDeleteKey(os::HKEY_LOCAL_MACHINE, u""), EINVAL) << "a root cannot be deleted";
}

TEST_F(RegistryTest, StoresStringValuesExactlyAndNamesIgnoringCase) {
    Key key;
    ASSERT_EQ(os::RegCreateKey(os::HKEY_CURRENT_USER, u"SOFTWARE\\Values", &key), 0);
    // Texts an INI file could misread: empty, with separators, with outer spaces, looking like a
    // typed value, quoted, outside ASCII, and with a slash or line break. Written raw by hand, a
    // comma list or @ByteArray(...) is reported as not being text, so stored strings must come
    // back without being taken for those types.
    const std::vector<TString> texts = {u"",
                                        u"plain",
                                        u"a, b=c;d",
                                        u"  edges  ",
                                        u"@ByteArray(x)",
                                        u"\"quoted\"",
                                        u"Z\u00fcrich \u20ac",
                                        u"back\\slash / line\nfeed"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Names run from "0 Name" to "7 Name" and are looked up in upper case, as in "0 NAME".
        const TString name = TString::number(static_cast<int>(i)) + u" Name";
        ASSERT_EQ(os::RegSetString(key, name, texts[i]), 0) << i;
        // Starts with another text so that the empty first entry passes only if the call really
        // wrote to it.
        TString read = u"unset";
        ASSERT_EQ(os::RegQueryString(key, name.toUpper(), read), 0) << i;
        EXPECT_EQ(Utf8(read), Utf8(texts[i])) << i;
    }

    ASSERT_EQ(os::RegSetString(key, u"0 NAME", u"replaced"), 0);
    TString read;
    ASSERT_EQ(os::RegQueryString(key, u"0 name", read), 0);
    EXPECT_EQ(Utf8(read), "replaced") << "one value whatever the case of its name";
    // The file stores the space in the name as %20. After the overwrite as "0 NAME" the spelling
    // "0%20Name" is still found.
    EXPECT_NE(ReadAll(os::GetCurrentUserRegistryPath()).find("0%20Name"), std::string::npos)
        << "the name keeps the case it was created with";

    // RegHasValue returns an error code, not a truth value: 0 means the value exists.
    EXPECT_EQ(os::RegHasValue(key, u"1 name"), 0);
    EXPECT_EQ(os::RegDeleteValue(key, u"1 NAME"), 0);
    errno = 0;
    EXPECT_EQ(os::RegHasValue(key, u"1 name"), os::kErrorFileNotFound);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(os::RegDeleteValue(key, u"1 name"), os::kErrorFileNotFound);
    EXPECT_EQ(os::RegQueryString(key, u"1 name", read), os::kErrorFileNotFound);

    // A value name must not be empty or contain either kind of slash, and "@key" is refused as
    // well. Reading calls apply the same check, so a bad name gives EINVAL and not "not found".
    for (const char16_t* bad : {u"", u"@key", u"a\\b", u"a/b"}) {
        EXPECT_EQ(os::RegSetString(key, bad, u"x"), EINVAL) << Utf8(bad);
        EXPECT_EQ(os::RegHasValue(key, bad), EINVAL) << Utf8(bad);
    }
    // Value 1 was deleted above, so this loop takes 2 to 7 and the line after it takes 0. The key
    // is then empty, which the last check depends on.
    for (std::size_t i = 2; i < texts.size(); ++i)
        ASSERT_EQ(os::RegDeleteValue(key, TString::number(static_cast<int>(i)) + u" Name"), 0);
    ASSERT_EQ(os::RegDeleteValue(key, u"0 name"), 0);
    Key again;
    EXPECT_EQ(os::RegOpenKey(os::HKEY_CURRENT_USER, u"SOFTWARE\\Values", &again), 0)
        << "a key without values still exists";
}

TEST_F(RegistryTest, AValueThatIsNotTextIsReportedAsSuch) {
    // Written directly, because RegSetString stores text only. The unquoted comma makes a list and
    // @ByteArray(...) makes bytes, so neither reads as a string.
    const fs::path file =
        m_root.WriteFile("machine/local-machine.ini", "[Hand]\nlist=a, b\nbytes=@ByteArray(xy)\n");
    Key key;
    ASSERT_EQ(os::RegOpenKey(os::HKEY_LOCAL_MACHINE, u"Hand", &key), 0)
        << "a key made by hand, without marker";
    TString read;
    EXPECT_EQ(os::RegQueryString(key, u"list", read), os::kErrorUnsupportedType);
    EXPECT_EQ(os::RegQueryString(key, u"bytes", read), os::kErrorUnsupportedType);
    // The value exists even though it cannot be read as text, so callers can tell a wrong type
    // from a missing value. Deleting it works whatever its type.
    EXPECT_EQ(os::RegHasValue(key, u"list"), 0);
    ASSERT_EQ(os::RegDeleteValue(key, u"list"), 0);
    ASSERT_EQ(os::RegDeleteValue(key, u"bytes"), 0);
    Key again;
    EXPECT_EQ(os::RegOpenKey(os::HKEY_LOCAL_MACHINE, u"Hand", &again), 0) << "emptied, the key stays";
    (void)file;
}

TEST_F(RegistryTest, FailuresReturnAndLeaveTheSystemsCauseAsTheLastError) {
    // A regular file where the registry folder should be: even root cannot write there.
    m_root.WriteFile("blocker", "not a folder");
    ScopedEnv blocked("ZYN_REGISTRY_LOCAL_MACHINE", (m_root / "blocker" / "local-machine.ini").string());
    Key key;
    errno = 0;
    // A missing registry file means "key not found", but a path that cannot be followed returns
    // the system's own code, so the two cases stay apart.
    EXPECT_EQ(os::RegOpenKey(os::HKEY_LOCAL_MACHINE, u"SOFTWARE", &key), ENOTDIR);
    EXPECT_EQ(LastErrorText(), "Not a directory");
    errno = 0;
    EXPECT_EQ(os::RegCreateKey(os::HKEY_LOCAL_MACHINE, u"SOFTWARE\\Veltara", &key), ENOTDIR);
    EXPECT_EQ(LastErrorText(), "Not a directory");

    // A folder stands where the INI file should be, so the failure comes from the file itself and
    // not from its parent.
    fs::create_directories(m_root / "dir.ini");
    ScopedEnv directory("ZYN_REGISTRY_LOCAL_MACHINE", (m_root / "dir.ini").string());
    errno = 0;
    EXPECT_EQ(os::RegCreateKey(os::HKEY_LOCAL_MACHINE, u"SOFTWARE", &key), EISDIR);
    EXPECT_EQ(LastErrorText(), "Is a directory");

    // Root passes over permission bits, so these cases can fail as expected only for an ordinary
    // user.
    if (::geteuid() != 0) {
        // Mode 0500 lets the owner list and enter the folder but create nothing in it.
        fs::create_directories(m_root / "locked");
        ::chmod((m_root / "locked").c_str(), 0500);
        ScopedEnv locked("ZYN_REGISTRY_LOCAL_MACHINE", (m_root / "locked" / "local-machine.ini").string());
        errno = 0;
        EXPECT_EQ(os::RegCreateKey(os::HKEY_LOCAL_MACHINE, u"SOFTWARE", &key), EACCES);
        EXPECT_EQ(LastErrorText(), "Permission denied");
        ::chmod((m_root / "locked").c_str(), 0700);

        // %40 is the encoded @, so the section holds an "@key" entry and no ordinary value. Mode
        // 0444 then allows opening the key while creating one below it fails.
        const fs::path readOnly = m_root.WriteFile("ro/local-machine.ini", "[SOFTWARE]\n%40key=\n");
        ::chmod(readOnly.c_str(), 0444);
        ScopedEnv readOnlyFile("ZYN_REGISTRY_LOCAL_MACHINE", readOnly.string());
        Key opened;
        EXPECT_EQ(os::RegOpenKey(os::HKEY_LOCAL_MACHINE, u"SOFTWARE", &opened), 0) << "reading still works";
        errno = 0;
        EXPECT_EQ(os::RegCreateKey(os::HKEY_LOCAL_MACHINE, u"SOFTWARE\\Veltara", &key), EACCES);
        EXPECT_EQ(LastErrorText(), "Permission denied");
    }

    std::vector<TString> names;
    errno = 0;
    // A null handle is refused with EINVAL, and errno carries the same code.
    EXPECT_EQ(os::RegEnumKeys(nullptr, names), EINVAL);
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(RegistryTest, TheRunKeyIsTheAutostartFolderWithOneDesktopEntryPerValue) {
    Key run;
    errno = 0;
    // Without an autostart folder the Run key does not exist, and neither do the keys above it.
    EXPECT_EQ(os::RegOpenKey(os::HKEY_CURRENT_USER, os::kRunKeyPath, &run), os::kErrorFileNotFound);
    Key ancestor;
    EXPECT_EQ(os::RegOpenKey(os::HKEY_CURRENT_USER, u"SOFTWARE\\Microsoft", &ancestor),
              os::kErrorFileNotFound);

    // The lower-case path reaches the same view as kRunKeyPath. Creating the key makes the folder.
    ASSERT_EQ(
        os::RegCreateKey(os::HKEY_CURRENT_USER, u"software\\microsoft\\windows\\currentversion\\run", &run),
        0);
    EXPECT_TRUE(fs::is_directory(Autostart()));
    EXPECT_FALSE(fs::exists(os::GetCurrentUserRegistryPath())) << "the view needs no registry file";

    const TString program = u"/opt/Veltara Sync/ZynOnlineSyncClient.exe";
    ASSERT_EQ(os::RegSetString(run, u"Veltara Online Sync Client", program), 0);
    // The file name comes from the value name, lowered and with hyphens for spaces: "Veltara
    // Online Sync Client" becomes "veltara-online-sync-client.desktop". The Name line keeps the
    // original spelling, and Exec quotes the path because it contains a space.
    const fs::path entry = Autostart() / "veltara-online-sync-client.desktop";
    ASSERT_TRUE(fs::exists(entry));
    EXPECT_EQ(ReadAll(entry), "[Desktop Entry]\nType=Application\nName=Veltara Online Sync Client\n"
                              "Exec=\"/opt/Veltara Sync/ZynOnlineSyncClient.exe\"\n");
    EXPECT_EQ(os::RegHasValue(run, u"VELTARA online sync client"), 0);
    TString read;
    ASSERT_EQ(os::RegQueryString(run, u"Veltara Online Sync Client", read), 0);
    // The quotes belong to the desktop entry and are removed on reading, so the caller gets back
    // the plain path.
    EXPECT_EQ(Utf8(read), Utf8(program));
    EXPECT_EQ(os::RegHasValue(run, u"Other"), os::kErrorFileNotFound);

    Key windows;
    // The registry file was never written, yet the keys above Run can now be opened and listed:
    // they come with the autostart folder.
    ASSERT_EQ(os::RegOpenKey(os::HKEY_CURRENT_USER, u"SOFTWARE\\Microsoft\\Windows", &windows), 0);
    EXPECT_EQ(SubKeys(windows), std::vector<std::string>{"CurrentVersion"});
    Key runAgain;
    ASSERT_EQ(os::RegOpenKey(windows, u"CurrentVersion\\Run", &runAgain), 0) << "reached step by step too";
    EXPECT_EQ(os::RegHasValue(runAgain, u"Veltara Online Sync Client"), 0);
    EXPECT_EQ(SubKeys(run), std::vector<std::string>{});
    Key below;
    // Values are files in this folder and the view has no subkeys, so creating one is refused
    // instead of making a subfolder.
    EXPECT_EQ(os::RegCreateKey(run, u"Sub", &below), EPERM);
    EXPECT_EQ(os::RegDeleteKey(os::HKEY_CURRENT_USER, os::kRunKeyPath), EPERM)
        << "the user's autostart folder is never removed";

    // The name is matched without regard to case, and deleting the value removes its desktop file
    // but not the folder.
    EXPECT_EQ(os::RegDeleteValue(run, u"veltara online sync client"), 0);
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_EQ(os::RegDeleteValue(run, u"Veltara Online Sync Client"), os::kErrorFileNotFound);
    EXPECT_TRUE(fs::is_directory(Autostart()));

    Key machineRun;
    // The same path under the local machine root is an ordinary key, so its value must not appear
    // as a desktop entry.
    ASSERT_EQ(os::RegCreateKey(os::HKEY_LOCAL_MACHINE, os::kRunKeyPath, &machineRun), 0);
    ASSERT_EQ(os::RegSetString(machineRun, u"Veltara Online Sync Client", program), 0);
    EXPECT_TRUE(fs::is_empty(Autostart())) << "only the current user's Run key is the view";
}
