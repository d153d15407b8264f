/*
 * Converts data-source records between the service's JSON and memory, using one set of field names
 * for both directions. ParseDataSource reads the fields through helpers that supply a fallback for
 * absent ones, then passes them all to the constructor, which refuses an empty name. ToJson leaves
 * out optional fields that hold the very value the reader would fall back to, such as port 0 or an
 * empty string. The ids, the name and the next refresh type and time are written unconditionally.
 */
#include "datasync/client/DataSource.h"

#include "datasync/common/DataSyncExceptionFactory.h"

namespace DataSync {
namespace {

constexpr int kMessageEmptyName = 135;

// Shared by reading and writing, so a change here alters both what is accepted and what is sent;
// errorServerCode is only read.
const TString kId = u"datasourceId";
const TString kUnifiedId = u"unifiedDatasourceId";
const TString kName = u"datasourceName";
const TString kUri = u"datasourceUri";
const TString kFirstPublishedAt = u"firstPublishedAt";
const TString kExtractsRefreshedAt = u"extractsRefreshedAt";
const TString kExtractsIncrementedAt = u"extractsIncrementedAt";
const TString kLastRefreshErrorAt = u"lastRefreshErrorAt";
const TString kDatabaseClass = u"databaseClass";
const TString kDatabaseName = u"databaseName";
const TString kDatabaseTableName = u"databaseTableName";
const TString kDatabaseServerName = u"databaseServerName";
const TString kDatabaseServerPort = u"databaseServerPort";
const TString kDatabaseUserName = u"databaseUserName";
const TString kNextRefreshType = u"nextRefreshType";
const TString kNextRefreshAt = u"nextRefreshAt";
const TString kRefreshErrorType = u"refreshErrorType";
const TString kErrorServerCode = u"errorServerCode";
const TString kInErrorState = u"inErrorState";
const TString kErrorDetails = u"errorDetails";
const TString kErrorAt = u"errorAt";

// Returns the reference it was given, so it fits inside a member initializer or an assignment; the
// throw comes before either stores anything.
const TString& CheckedName(const TString& name) {
    if (name.empty())
        throw DataSyncExceptionFactory::Instance().CreateException(0, kMessageEmptyName);
    return name;
}

void SetStringUnlessEmpty(JsonObject& object, const TString& key, const TString& value) {
    if (!value.empty())
        SetJsonString(object, key, value);
}

void SetTimeUnlessNotADateTime(JsonObject& object, const TString& key, const DataSource::Time& value) {
    if (!value.is_not_a_date_time())
        SetJsonDateTime(object, key, value);
}

// Starts from the caller's fallback, which stays when the reader stores no value. Callers differ:
// nextRefreshAt falls back to plus infinity, the other times to not-a-date-time.
DataSource::Time OptionalTime(const JsonObject& object, const TString& key, const DataSource::Time& absent) {
    DataSource::Time value = absent;
    TryGetJsonDateTime(object, key, value);
    return value;
}

TString OptionalString(const JsonObject& object, const TString& key) {
    TString value;
    TryGetJsonString(object, key, value);
    return value;
}

// A missing number reads as 0, so an absent id or port can't be told from a stored 0.
std::int32_t OptionalInt(const JsonObject& object, const TString& key) {
    std::int32_t value = 0;
    TryGetJsonInt(object, key, value);
    return value;
}

// The name wins over the numeric server code: with both present the code is not looked at. ToJson
// writes only the name, so its own output is read back through the first branch, or as None when
// the key was left out.
RefreshErrorType ReadRefreshErrorType(const JsonObject& object) {
    TString name;
    if (TryGetJsonString(object, kRefreshErrorType, name))
        return RefreshErrorTypeFromText(name);
    std::int32_t serverCode = 0;
    if (TryGetJsonInt(object, kErrorServerCode, serverCode))
        return RefreshErrorTypeFromServerCode(serverCode);
    return RefreshErrorType::None;
}

} // namespace

// Checks the name while building the members, so an empty one raises before any object exists. The
// other values are stored unchecked.
DataSource::DataSource(std::int32_t dataSourceId, std::int32_t unifiedDataSourceId, const TString& name,
                       const TString& uri, const Time& firstPublishedAt, const Time& extractsRefreshedAt,
                       const Time& extractsIncrementedAt, const Time& lastRefreshErrorAt,
                       const TString& databaseClass, const TString& databaseName,
                       const TString& databaseTableName, const TString& databaseServerName,
                       std::int32_t databaseServerPort, const TString& databaseUserName,
                       RefreshType nextRefreshType, const Time& nextRefreshAt,
                       RefreshErrorType refreshErrorType, bool inErrorState, const TString& errorDetails,
                       const Time& errorAt)
    : m_dataSourceId(dataSourceId), m_unifiedDataSourceId(unifiedDataSourceId), m_name(CheckedName(name)),
      m_uri(uri), m_firstPublishedAt(firstPublishedAt), m_extractsRefreshedAt(extractsRefreshedAt),
      m_extractsIncrementedAt(extractsIncrementedAt), m_lastRefreshErrorAt(lastRefreshErrorAt),
      m_databaseClass(databaseClass), m_databaseName(databaseName), m_databaseTableName(databaseTableName),
      m_databaseServerName(databaseServerName), m_databaseServerPort(databaseServerPort),
      m_databaseUserName(databaseUserName), m_nextRefreshType(nextRefreshType),
      m_nextRefreshAt(nextRefreshAt), m_refreshErrorType(refreshErrorType), m_inErrorState(inErrorState),
      m_errorDetails(errorDetails), m_errorAt(errorAt) {}

// CheckedName raises before the assignment starts, which is how the old name survives a refusal.
void DataSource::SetName(const TString& name) {
    m_name = CheckedName(name);
}

JsonObject DataSource::ToJson() const {
    JsonObject object = JsonObject::object();
    SetJsonInt(object, kId, m_dataSourceId);
    SetJsonInt(object, kUnifiedId, m_unifiedDataSourceId);
    SetJsonString(object, kName, m_name);
    SetStringUnlessEmpty(object, kUri, m_uri);
    SetTimeUnlessNotADateTime(object, kFirstPublishedAt, m_firstPublishedAt);
    SetTimeUnlessNotADateTime(object, kExtractsRefreshedAt, m_extractsRefreshedAt);
    SetTimeUnlessNotADateTime(object, kExtractsIncrementedAt, m_extractsIncrementedAt);
    SetTimeUnlessNotADateTime(object, kLastRefreshErrorAt, m_lastRefreshErrorAt);
    SetStringUnlessEmpty(object, kDatabaseClass, m_databaseClass);
    SetStringUnlessEmpty(object, kDatabaseName, m_databaseName);
    SetStringUnlessEmpty(object, kDatabaseTableName, m_databaseTableName);
    SetStringUnlessEmpty(object, kDatabaseServerName, m_databaseServerName);
    // Port 0 stands for no port: a source read without one gets 0 from OptionalInt and is written
    // without the key again.
    if (m_databaseServerPort != 0)
        SetJsonInt(object, kDatabaseServerPort, m_databaseServerPort);
    SetStringUnlessEmpty(object, kDatabaseUserName, m_databaseUserName);
    // Written without a condition: a source parsed without a refresh type gets the Full default
    // and is written with that name.
    SetJsonString(object, kNextRefreshType, RefreshTypeToText(m_nextRefreshType));
    SetJsonDateTime(object, kNextRefreshAt, m_nextRefreshAt);
    if (m_refreshErrorType != RefreshErrorType::None)
        SetJsonString(object, kRefreshErrorType, RefreshErrorTypeToText(m_refreshErrorType));
    // Only true is written; a missing key reads back as false.
    if (m_inErrorState)
        SetJsonBool(object, kInErrorState, true);
    SetStringUnlessEmpty(object, kErrorDetails, m_errorDetails);
    SetTimeUnlessNotADateTime(object, kErrorAt, m_errorAt);
    return object;
}

// Reads every field before constructing, so a bad type name or timestamp raises ahead of the
// empty-name check in the constructor. For example, an object with an empty name and an unknown
// nextRefreshType fails on the type.
std::shared_ptr<DataSource> ParseDataSource(const JsonObject& object) {
    const DataSource::Time notADateTime(boost::posix_time::not_a_date_time);
    const std::int32_t id = OptionalInt(object, kId);
    const std::int32_t unifiedId = OptionalInt(object, kUnifiedId);
    const TString name = GetRequiredJsonString(object, kName);
    const TString uri = OptionalString(object, kUri);
    const DataSource::Time firstPublishedAt = OptionalTime(object, kFirstPublishedAt, notADateTime);
    const DataSource::Time extractsRefreshedAt = OptionalTime(object, kExtractsRefreshedAt, notADateTime);
    const DataSource::Time extractsIncrementedAt = OptionalTime(object, kExtractsIncrementedAt, notADateTime);
    const DataSource::Time lastRefreshErrorAt = OptionalTime(object, kLastRefreshErrorAt, notADateTime);
    const TString databaseClass = OptionalString(object, kDatabaseClass);
    const TString databaseName = OptionalString(object, kDatabaseName);
    const TString databaseTableName = OptionalString(object, kDatabaseTableName);
    const TString databaseServerName = OptionalString(object, kDatabaseServerName);
    const std::int32_t databaseServerPort = OptionalInt(object, kDatabaseServerPort);
    const TString databaseUserName = OptionalString(object, kDatabaseUserName);
    RefreshType nextRefreshType = RefreshType::Full;
    // Only a missing type means Full; a name that is present goes through RefreshTypeFromText,
    // whose error for an unknown name propagates.
    if (TString text; TryGetJsonString(object, kNextRefreshType, text))
        nextRefreshType = RefreshTypeFromText(text);
    const DataSource::Time nextRefreshAt =
        OptionalTime(object, kNextRefreshAt, DataSource::Time(boost::posix_time::pos_infin));
    const RefreshErrorType refreshErrorType = ReadRefreshErrorType(object);
    bool inErrorState = false;
    TryGetJsonBool(object, kInErrorState, inErrorState);
    const TString errorDetails = OptionalString(object, kErrorDetails);
    const DataSource::Time errorAt = OptionalTime(object, kErrorAt, notADateTime);
    // The arguments go by position and neighbours share types: four times in a row, then four
    // strings. Swapping two of them still compiles, so keep this order in step with the
    // constructor.
    return std::make_shared<DataSource>(id, unifiedId, name, uri, firstPublishedAt, extractsRefreshedAt,
                                        extractsIncrementedAt, lastRefreshErrorAt, databaseClass,
                                        databaseName, databaseTableName, databaseServerName,
                                        databaseServerPort, databaseUserName, nextRefreshType, nextRefreshAt,
                                        refreshErrorType, inErrorState, errorDetails, errorAt);
}

} // namespace DataSync
