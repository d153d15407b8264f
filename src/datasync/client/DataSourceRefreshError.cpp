/*
 * Turns the report of a failed refresh into JSON and back. ToJson lets the base class write its
 * members, then nests the fields of this class in one sub-object; FromJson reads them back by the
 * same key constants, so changing a constant changes the format in both directions. ToJsonText is
 * the text form of ToJson.
 */
#include "datasync/client/DataSourceRefreshError.h"

#include <utility>

namespace DataSync {
namespace {

const TString kDataSourceRefreshError = u"datasourceRefreshError";
const TString kDataSourceName = u"datasourceName";
const TString kDataSourceUri = u"datasourceUri";
const TString kRefreshType = u"refreshType";
const TString kErrorType = u"errorType";

} // namespace

DataSourceRefreshError::DataSourceRefreshError(std::int32_t errorId, std::vector<TString> errorArguments,
                                               const TString& errorFormat, const TString& errorFormatUs,
                                               const boost::posix_time::ptime& errorTime,
                                               const TString& dataSourceName, const TString& dataSourceUri,
                                               RefreshType refreshType, std::int32_t errorType)
    : ErrorInformation(errorId, std::move(errorArguments), errorFormat, errorFormatUs, errorTime),
      m_dataSourceName(dataSourceName), m_dataSourceUri(dataSourceUri), m_refreshType(refreshType),
      m_errorType(errorType) {}

DataSourceRefreshError::~DataSourceRefreshError() = default;

TString DataSourceRefreshError::ToJsonText() const {
    return JsonObjectToText(ToJson());
}

JsonObject DataSourceRefreshError::ToJson() const {
    JsonObject object = ErrorInformation::ToJson();
    JsonObject details = JsonObject::object();
    SetJsonString(details, kDataSourceName, m_dataSourceName);
    SetJsonString(details, kDataSourceUri, m_dataSourceUri);
    SetJsonString(details, kRefreshType, RefreshTypeToText(m_refreshType));
    SetJsonInt(details, kErrorType, m_errorType);
    // Nested under a key of its own, so these names cannot collide with those of the base members.
    SetJsonObject(object, kDataSourceRefreshError, details);
    return object;
}

void DataSourceRefreshError::FromJson(const JsonObject& object) {
    ErrorInformation::FromJson(object);
    JsonObject details;
    if (!TryGetJsonObject(object, kDataSourceRefreshError, details))
        return;
    // Read into locals and assigned together at the end, so an exception from one of these reads
    // leaves the four fields as they were; the base members have already been read by then.
    const TString name = GetRequiredJsonString(details, kDataSourceName);
    const TString uri = GetRequiredJsonString(details, kDataSourceUri);
    // Details without a refresh type give Full, whatever the record held before.
    RefreshType refreshType = RefreshType::Full;
    if (TString text; TryGetJsonString(details, kRefreshType, text))
        refreshType = RefreshTypeFromText(text);
    std::int32_t errorType = 0;
    TryGetJsonInt(details, kErrorType, errorType);
    m_dataSourceName = name;
    m_dataSourceUri = uri;
    m_refreshType = refreshType;
    m_errorType = errorType;
}

} // namespace DataSync
