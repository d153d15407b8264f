// The exception factory's creators of the two data-source failures. They live in the client library,
// beside the refresh error records and the error-type translation they build on.

#include "datasync/client/DataSourceRefreshError.h"
#include "datasync/client/RefreshErrorType.h"
#include "datasync/common/DataSyncExceptionFactory.h"
#include "datasync/common/DateTimeTexts.h"

#include <vector>

namespace DataSync {
namespace {

constexpr int kCategoryDataSourceConnection = 8;
constexpr int kMessageDataSourceConnection = 61;
constexpr int kCategoryDataSourceRefresh = 14;
constexpr int kMessageDataSourceRefresh = 85;

} // namespace

DataSourceConnectionException DataSyncExceptionFactory::CreateDataSourceConnectionException(
    const TString& dataSource, std::int32_t errorCode, const TString& errorText) const {
    return Create<DataSourceConnectionException>(
        kCategoryDataSourceConnection, kMessageDataSourceConnection, {dataSource, errorText},
        static_cast<std::int32_t>(LookupRefreshErrorType(errorCode)));
}

DataSourceRefreshException DataSyncExceptionFactory::CreateDataSourceRefreshException(
    const TString& dataSourceName, const TString& dataSourceUri, RefreshType refreshType,
    std::int32_t errorCode, const TString& errorText) const {
    const std::vector<TString> arguments{dataSourceUri, errorText};
    const TString format = m_messages->GetMessage(kMessageDataSourceRefresh);
    // The error code goes to the service as received; only the exception's errorType is translated.
    auto report = std::make_shared<DataSourceRefreshError>(kMessageDataSourceRefresh, arguments, format,
                                                           format, CurrentLocalTime(), dataSourceName,
                                                           dataSourceUri, refreshType, errorCode);
    return Create<DataSourceRefreshException>(
        kCategoryDataSourceRefresh, kMessageDataSourceRefresh, arguments,
        static_cast<std::int32_t>(LookupRefreshErrorType(errorCode)), std::move(report));
}

} // namespace DataSync
