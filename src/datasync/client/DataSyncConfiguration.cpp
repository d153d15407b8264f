/*
 * Loads, checks and saves the client's settings file. Reading starts from a default configuration
 * and replaces the parts the JSON text holds, through the same setters other code uses, so their
 * checks apply to file values too. Writing goes the other way: the members are gathered into one
 * JSON object, turned into text and written in a single atomic replacement. The two settings
 * members are never null, which lets the writing code use them unchecked.
 */
#include "datasync/client/DataSyncConfiguration.h"

#include "datasync/common/DataSyncExceptionFactory.h"
#include "datasync/common/DateTimeTexts.h"
#include "datasync/startup/Logger.h"
#include "platform/os/AtomicFile.h"
#include "platform/zyncore/AppConfig.h"

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace DataSync {
namespace {

// The message ids here are thrown with category 18, except 62, which goes with category 9 for a
// failure to create the folder.
constexpr int kConfigurationCategory = 18;
constexpr int kMessageNoRefreshSettings = 57;
constexpr int kCategoryConfigurationFolder = 9;
constexpr int kMessageConfigurationFolder = 62;
constexpr int kMessageRestartInterval = 128;
constexpr int kMessageNoServiceSettings = 143;
constexpr int kMessageNoRepository = 145;
constexpr int kMinimumRestartSeconds = 3600;

const TString kServiceConnectionSettings = u"serviceConnectionSettings";
const TString kDataSourceRefreshSettings = u"dataSourceRefreshSettings";
const TString kDataSyncRestartInterval = u"dataSyncRestartInterval";
const TString kInternetConnectionMonitorInterval = u"internetConnectionMonitorInterval";

[[noreturn]] void Throw(int category, int messageId) {
    throw DataSyncExceptionFactory::Instance().CreateException(category, messageId);
}

} // namespace

// These values stay in force for whatever the file leaves out: a restart interval of 24 hours,
// well above the minimum of 3600 seconds, and a monitor interval of 30 seconds.
DataSyncConfiguration::DataSyncConfiguration()
    : serviceConnectionSettings(std::make_shared<ServiceConnectionSettings>()),
      dataSourceRefreshSettings(std::make_shared<DataSourceRefreshSettings>()),
      dataSyncRestartInterval(boost::posix_time::hours(24)),
      internetConnectionMonitorInterval(boost::posix_time::seconds(30)) {}

fs::path DataSyncConfiguration::GetConfigurationFilePath() {
    const TString repository = AppConfig::GetInstance().GetUserRepositoryDir();
    if (repository.empty())
        Throw(kConfigurationCategory, kMessageNoRepository);
    return fs::path(repository.toStdString()) / "ZynOnlineSyncClient" /
           "ZynOnlineSyncClientConfiguration.txt";
}

std::shared_ptr<DataSyncConfiguration> DataSyncConfiguration::LoadOrCreate() {
    const fs::path path = GetConfigurationFilePath();
    // Done before the file is looked up, so that the folder is there when a default file has to be
    // written.
    CreateDirectoryWithAncestors(path.parent_path(), kCategoryConfigurationFolder,
                                 kMessageConfigurationFolder);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Tested before the error code, because a library may set the code for a missing file as well;
    // the other way round, a first run could throw instead of creating the file.
    if (status.type() == fs::file_type::not_found) {
        auto configuration = CreateDefault();
        configuration->Write(path);
        return configuration;
    }
    // Only a file that is surely missing is replaced by the defaults; anything else is read or reported.
    if (ec)
        throw fs::filesystem_error("cannot read the configuration file", path, ec);
    return Read(path);
}

std::shared_ptr<DataSyncConfiguration> DataSyncConfiguration::CreateDefault() {
    return std::make_shared<DataSyncConfiguration>();
}

// Only the JSON reading is inside the try block, so errors from the nested settings and the
// setters keep their own category and message. With a file that holds just the refresh settings,
// the service connection stays at its default, as do the 24 hour and 30 second intervals.
std::shared_ptr<DataSyncConfiguration> DataSyncConfiguration::Parse(const TString& text) {
    JsonObject object;
    try {
        // The file may hold a clear proxy password: the logged message names only the file.
        ParseJsonObjectOrThrow(text, object, u"configuration file");
    } catch (const DataSyncException&) {
        Throw(kConfigurationCategory, kMessageNoServiceSettings);
    }
    auto configuration = CreateDefault();
    if (JsonObject settings; TryGetJsonObject(object, kServiceConnectionSettings, settings))
        configuration->SetServiceConnectionSettings(ParseServiceConnectionSettings(settings));
    if (JsonObject settings; TryGetJsonObject(object, kDataSourceRefreshSettings, settings))
        configuration->SetDataSourceRefreshSettings(ParseDataSourceRefreshSettings(settings));
    // Used for both intervals, but read only after a successful TryGetJsonDuration, so the restart
    // interval is never taken for the monitor interval when the second key is absent.
    boost::posix_time::time_duration interval;
    if (TryGetJsonDuration(object, kDataSyncRestartInterval, interval))
        configuration->SetDataSyncRestartInterval(interval);
    if (TryGetJsonDuration(object, kInternetConnectionMonitorInterval, interval))
        configuration->SetInternetConnectionMonitorInterval(interval);
    return configuration;
}

std::shared_ptr<DataSyncConfiguration> DataSyncConfiguration::Read(const fs::path& path) {
    // Collects the raw bytes and stays empty if the file cannot be opened. Text after a zero byte
    // is dropped before decoding: the bytes {} followed by a zero and abc are parsed as {} alone.
    std::string content;
    if (std::ifstream in(path, std::ios::binary); in)
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Decoded up to the first zero byte.
    if (const auto zero = content.find('\0'); zero != std::string::npos)
        content.resize(zero);
    return Parse(TString::fromUtf8(content));
}

// A missing file is no error, and the folder stays in place. An empty repository folder throws
// before the file system is touched.
void DataSyncConfiguration::Remove() {
    const fs::path path = GetConfigurationFilePath();
    if (fs::exists(path))
        fs::remove(path);
}

// The flag changes only the service connection part; the other three entries are the same in both
// texts. The keys are the constants Parse reads, so a new setting must be added in both places.
JsonObject DataSyncConfiguration::ToJsonObject(bool maskSecrets) const {
    JsonObject object = JsonObject::object();
    SetJsonObject(object, kServiceConnectionSettings,
                  maskSecrets ? serviceConnectionSettings->ToMaskedJson()
                              : serviceConnectionSettings->ToJson());
    SetJsonObject(object, kDataSourceRefreshSettings, dataSourceRefreshSettings->ToJson());
    SetJsonString(object, kDataSyncRestartInterval, DurationToTString(dataSyncRestartInterval));
    SetJsonString(object, kInternetConnectionMonitorInterval,
                  DurationToTString(internetConnectionMonitorInterval));
    return object;
}

TString DataSyncConfiguration::ToJson() const {
    return JsonObjectToText(ToJsonObject(false));
}

TString DataSyncConfiguration::ToMaskedJson() const {
    return JsonObjectToText(ToJsonObject(true));
}

// Takes ToJson rather than the masked text, which no longer holds the password and could not
// restore it at the next load.
void DataSyncConfiguration::Write(const fs::path& path) const {
    os::WriteFileAtomically(path, ToJson().toStdString());
}

void DataSyncConfiguration::Save() const {
    Write(GetConfigurationFilePath());
}

// Keeps the pointer, not a copy, so later changes to the object by the caller show up here and in
// the next save.
void DataSyncConfiguration::SetServiceConnectionSettings(
    const std::shared_ptr<ServiceConnectionSettings>& settings) {
    if (!settings)
        Throw(kConfigurationCategory, kMessageNoServiceSettings);
    serviceConnectionSettings = settings;
}

void DataSyncConfiguration::SetDataSourceRefreshSettings(
    const std::shared_ptr<DataSourceRefreshSettings>& settings) {
    if (!settings)
        Throw(kConfigurationCategory, kMessageNoRefreshSettings);
    dataSourceRefreshSettings = settings;
}

// Fractions are cut off before comparing: 3599.9 seconds counts as 3599 and is refused, 3600
// passes, and so does positive infinity. Special values are sorted out first because they have no
// meaningful count of seconds. A refused interval leaves the old one in place.
void DataSyncConfiguration::SetDataSyncRestartInterval(const Duration& interval) {
    // Signed whole seconds, so a negative interval is refused too; not-a-date-time is no interval.
    if (interval.is_not_a_date_time() || interval.is_neg_infinity() ||
        (!interval.is_special() && interval.total_seconds() < kMinimumRestartSeconds))
        throw DataSyncExceptionFactory::Instance().CreateException(
            kConfigurationCategory, kMessageRestartInterval, TString::number(kMinimumRestartSeconds));
    dataSyncRestartInterval = interval;
}

} // namespace DataSync
