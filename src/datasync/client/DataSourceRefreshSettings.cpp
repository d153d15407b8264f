/*
 * Holds the refresh timings and the per-data-source settings, keyed by URI, and converts them to
 * and from JSON. ParseDataSourceRefreshSettings starts from the constructor's defaults and passes
 * each value it finds through the setters, so configured values meet the same range checks as
 * values set in code. The look-ups and ToJson dereference the settings map without a test, which
 * works because the constructor creates one and SetDataSourceSettingsMap refuses null.
 */
#include "datasync/client/DataSourceRefreshSettings.h"

#include "datasync/common/DataSyncExceptionFactory.h"
#include "datasync/common/DateTimeTexts.h"

#include <cstdint>

namespace DataSync {
namespace {

constexpr int kConfigurationCategory = 18;
constexpr int kMessageCheckInterval = 120;
constexpr int kMessageDownloadInterval = 126;
constexpr int kMessageShutdownTimeout = 130;
// Used both for a URI without settings and for a null record passed to SetDataSourceSettings.
constexpr int kMessageNoSettings = 137;
constexpr int kMessageNoSettingsMap = 138;

const TString kShutdownTimeout = u"shutdownTimeoutInSeconds";
const TString kDownloadInterval = u"downloadDataSourcesInterval";
const TString kCheckInterval = u"checkRefreshDataSourcesInterval";
const TString kDataSources = u"dataSources";

void CheckRange(const boost::posix_time::time_duration& value, std::uint32_t lower, std::uint32_t upper,
                int messageId) {
    // Whole seconds as an unsigned 32-bit number, so every negative duration is out of range.
    const auto seconds = static_cast<std::uint32_t>(value.total_seconds());
    // Both bounds are allowed, and fractions of a second are dropped before the comparison: with a
    // lower bound of 15, 14.9 seconds counts as 14 and is refused. A value of -1 second becomes
    // 4294967295 and fails the upper bound. Infinite and undefined durations have no meaningful
    // second count, hence the separate test.
    if (value.is_special() || seconds < lower || seconds > upper)
        throw DataSyncExceptionFactory::Instance().CreateException(
            kConfigurationCategory, messageId, TString::number(lower), TString::number(upper));
}

} // namespace

// The defaults are set directly, without CheckRange, so a changed default has to be kept within
// the range of its setter by hand. The map starts empty, not null.
DataSourceRefreshSettings::DataSourceRefreshSettings()
    : shutdownTimeout(boost::posix_time::seconds(30)),
      downloadDataSourcesInterval(boost::posix_time::seconds(1800)),
      checkRefreshDataSourcesInterval(boost::posix_time::seconds(5)),
      dataSourceSettings(std::make_shared<SettingsMap>()) {}

JsonObject DataSourceRefreshSettings::ToJson() const {
    JsonObject object = JsonObject::object();
    SetJsonString(object, kShutdownTimeout, DurationToTString(shutdownTimeout));
    SetJsonString(object, kDownloadInterval, DurationToTString(downloadDataSourcesInterval));
    SetJsonString(object, kCheckInterval, DurationToTString(checkRefreshDataSourcesInterval));
    std::vector<std::shared_ptr<DataSourceSettings>> records;
    records.reserve(dataSourceSettings->size());
    // The map key is not written separately; parsing rebuilds it from each record's own URI.
    for (const auto& [uri, settings] : *dataSourceSettings)
        records.push_back(settings);
    SetJsonDataSourceSettingsArray(object, kDataSources, records);
    return object;
}

void DataSourceRefreshSettings::SetShutdownTimeout(const Duration& value) {
    // The check comes before the assignment, here and in the other two interval setters, so a
    // refused value leaves the old one in force.
    CheckRange(value, 15, 180, kMessageShutdownTimeout);
    shutdownTimeout = value;
}

void DataSourceRefreshSettings::SetDownloadDataSourcesInterval(const Duration& value) {
    CheckRange(value, 300, 10800, kMessageDownloadInterval);
    downloadDataSourcesInterval = value;
}

void DataSourceRefreshSettings::SetCheckRefreshDataSourcesInterval(const Duration& value) {
    // Zero is allowed, and DataSourceRefreshManager then arms its next check without a delay.
    CheckRange(value, 0, 60, kMessageCheckInterval);
    checkRefreshDataSourcesInterval = value;
}

bool DataSourceRefreshSettings::HasDataSourceSettings(const TString& uri) const {
    return dataSourceSettings->count(uri) != 0;
}

std::shared_ptr<DataSourceSettings>
DataSourceRefreshSettings::GetDataSourceSettings(const TString& uri) const {
    const auto it = dataSourceSettings->find(uri);
    // An unknown URI raises an exception instead of returning null; HasDataSourceSettings lets a
    // caller ask first. The record returned is the stored one, so changes made through it show up
    // here.
    if (it == dataSourceSettings->end())
        throw DataSyncExceptionFactory::Instance().CreateException(kConfigurationCategory,
                                                                   kMessageNoSettings);
    return it->second;
}

void DataSourceRefreshSettings::SetDataSourceSettings(const std::shared_ptr<DataSourceSettings>& settings) {
    if (!settings)
        throw DataSyncExceptionFactory::Instance().CreateException(kConfigurationCategory,
                                                                   kMessageNoSettings);
    (*dataSourceSettings)[settings->GetUri()] = settings;
}

void DataSourceRefreshSettings::SetDataSourceSettingsMap(const std::shared_ptr<SettingsMap>& map) {
    if (!map)
        throw DataSyncExceptionFactory::Instance().CreateException(kConfigurationCategory,
                                                                   kMessageNoSettingsMap);
    // The caller's map itself is kept, not a copy, so later SetDataSourceSettings calls write into
    // that same map.
    dataSourceSettings = map;
}

std::shared_ptr<DataSourceRefreshSettings> ParseDataSourceRefreshSettings(const JsonObject& object) {
    auto settings = std::make_shared<DataSourceRefreshSettings>();
    // Reused for the three reads, and looked at only when a read reports success; a missing key
    // therefore keeps its default. An exception from a setter ends the parse, so no partly filled
    // object is returned.
    boost::posix_time::time_duration duration;
    if (TryGetJsonDuration(object, kShutdownTimeout, duration))
        settings->SetShutdownTimeout(duration);
    if (TryGetJsonDuration(object, kDownloadInterval, duration))
        settings->SetDownloadDataSourcesInterval(duration);
    if (TryGetJsonDuration(object, kCheckInterval, duration))
        settings->SetCheckRefreshDataSourcesInterval(duration);
    std::vector<std::shared_ptr<DataSourceSettings>> records;
    // Without this key the empty map from the constructor stays in place.
    if (TryGetJsonDataSourceSettingsArray(object, kDataSources, records)) {
        auto map = std::make_shared<DataSourceRefreshSettings::SettingsMap>();
        // A later record with the same URI replaces an earlier one.
        for (const auto& record : records)
            (*map)[record->GetUri()] = record;
        settings->SetDataSourceSettingsMap(map);
    }
    return settings;
}

} // namespace DataSync
