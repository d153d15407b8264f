#pragma once
// One data source that the client refreshes, as the service describes it; also the element of the
// cached data-source collection. Reads and writes the service's JSON object.

#include "datasync/client/JsonFieldHelpers.h"
#include "datasync/client/RefreshErrorType.h"
#include "datasync/client/RefreshType.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <cstdint>
#include <memory>

namespace DataSync {

class DataSource {
public:
    using Time = boost::posix_time::ptime;

    // Raises category 0, message 135 for an empty name.
    DataSource(std::int32_t dataSourceId, std::int32_t unifiedDataSourceId, const TString& name,
               const TString& uri, const Time& firstPublishedAt, const Time& extractsRefreshedAt,
               const Time& extractsIncrementedAt, const Time& lastRefreshErrorAt,
               const TString& databaseClass, const TString& databaseName, const TString& databaseTableName,
               const TString& databaseServerName, std::int32_t databaseServerPort,
               const TString& databaseUserName, RefreshType nextRefreshType, const Time& nextRefreshAt,
               RefreshErrorType refreshErrorType, bool inErrorState, const TString& errorDetails,
               const Time& errorAt);

    JsonObject ToJson() const;

    std::int32_t GetDataSourceId() const { return m_dataSourceId; }
    std::int32_t GetUnifiedDataSourceId() const { return m_unifiedDataSourceId; }
    const TString& GetName() const { return m_name; }
    // Raises category 0, message 135 for an empty name and keeps the previous one.
    void SetName(const TString& name);
    const TString& GetUri() const { return m_uri; }
    const Time& GetFirstPublishedAt() const { return m_firstPublishedAt; }
    const Time& GetExtractsRefreshedAt() const { return m_extractsRefreshedAt; }
    const Time& GetExtractsIncrementedAt() const { return m_extractsIncrementedAt; }
    const Time& GetLastRefreshErrorAt() const { return m_lastRefreshErrorAt; }
    const TString& GetDatabaseClass() const { return m_databaseClass; }
    const TString& GetDatabaseName() const { return m_databaseName; }
    const TString& GetDatabaseTableName() const { return m_databaseTableName; }
    const TString& GetDatabaseServerName() const { return m_databaseServerName; }
    std::int32_t GetDatabaseServerPort() const { return m_databaseServerPort; }
    const TString& GetDatabaseUserName() const { return m_databaseUserName; }
    RefreshType GetNextRefreshType() const { return m_nextRefreshType; }
    // Plus infinity when the service gave none: such a data source sorts last and is never due.
    const Time& GetNextRefreshAt() const { return m_nextRefreshAt; }
    RefreshErrorType GetRefreshErrorType() const { return m_refreshErrorType; }
    void SetRefreshErrorType(RefreshErrorType type) { m_refreshErrorType = type; }
    bool IsInErrorState() const { return m_inErrorState; }
    const TString& GetErrorDetails() const { return m_errorDetails; }
    const Time& GetErrorAt() const { return m_errorAt; }
    void SetErrorAt(const Time& time) { m_errorAt = time; }

private:
    std::int32_t m_dataSourceId;
    std::int32_t m_unifiedDataSourceId;
    TString m_name;
    TString m_uri;
    Time m_firstPublishedAt;
    Time m_extractsRefreshedAt;
    Time m_extractsIncrementedAt;
    Time m_lastRefreshErrorAt;
    TString m_databaseClass;
    TString m_databaseName;
    TString m_databaseTableName;
    TString m_databaseServerName;
    std::int32_t m_databaseServerPort;
    TString m_databaseUserName;
    RefreshType m_nextRefreshType;
    Time m_nextRefreshAt;
    RefreshErrorType m_refreshErrorType;
    bool m_inErrorState;
    TString m_errorDetails;
    Time m_errorAt;
};

// Raises category 0, message 86 without a "datasourceName" string, 135 for an empty one, 124/125 for
// unknown type names, and the date-time library's errors for timestamps that do not parse.
std::shared_ptr<DataSource> ParseDataSource(const JsonObject& object);

} // namespace DataSync
