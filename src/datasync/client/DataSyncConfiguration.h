#pragma once
// The sync client's settings file, ZynOnlineSyncClientConfiguration.txt in the folder
// ZynOnlineSyncClient of the user repository: the service connection, the refresh settings, the
// restart interval and the interval of the internet-connection monitor. Loaded afresh by every user.

#include "datasync/client/DataSourceRefreshSettings.h"
#include "datasync/client/ServiceConnectionSettings.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <filesystem>
#include <memory>

namespace DataSync {

class DataSyncConfiguration {
public:
    using Duration = boost::posix_time::time_duration;

    DataSyncConfiguration();

    // An empty user repository folder raises category 18, message 145.
    static std::filesystem::path GetConfigurationFilePath();

    // Reads the file, or writes a default one when there is none. An existing file that cannot be read
    // or parsed raises and stays as it is.
    static std::shared_ptr<DataSyncConfiguration> LoadOrCreate();
    static std::shared_ptr<DataSyncConfiguration> CreateDefault();
    // Text that is no JSON object raises category 18, message 143 (after the logged message 81, which
    // names only the configuration file and the text's length); the values' checks raise their own errors.
    static std::shared_ptr<DataSyncConfiguration> Parse(const TString& text);
    // A file that cannot be opened reads as an empty text, so it raises as Parse does.
    static std::shared_ptr<DataSyncConfiguration> Read(const std::filesystem::path& path);
    // Deletes the configuration file if it exists; a failure raises std::filesystem::filesystem_error.
    static void Remove();

    // The file's text; the proxy password is written protected for the current user.
    TString ToJson() const;
    // The same text with the proxy password shown as "********": for the console only.
    TString ToMaskedJson() const;
    // Replaces the file atomically (mode 0600); any failure raises std::filesystem::filesystem_error and
    // leaves the previous file whole.
    void Write(const std::filesystem::path& path) const;
    void Save() const;

    std::shared_ptr<ServiceConnectionSettings> GetServiceConnectionSettings() const {
        return serviceConnectionSettings;
    }
    // An empty pointer raises category 18, message 143.
    void SetServiceConnectionSettings(const std::shared_ptr<ServiceConnectionSettings>& settings);
    std::shared_ptr<DataSourceRefreshSettings> GetDataSourceRefreshSettings() const {
        return dataSourceRefreshSettings;
    }
    // An empty pointer raises category 18, message 57.
    void SetDataSourceRefreshSettings(const std::shared_ptr<DataSourceRefreshSettings>& settings);
    const Duration& GetDataSyncRestartInterval() const { return dataSyncRestartInterval; }
    // Under 3600 whole seconds (negative ones too) raises category 18, message 128 with 3600.
    void SetDataSyncRestartInterval(const Duration& interval);
    const Duration& GetInternetConnectionMonitorInterval() const { return internetConnectionMonitorInterval; }
    void SetInternetConnectionMonitorInterval(const Duration& interval) {
        internetConnectionMonitorInterval = interval;
    }

private:
    JsonObject ToJsonObject(bool maskSecrets) const;

    std::shared_ptr<ServiceConnectionSettings> serviceConnectionSettings;
    std::shared_ptr<DataSourceRefreshSettings> dataSourceRefreshSettings;
    Duration dataSyncRestartInterval;
    Duration internetConnectionMonitorInterval;
};

} // namespace DataSync
