#pragma once
// The refresh scheduler's durations, each kept within its allowed range, and the local settings of each
// data source keyed by its URI: the "dataSourceRefreshSettings" part of the configuration file.

#include "datasync/client/DataSourceSettings.h"
#include "datasync/client/JsonFieldHelpers.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <map>
#include <memory>

namespace DataSync {

class DataSourceRefreshSettings {
public:
    using Duration = boost::posix_time::time_duration;
    using SettingsMap = std::map<TString, std::shared_ptr<DataSourceSettings>>;

    DataSourceRefreshSettings();

    JsonObject ToJson() const;

    const Duration& GetShutdownTimeout() const { return shutdownTimeout; }
    const Duration& GetDownloadDataSourcesInterval() const { return downloadDataSourcesInterval; }
    const Duration& GetCheckRefreshDataSourcesInterval() const { return checkRefreshDataSourcesInterval; }
    // The range checks compare whole seconds; the full duration is stored. Out of range: category 18,
    // message 130 (15 to 180 s), 126 (300 to 10800 s) or 120 (0 to 60 s).
    void SetShutdownTimeout(const Duration& value);
    void SetDownloadDataSourcesInterval(const Duration& value);
    void SetCheckRefreshDataSourcesInterval(const Duration& value);

    bool HasDataSourceSettings(const TString& uri) const;
    // None: category 18, message 137.
    std::shared_ptr<DataSourceSettings> GetDataSourceSettings(const TString& uri) const;
    // Stored under its own URI, replacing an earlier entry; an empty pointer: category 18, message 137.
    void SetDataSourceSettings(const std::shared_ptr<DataSourceSettings>& settings);
    std::shared_ptr<SettingsMap> GetDataSourceSettingsMap() const { return dataSourceSettings; }
    // An empty pointer: category 18, message 138.
    void SetDataSourceSettingsMap(const std::shared_ptr<SettingsMap>& map);

private:
    Duration shutdownTimeout;
    Duration downloadDataSourcesInterval;
    Duration checkRefreshDataSourcesInterval;
    std::shared_ptr<SettingsMap> dataSourceSettings;
};

// Starts from the defaults; a duration out of range aborts the read with its setter's exception.
std::shared_ptr<DataSourceRefreshSettings> ParseDataSourceRefreshSettings(const JsonObject& object);

} // namespace DataSync
