/*
 * Keeps the process-wide settings in one State behind one mutex, and hands values out as copies
 * made under it. Plain setters and getters come from one macro; the written-out ones add a
 * fallback, a computed path or the wiping of a password. SaveState and RestoreState copy the whole
 * State under a single lock, so a snapshot never mixes old and new values. The mutex is not
 * recursive, so no method may call another locking one while holding it.
 */
#include "platform/zyncore/AppConfig.h"

#include "platform/zyncore/FileUtils.h"

#include <filesystem>

namespace {

// Replaces a secret, wiping the old buffer first.
void ReplaceSecret(TString& target, const TString& value) {
    // The value must not refer to target itself, since the wipe comes before the copy.
    WipeTString(target);
    target.reserve(value.size());
    target = value;
}

} // namespace

// A function-local static is initialised once even when several threads make the first call
// together.
AppConfig& AppConfig::GetInstance() {
    // Never destroyed: read by threads and exit handlers.
    static AppConfig* instance = new AppConfig();
    return *instance;
}

// The getter strips the reference and then const from Type, so const TString& yields a TString by
// value. That copy is made before the lock_guard lets go; a returned reference would be read
// outside the lock.
#define ZYN_APPCONFIG_ACCESSORS(Type, Setter, Getter, field)                                                 \
    void AppConfig::Setter(Type value) {                                                                     \
        std::lock_guard lock(m_mutex);                                                                       \
        m_state.field = value;                                                                               \
    }                                                                                                        \
    auto AppConfig::Getter() const->std::remove_cv_t<std::remove_reference_t<Type>> {                        \
        std::lock_guard lock(m_mutex);                                                                       \
        return m_state.field;                                                                                \
    }

// A row needs a State member named by its last argument and matching declarations in the class.
ZYN_APPCONFIG_ACCESSORS(int, SetBuildType, GetBuildType, buildType)
ZYN_APPCONFIG_ACCESSORS(bool, SetTestMode, GetTestMode, testMode)
ZYN_APPCONFIG_ACCESSORS(bool, SetUnitTestFlag, GetUnitTestFlag, unitTestFlag)
ZYN_APPCONFIG_ACCESSORS(bool, SetDriverDebug, GetDriverDebug, driverDebug)
ZYN_APPCONFIG_ACCESSORS(bool, SetAllowAltPathsFlag, GetAllowAltPathsFlag, allowAltPaths)
ZYN_APPCONFIG_ACCESSORS(bool, SetIsInteractive, GetIsInteractive, isInteractive)
ZYN_APPCONFIG_ACCESSORS(bool, SetUseProxyCredential, GetUseProxyCredential, useProxyCredential)
ZYN_APPCONFIG_ACCESSORS(int, SetProductEdition, GetProductEdition, productEdition)
ZYN_APPCONFIG_ACCESSORS(const TString&, SetAppTitle, GetAppTitle, appTitle)
ZYN_APPCONFIG_ACCESSORS(const AppOptions&, SetAppOptions, GetAppOptions, appOptions)
ZYN_APPCONFIG_ACCESSORS(const TString&, SetVeltaraSupportPath, GetVeltaraSupportPath, supportPath)
ZYN_APPCONFIG_ACCESSORS(const TString&, SetUserRepositoryDir, GetUserRepositoryDir, userRepositoryDir)
ZYN_APPCONFIG_ACCESSORS(const TString&, SetRepositoryLanguage, GetRepositoryLanguage, repositoryLanguage)
ZYN_APPCONFIG_ACCESSORS(const TString&, SetProxyUsername, GetProxyUsername, proxyUsername)
ZYN_APPCONFIG_ACCESSORS(std::uint32_t, SetCubeDenormPartitionWorkers, GetCubeDenormPartitionWorkers,
                        cubeDenormPartitionWorkers)
ZYN_APPCONFIG_ACCESSORS(std::uint32_t, SetCubeDenormQueryTimeout, GetCubeDenormQueryTimeout,
                        cubeDenormQueryTimeout)

#undef ZYN_APPCONFIG_ACCESSORS

void AppConfig::SetInstallRootDir(const TString& dir) {
    std::lock_guard lock(m_mutex);
    m_state.installRootDir = dir;
}

TString AppConfig::GetInstallRootDir() const {
    {
        // The inner scope releases the lock before the module folder is looked up, which uses no
        // shared state.
        std::lock_guard lock(m_mutex);
        if (!m_state.installRootDir.isEmpty())
            return m_state.installRootDir;
    }
    // A program in /opt/app/bin gives /opt/app. The result is not stored, so a later
    // SetInstallRootDir still takes effect.
    const TPath module = GetModuleDirectory();
    return module.IsEmpty() ? TString() : module.Parent().NativeString();
}

TString AppConfig::LogGetDefaultDir() const {
    // Without a user base folder the logs go under the temporary one, giving for example
    // /tmp/Veltara/Logs.
    TPath base = GetUserBaseDirectory("XDG_STATE_HOME", ".local/state");
    if (base.IsEmpty())
        base = GetTempDirectory();
    return TPath(base.GetStdPath() / "Veltara" / "Logs").NativeString();
}

void AppConfig::SetProxyPassword(const TString& password) {
    std::lock_guard lock(m_mutex);
    ReplaceSecret(m_state.proxyPassword, password);
}

TString AppConfig::GetProxyPassword() const {
    std::lock_guard lock(m_mutex);
    return m_state.proxyPassword;
}

AppConfig::State AppConfig::SaveState() const {
    std::lock_guard lock(m_mutex);
    return m_state;
}

void AppConfig::RestoreState(const State& state) {
    std::lock_guard lock(m_mutex);
    // The wipe must come before the assignment, which replaces the old password along with
    // everything else.
    WipeTString(m_state.proxyPassword);
    m_state = state;
}
