#pragma once
// The data-source handler's operations on the Crewbase server: a test connection with given
// credentials, the connection-file path and authentication a definition states, a data source's URI
// from its name and project, a URL with a trusted ticket, and the extract refresh. Each operation signs
// in anew and drops the connection and every temporary file when it returns.

#include "platform/zyncore/AutoTempFile.h"
#include "platform/zyncore/TString.h"
#include "platform/zyndoc/CrewbaseConnection.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace DataSync {

class ClientLoginInformation;
class ClientSettings;
class ServiceConnectionSettings;

class RefreshEngine {
public:
    RefreshEngine(std::shared_ptr<ServiceConnectionSettings> settings,
                  std::shared_ptr<ClientSettings> loginRecord);

    // False when the database refuses the credentials (incorrect or expired password, access token,
    // impersonation, permissions, authorisation, OAuth); another connect failure raises category 8,
    // message 61. Empty credentials leave the definition's own.
    bool TestConnection(const TString& uri, const ClientLoginInformation& loginInformation);
    // The definition's folder and file name joined; empty when it states neither.
    std::filesystem::path GetConnectionFilePath(const TString& uri);
    // An empty project name means the default project.
    TString GetDataSourceUri(const TString& dataSourceName, const TString& projectName);
    TString GetTrustedTicketUrl(const TString& url);
    bool IsUsingWindowsAuthentication(const TString& uri);
    // Refreshes the extract with the data source's saved credentials and local connection-file path and
    // publishes it; returns the rows. refreshType 0 is full, any other value incremental. A failure of
    // the refresh raises category 14, message 85 carrying the error report; a URI the server does not
    // know raises message 91, a failed sign-in message 66, neither with a report.
    std::int64_t Refresh(const TString& uri, const std::filesystem::path& connectionFilePath,
                         const ClientLoginInformation& loginInformation, int refreshType);

private:
    RefCntPtr<CrewbaseDataSource> FindDataSource(CrewbaseConnection& connection, const TString& uri);
    std::unique_ptr<AutoTempFile> DownloadDefinition(CrewbaseConnection& connection, const TString& uri);
    TString ReadConnectionAttribute(CrewbaseConnection& connection, const TString& uri,
                                    const TString& attribute);
    RefCntPtr<CrewbaseProject> FindProject(CrewbaseConnection& connection, const TString& projectName);
    RefCntPtr<CrewbaseDataSource> FindDataSourceByName(CrewbaseConnection& connection, const TString& name,
                                                       const TString& projectName);

    std::shared_ptr<ServiceConnectionSettings> m_settings;
    std::shared_ptr<ClientSettings> m_loginRecord;
};

} // namespace DataSync
