/*
 * Puts the user's file path or credentials into workbook data sources when they are refreshed.
 * InstallConnectionValidators remembers the values for the coming refresh and registers a function
 * per connection class. Each validator overwrites the attributes its kind of source needs and ends
 * in ApplyConnectionInfo, which updates the connection and refreshes the data source. The values
 * are process-wide pointers to the caller's objects, so refreshes with different values must not
 * overlap, and ClearConnectionValidatorValues has to run before those objects go.
 */
#include "datasync/client/ConnectionValidators.h"

#include "datasync/client/SingleTableEditor.h"
#include "platform/zyncore/Log.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceParser.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zynmixins/AccessConnection.h"
#include "platform/zynworkbook/SimpleWorkbookEditorProvider.h"

#include <string_view>

namespace DataSync {
namespace {

// The running refresh's values; null outside a refresh.
const TString* s_userName = nullptr;
const TString* s_password = nullptr;
const std::filesystem::path* s_connectionFilePath = nullptr;

// The path's text, empty without values.
TString PathText() {
    return s_connectionFilePath ? TString::fromUtf8(s_connectionFilePath->string()) : TString();
}

// Splits at the last "/" or "\": the folder text and the file name (a bare name has no folder).
std::pair<TString, TString> SplitFolderAndFile(const TString& path) {
    const std::size_t separator = path.str().find_last_of(u"/\\");
    if (separator == std::u16string::npos)
        return {TString(), path};
    // A separator in front is the root folder itself.
    const std::size_t folderLength = separator == 0 ? 1 : separator;
    // For "/data/in/sales.csv" the separator is at index 8, which gives "/data/in" and
    // "sales.csv"; for "/sales.csv" it is at 0, which gives "/" and "sales.csv".
    return {TString(path.str().substr(0, folderLength)), TString(path.str().substr(separator + 1))};
}

// Without a path the attribute keeps the value it came with.
void SetFileName(ConnectionAttributes& attrs) {
    const TString path = PathText();
    if (!path.isEmpty())
        attrs[TString(DataConnection::attrFilename)] = path;
}

// Picks the driver from the same path that SetFileName writes, so that file name and driver
// describe one file.
void SetJetDriver(ConnectionAttributes& attrs) {
    const TString path = PathText();
    if (!path.isEmpty())
        attrs[TString(JetConstants::attrDriver)] = AccessConnection::DriverForFile(path);
}

// A bare file name has no folder: the directory becomes empty, so the name is taken as it is.
void SetFolderAndFileName(ConnectionAttributes& attrs) {
    const TString path = PathText();
    if (path.isEmpty())
        return;
    auto [folder, file] = SplitFolderAndFile(path);
    attrs[TString(DataConnection::attrFilename)] = file;
    // The directory is written with a trailing slash: "/data/in" becomes "/data/in/", the root "/"
    // stays as it is, and the "C:" split from "C:/sales.csv" becomes "C:/".
    if (!folder.isEmpty() && !folder.endsWith(u"/"))
        folder += u"/";
    attrs[TString(DataConnection::attrDirectory)] = folder;
}

// The two values are independent: with a user name but an empty password, the connection's own
// password attribute stays untouched.
void SetCredentials(ConnectionAttributes& attrs) {
    if (s_userName && !s_userName->isEmpty())
        attrs[TString(DataConnection::attrUsername)] = *s_userName;
    if (s_password && !s_password->isEmpty())
        attrs[TString(DataConnection::attrPassword)] = *s_password;
}

} // namespace

// Installing again writes the same registry entries once more; what changes from one refresh to
// the next is the three values.
void InstallConnectionValidators(const TString& userName, const TString& password,
                                 const std::filesystem::path& connectionFilePath) {
    // Addresses are stored, not copies, so a temporary passed as an argument would be gone by the
    // time a validator reads it.
    s_userName = &userName;
    s_password = &password;
    s_connectionFilePath = &connectionFilePath;

    auto& validators = ValidatingConnector::sConnectionValidators;
    // Access and the first Excel class need a driver beside the file name; the direct Excel class
    // gets the path alone.
    validators[TString(AccessConstants::valueClassAttr)] = &FileAndDriverValidator;
    validators[TString(ExcelConstants::valueClassAttr)] = &FileAndDriverValidator;
    validators[TString(ExcelDirectConstants::valueClassAttr)] = &FileValidator;
    // The two text classes take directory and file name as separate attributes, so the path has to
    // be split for them.
    validators[TString(TextFileConstants::valueClassAttr)] = &FolderAndFileValidator;
    validators[TString(TextScanConstants::valueClassAttr)] = &SingleTableFileValidator;
    // For these classes only the user name and password are replaced, and an installed file path
    // is ignored. A class that is neither here nor above gets no entry from this function.
    for (std::u16string_view cls : {
             AsterNClusterConstants::valueClassAttr,
             BigQueryConstants::valueClassAttr,
             DB2Constants::valueClassAttr,
             GenericODBCConstants::valueClassAttr,
             GreenplumConstants::valueClassAttr,
             HanaConstants::valueClassAttr,
             MonetDBConstants::valueClassAttr,
             MySQLConstants::valueClassAttr,
             NetezzaConstants::valueClassAttr,
             OracleConstants::valueClassAttr,
             ParAccelConstants::valueClassAttr,
             PostgreSQLConstants::valueClassAttr,
             ProgressOpenEdgeConstants::valueClassAttr,
             RedShiftConstants::valueClassAttr,
             SQLServerConstants::valueClassAttr,
             SalesforceConstants::valueClassAttr,
             SapBWConstants::valueClassAttr,
             SybaseIQConstants::valueClassAttr,
             TeradataConstants::valueClassAttr,
             VectorWiseConstants::valueClassAttr,
             VerticaConstants::valueClassAttr,
             ODataConstants::valueClassAttr,
             SybaseASEConstants::valueClassAttr,
             HortonWorksConstants::valueClassAttr,
             HiveConstants::valueClassAttr,
         })
        validators[TString(cls)] = &CredentialsValidator;
}

// The registry entries stay in place. With null values the helpers write nothing, so a validator
// called later merely applies the attributes it was given. Being noexcept, it can run during
// cleanup after a failed refresh.
void ClearConnectionValidatorValues() noexcept {
    s_userName = nullptr;
    s_password = nullptr;
    s_connectionFilePath = nullptr;
}

RefCntPtr<::DataSource> FileValidator(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                      RefCntPtr<::DataSource> dataSource,
                                      ValidatingConnector::Authenticator&) {
    SetFileName(attrs);
    return ApplyConnectionInfo(editor, attrs, std::move(dataSource));
}

RefCntPtr<::DataSource> FileAndDriverValidator(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                               RefCntPtr<::DataSource> dataSource,
                                               ValidatingConnector::Authenticator&) {
    SetFileName(attrs);
    SetJetDriver(attrs);
    return ApplyConnectionInfo(editor, attrs, std::move(dataSource));
}

RefCntPtr<::DataSource> FolderAndFileValidator(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                               RefCntPtr<::DataSource> dataSource,
                                               ValidatingConnector::Authenticator&) {
    SetFolderAndFileName(attrs);
    return ApplyConnectionInfo(editor, attrs, std::move(dataSource));
}

// Changing the attributes is not enough for this class: the connection's relation carries a table
// name as well, so it is rewritten with the new file name before the refresh.
RefCntPtr<::DataSource> SingleTableFileValidator(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                                 RefCntPtr<::DataSource> dataSource,
                                                 ValidatingConnector::Authenticator&) {
    SetFolderAndFileName(attrs);
    const TString file = SplitFolderAndFile(PathText()).second;
    // Empty without a path, and also for a path that ends in a separator such as "/data/in/"; the
    // relation is then left alone.
    if (!file.isEmpty()) {
        if (const auto connection =
                DynamicPointerCast<SQLConnection>(dataSource->GetMutableRootConnection())) {
            Crewbase::SingleTableEditor editorOfTable(file);
            // Visit returns the relation to use, so its result has to be set back on the
            // connection.
            connection->SetRelation(editorOfTable.Visit(connection->GetRelation()));
        } else {
            // Nothing to rename: the connection reads no relation.
            LogMessage(3, u"The text-scan data source has no SQL connection; its table keeps its name.");
        }
    }
    return ApplyConnectionInfo(editor, attrs, std::move(dataSource));
}

// Takes the credentials from the installed values; the authenticator passed in is not consulted.
RefCntPtr<::DataSource> CredentialsValidator(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                             RefCntPtr<::DataSource> dataSource,
                                             ValidatingConnector::Authenticator&) {
    SetCredentials(attrs);
    return ApplyConnectionInfo(editor, attrs, std::move(dataSource));
}

// The shared last step of the validators. The connection must carry the new attributes before
// Refresh runs, because Refresh is given only the data source and not the attributes.
RefCntPtr<::DataSource> ApplyConnectionInfo(WorkbookEditor& editor, const ConnectionAttributes& attrs,
                                            RefCntPtr<::DataSource> dataSource) {
    dataSource->SetModified(true);
    dataSource->GetMutableRootConnection()->UpdateConnectionInfo(attrs);
    // Held in a local so that it lives through the call below, which receives only a raw pointer.
    const auto provider = MakeRefCnt<SimpleWorkbookEditorProvider>(editor);
    return DataSourceParser::Refresh(provider.get(), dataSource, nullptr, false, TString(), 0);
}

} // namespace DataSync
