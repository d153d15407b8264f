#pragma once
// The process-wide application configuration: what start-up decided (build type, edition, folders,
// options) and what connectors read (test mode, proxy credentials, worker counts). Safe from any
// thread; getters return copies. Tests change it inside an AppConfigScope (testing/).

#include "platform/zyncore/AppOptions.h"
#include "platform/zyncore/TString.h"

#include <cstdint>
#include <mutex>

class AppConfigScope;

class AppConfig {
public:
    static AppConfig& GetInstance();

    void SetBuildType(int type);
    int GetBuildType() const;
    void SetTestMode(bool on);
    bool GetTestMode() const;
    void SetUnitTestFlag(bool on);
    bool GetUnitTestFlag() const;
    void SetDriverDebug(bool on);
    bool GetDriverDebug() const;
    void SetAllowAltPathsFlag(bool on);
    bool GetAllowAltPathsFlag() const;
    void SetIsInteractive(bool on);
    bool GetIsInteractive() const;
    void SetUseProxyCredential(bool on);
    bool GetUseProxyCredential() const;
    // 4 is the server edition.
    void SetProductEdition(int edition);
    int GetProductEdition() const;
    void SetAppTitle(const TString& title);
    TString GetAppTitle() const;

    void SetAppOptions(const AppOptions& options);
    AppOptions GetAppOptions() const;

    void SetVeltaraSupportPath(const TString& path);
    TString GetVeltaraSupportPath() const;
    // Empty means not known yet.
    void SetUserRepositoryDir(const TString& dir);
    TString GetUserRepositoryDir() const;
    void SetRepositoryLanguage(const TString& language);
    TString GetRepositoryLanguage() const;
    // Defaults to the folder above the program's folder.
    void SetInstallRootDir(const TString& dir);
    TString GetInstallRootDir() const;
    // $XDG_STATE_HOME/Veltara/Logs, else ~/.local/state/Veltara/Logs.
    TString LogGetDefaultDir() const;

    void SetProxyUsername(const TString& user);
    TString GetProxyUsername() const;
    // The previous password's buffer is wiped before it is replaced.
    void SetProxyPassword(const TString& password);
    TString GetProxyPassword() const;

    // 0 means one worker per hardware thread.
    void SetCubeDenormPartitionWorkers(std::uint32_t workers);
    std::uint32_t GetCubeDenormPartitionWorkers() const;
    // Milliseconds a cube query may take.
    void SetCubeDenormQueryTimeout(std::uint32_t milliseconds);
    std::uint32_t GetCubeDenormQueryTimeout() const;

private:
    friend class AppConfigScope;
    struct State {
        int buildType = 0;
        bool testMode = false;
        bool unitTestFlag = false;
        bool driverDebug = false;
        bool allowAltPaths = false;
        bool isInteractive = false;
        bool useProxyCredential = false;
        int productEdition = 0;
        TString appTitle = u"Veltara";
        AppOptions appOptions;
        TString supportPath;
        TString userRepositoryDir;
        TString repositoryLanguage;
        TString installRootDir;
        TString proxyUsername;
        TString proxyPassword;
        std::uint32_t cubeDenormPartitionWorkers = 0;
        std::uint32_t cubeDenormQueryTimeout = 30 * 60 * 1000;
    };

    AppConfig() = default;
    State SaveState() const;
    void RestoreState(const State& state);

    mutable std::mutex m_mutex;
    State m_state;
};
