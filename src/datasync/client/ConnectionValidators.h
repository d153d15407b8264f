#pragma once
// The connection validators the sync client registers before each refresh: they put the credentials
// saved for the data source into database connections and its local connection-file path into
// file-based connections, so a data source published elsewhere refreshes against this machine's
// account or file. The values are process-wide; one refresh runs at a time.

#include "platform/zyncore/TString.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/DataSource.h"
#include "platform/zyndata/ValidatingConnector.h"

#include <filesystem>

class WorkbookEditor;

namespace DataSync {

// Points the validators at the refresh's values (which must live until ClearConnectionValidatorValues)
// and sets the registry entries of every class, replacing what was there.
void InstallConnectionValidators(const TString& userName, const TString& password,
                                 const std::filesystem::path& connectionFilePath);
// Forgets the values; the registry entries stay. A validator without values edits no attribute.
void ClearConnectionValidatorValues() noexcept;

// Clears the values when the refresh that installed them returns, however it returns.
class ConnectionValidatorValuesScope {
public:
    ConnectionValidatorValuesScope() = default;
    ConnectionValidatorValuesScope(const ConnectionValidatorValuesScope&) = delete;
    ConnectionValidatorValuesScope& operator=(const ConnectionValidatorValuesScope&) = delete;
    ~ConnectionValidatorValuesScope() { ClearConnectionValidatorValues(); }
};

// The validators (signature of ValidatingConnector::ConnectionValidator); the authenticator is not used.
RefCntPtr<::DataSource> FileValidator(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                      RefCntPtr<::DataSource> dataSource,
                                      ValidatingConnector::Authenticator& auth);
RefCntPtr<::DataSource> FileAndDriverValidator(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                               RefCntPtr<::DataSource> dataSource,
                                               ValidatingConnector::Authenticator& auth);
RefCntPtr<::DataSource> FolderAndFileValidator(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                               RefCntPtr<::DataSource> dataSource,
                                               ValidatingConnector::Authenticator& auth);
RefCntPtr<::DataSource> SingleTableFileValidator(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                                 RefCntPtr<::DataSource> dataSource,
                                                 ValidatingConnector::Authenticator& auth);
RefCntPtr<::DataSource> CredentialsValidator(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                             RefCntPtr<::DataSource> dataSource,
                                             ValidatingConnector::Authenticator& auth);

// The last step of every validator: the edited attributes become the root connection's, and the data
// source is rebuilt from it (DataSourceParser::Refresh), so the next connect uses them.
RefCntPtr<::DataSource> ApplyConnectionInfo(WorkbookEditor& editor, const ConnectionAttributes& attrs,
                                            RefCntPtr<::DataSource> dataSource);

} // namespace DataSync
