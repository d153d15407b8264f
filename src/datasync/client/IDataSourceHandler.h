#pragma once
// What the sync client offers for the data sources of the signed-in client, each named by its URI:
// the list, removal, saved credentials, local connection files, refresh and the server's look-ups.

#include "platform/zyncore/TString.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace DataSync {

class ClientLoginInformation;
class DataSourceCollection;

class IDataSourceHandler {
public:
    // Freshly downloaded.
    virtual std::shared_ptr<DataSourceCollection> GetDataSources() = 0;
    // The last download, without a request.
    virtual std::shared_ptr<DataSourceCollection> GetCachedDataSources() = 0;
    virtual void RemoveDataSource(const TString& uri) = 0;
    virtual void SetDataSourceCredentials(const TString& uri,
                                          std::unique_ptr<ClientLoginInformation> loginInformation) = 0;
    // Two empty strings when none are saved.
    virtual std::unique_ptr<ClientLoginInformation> GetDataSourceCredentials(const TString& uri) = 0;
    virtual void DeleteDataSourceCredentials(const TString& uri) = 0;
    virtual bool TestDataSourceConnection(const TString& uri,
                                          const ClientLoginInformation& loginInformation) = 0;
    // refreshType: 0 full, 1 incremental. Gives the number of rows.
    virtual std::int64_t RefreshDataSource(const TString& uri, int refreshType) = 0;
    virtual std::filesystem::path GetDataSourceConnectionFilePath(const TString& uri) = 0;
    virtual void SetDataSourceConnectionFilePath(const TString& uri, const std::filesystem::path& path) = 0;
    virtual bool IsUsingWindowsAuthentication(const TString& uri) = 0;
    virtual TString GetDataSourceUri(const TString& dataSourceName, const TString& projectName) = 0;
    virtual bool CanRefreshDataSource() = 0;
    virtual TString GetDataSourcesWebUrl() = 0;
    virtual TString GetDataSourceWebUrl(const TString& uri) = 0;

protected:
    // Not deleted through the interface: its implementers are held by their own type.
    ~IDataSourceHandler() = default;
};

} // namespace DataSync
