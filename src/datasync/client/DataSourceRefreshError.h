#pragma once
// The error report of a failed data-source refresh: the general report plus the data source, the
// refresh type and the platform's exception type as received.

#include "datasync/client/ErrorInformation.h"
#include "datasync/client/RefreshType.h"

namespace DataSync {

class DataSourceRefreshError : public ErrorInformation {
public:
    DataSourceRefreshError() = default;
    DataSourceRefreshError(std::int32_t errorId, std::vector<TString> errorArguments,
                           const TString& errorFormat, const TString& errorFormatUs,
                           const boost::posix_time::ptime& errorTime, const TString& dataSourceName,
                           const TString& dataSourceUri, RefreshType refreshType, std::int32_t errorType);
    ~DataSourceRefreshError() override;

    TString ToJsonText() const override;
    // The base members, then "datasourceRefreshError" with the four fields of this record.
    JsonObject ToJson() const override;
    // The base members first; without "datasourceRefreshError" the four fields keep their values.
    void FromJson(const JsonObject& object) override;

    const TString& GetDataSourceName() const { return m_dataSourceName; }
    const TString& GetDataSourceUri() const { return m_dataSourceUri; }
    RefreshType GetRefreshType() const { return m_refreshType; }
    // The platform's exception type, not translated.
    std::int32_t GetErrorType() const { return m_errorType; }

private:
    TString m_dataSourceName;
    TString m_dataSourceUri;
    RefreshType m_refreshType = RefreshType::Full;
    std::int32_t m_errorType = 0;
};

} // namespace DataSync
