/*
 * Each public operation signs in through a ServerConnector before its try block, so a failed
 * sign-in leaves with its own error, and then works on that one connection. DownloadDefinition
 * turns a URI into a temporary file, which ReadConnectionAttribute parses as XML, TestConnection
 * loads into a scratch workbook and Refresh opens as an archive. Platform exceptions the
 * operations catch are raised again through the exception factory with the collated text of the
 * cause, except refused credentials, which TestConnection answers with false. Between calls the
 * engine keeps just the settings and login record it was built with.
 */
#include "datasync/client/RefreshEngine.h"

#include "datasync/client/ClientLoginInformation.h"
#include "datasync/client/ClientSettings.h"
#include "datasync/client/ConnectionValidators.h"
#include "datasync/client/RefreshErrorType.h"
#include "datasync/client/RefreshType.h"
#include "datasync/client/ServerConnector.h"
#include "datasync/client/ServiceConnectionSettings.h"
#include "datasync/common/DataSyncException.h"
#include "datasync/common/DataSyncExceptionFactory.h"
#include "platform/zyncore/DOM.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/XMLTokens.h"
#include "platform/zyndoc/ArchiveFile.h"
#include "platform/zyndoc/ArchiveWorkbook.h"
#include "platform/zyndoc/WorkbookUtils.h"
#include "platform/zynui/AuthenticateDS.h"
#include "platform/zynworkbook/ExtractAction.h"
#include "platform/zynworkbook/LoadFromRepository.h"
#include "platform/zynworkbook/WorkbookDoc.h"
#include "platform/zynworkbook/WorkbookEditor.h"

namespace DataSync {
namespace {

constexpr int kMessageWindowsAuthenticationFailed = 67;
constexpr int kMessageTrustedTicketFailed = 75;
constexpr int kMessageLoadFailed = 79;
constexpr int kMessageFilePathFailed = 89;
constexpr int kMessageUriFailed = 90;
constexpr int kMessageNoDataSourceByUri = 91;
constexpr int kMessageNoDataSourceByName = 92;
constexpr int kMessageNoProject = 94;
constexpr int kMessageParseFailed = 115;

// The platform's type code of a failure that is not a data-source exception.
constexpr std::int32_t kInsufficientPermissionsCode = 19;
// Code 4 has no row in the platform table, so LookupRefreshErrorType gives Unknown for it, while
// 19 gives InsufficientPermissions.
constexpr std::int32_t kGeneralCode = 4;

const DataSyncExceptionFactory& Factory() {
    return DataSyncExceptionFactory::Instance();
}

// The refusals of the credentials themselves: a test connection answers false for them.
bool RefusesCredentials(RefreshErrorType type) {
    // A type left out of this list makes TestConnection raise instead of answering false. Platform
    // type 34 becomes IncorrectPassword and counts as a refusal; type 1 becomes ConnectionFailure
    // and does not.
    switch (type) {
    case RefreshErrorType::AccessTokenFailure:
    case RefreshErrorType::ExpiredPassword:
    case RefreshErrorType::ImpersonationFailure:
    case RefreshErrorType::IncorrectPassword:
    case RefreshErrorType::InsufficientPermissions:
    case RefreshErrorType::InvalidAuthorizationSpecification:
    case RefreshErrorType::OauthFailure:
        return true;
    default:
        return false;
    }
}

} // namespace

// Ownership of both objects is shared with the caller. The login record must not be null, since
// every public operation dereferences it to sign in.
RefreshEngine::RefreshEngine(std::shared_ptr<ServiceConnectionSettings> settings,
                             std::shared_ptr<ClientSettings> loginRecord)
    : m_settings(std::move(settings)), m_loginRecord(std::move(loginRecord)) {}

// Turns a null result into message 91, so callers can dereference what they get back without a
// test of their own.
RefCntPtr<CrewbaseDataSource> RefreshEngine::FindDataSource(CrewbaseConnection& connection,
                                                            const TString& uri) {
    RefCntPtr<CrewbaseDataSource> dataSource = connection.GetDataSource(uri);
    if (!dataSource)
        throw Factory().CreateException(0, kMessageNoDataSourceByUri, uri);
    return dataSource;
}

// The caller owns the returned file and must hold it for as long as anything reads from its path.
// An unknown URI raises in FindDataSource before a temporary file is created.
std::unique_ptr<AutoTempFile> RefreshEngine::DownloadDefinition(CrewbaseConnection& connection,
                                                                const TString& uri) {
    const RefCntPtr<CrewbaseDataSource> dataSource = FindDataSource(connection, uri);
    auto file = std::make_unique<AutoTempFile>(TString(), TString(), TString());
    const TString written =
        connection.GetDataSourceVDZNoExtract(dataSource->GetID(), file->GetPath().ToString());
    // The download reports the path it wrote, which need not be the one passed in; callers open
    // GetPath(), so the object has to point at the reported file.
    file->SetPath(TPath(written));
    return file;
}

// Downloads and opens the definition anew on each call, so reading two attributes costs two
// downloads.
TString RefreshEngine::ReadConnectionAttribute(CrewbaseConnection& connection, const TString& uri,
                                               const TString& attribute) {
    // Declared before the archive so that it is destroyed after it; the archive is opened from
    // this file.
    const std::unique_ptr<AutoTempFile> definition = DownloadDefinition(connection, uri);
    const std::unique_ptr<ArchiveFile> archive = OpenArchiveDatasource(
        definition->GetPath().ToString(), ArchiveFile::kDocument | ArchiveFile::kDataFiles);
    DOM dom;
    dom.SetFromXMLFile(archive->GetDocumentPath());
    // A document without a data-source element and one whose data source has no connection child
    // end in the same way, with message 115.
    const DOMElement* dataSource = dom.FindElement(TString(XMLTokens::tagDatasource));
    const DOMElement* connectionElement =
        dataSource ? dataSource->FindChild(TString(XMLTokens::tagConnection)) : nullptr;
    if (!connectionElement)
        throw Factory().CreateException(0, kMessageParseFailed);
    const ConnectionAttributes attrs(connectionElement->GetAttributes().begin(),
                                     connectionElement->GetAttributes().end());
    return LookupString(attrs, attribute);
}

// If even the default project is missing, message 94 carries the empty name it was asked for.
RefCntPtr<CrewbaseProject> RefreshEngine::FindProject(CrewbaseConnection& connection,
                                                      const TString& projectName) {
    RefCntPtr<CrewbaseProject> project = projectName.isEmpty() ? connection.GetDefaultProject(false, 0)
                                                               : connection.GetProjectName(projectName);
    if (!project)
        throw Factory().CreateException(0, kMessageNoProject, projectName);
    return project;
}

// The project is resolved first, so an unknown project raises message 94 before the data source is
// looked up. Message 92 therefore means that the project exists but holds no data source of that
// name.
RefCntPtr<CrewbaseDataSource> RefreshEngine::FindDataSourceByName(CrewbaseConnection& connection,
                                                                  const TString& name,
                                                                  const TString& projectName) {
    const RefCntPtr<CrewbaseProject> project = FindProject(connection, projectName);
    RefCntPtr<CrewbaseDataSource> dataSource = connection.GetDataSourceName(name, project);
    if (!dataSource)
        throw Factory().CreateException(0, kMessageNoDataSourceByName, name, projectName);
    return dataSource;
}

// Loads the downloaded definition into a scratch workbook, puts the given credentials on its root
// connection and connects from here. The changed attributes stay in that workbook; nothing in this
// method sends them back to the server.
bool RefreshEngine::TestConnection(const TString& uri, const ClientLoginInformation& loginInformation) {
    ServerConnector connector(m_settings);
    const CrewbaseConnectionRef connection = connector.SignIn(*m_loginRecord);
    const std::unique_ptr<AutoTempFile> definition = DownloadDefinition(*connection, uri);
    ArchiveWorkbook archive;
    // The editor works on this document by reference, so the document is declared first and
    // destroyed last.
    const auto document = std::make_unique<WorkbookDoc>(u"temp", WorkbookUtils::GetZyndocServices());
    const auto editor = std::make_unique<WorkbookEditor>(*document);
    const DataSourceRef dataSource = LoadFromRepository(*editor, archive, definition->GetPath().ToString());
    if (!dataSource)
        throw Factory().CreateException(0, kMessageLoadFailed, uri);
    const RefCntPtr<DataConnection> root = dataSource->GetMutableRootConnection();
    // The two values are tested separately: a user name given with an empty password replaces the
    // name and keeps the definition's password. Both must be set before Connect, which uses the
    // connection's attributes.
    if (!loginInformation.GetUserName().isEmpty())
        root->SetConnectionAttribute(TString(DataConnection::attrUsername), loginInformation.GetUserName());
    if (!loginInformation.GetUserPassword().isEmpty())
        root->SetConnectionAttribute(TString(DataConnection::attrPassword),
                                     loginInformation.GetUserPassword());
    try {
        // The try block covers the connect alone, so a failure to download or load the definition
        // is never mistaken for refused credentials.
        root->Connect(false);
    } catch (const DataSourceException& e) {
        // Type code 0 maps to IncorrectPassword and returns false; type code 1 maps to
        // ConnectionFailure and raises, with the original code and the URI passed to the factory.
        if (RefusesCredentials(LookupRefreshErrorType(e.GetTypeCode())))
            return false;
        throw Factory().CreateDataSourceConnectionException(uri, e.GetTypeCode(), e.CollateMessagesForLog());
    }
    // A Connect that returns without raising is not taken as success by itself; the connection's
    // own state decides the answer.
    return root->IsConnected();
}

// Reads the folder and the file name with one ReadConnectionAttribute call each. A platform
// exception from either read becomes message 89 with the URI and the cause, so no half-built path
// is returned.
std::filesystem::path RefreshEngine::GetConnectionFilePath(const TString& uri) {
    ServerConnector connector(m_settings);
    const CrewbaseConnectionRef connection = connector.SignIn(*m_loginRecord);
    TString directory;
    TString fileName;
    try {
        directory = ReadConnectionAttribute(*connection, uri, TString(DataConnection::attrDirectory));
        fileName = ReadConnectionAttribute(*connection, uri, TString(DataConnection::attrFilename));
    } catch (const VeltaraException& e) {
        throw Factory().CreateException(0, kMessageFilePathFailed, uri, e.CollateMessagesForLog());
    }
    // Folder "data" and file "a.csv" give a.csv inside data; without a folder the result is just
    // "a.csv". By the rules of operator/=, an absolute file name replaces the folder instead of
    // being appended to it.
    std::filesystem::path path;
    if (!directory.isEmpty())
        path = directory.toStdString();
    if (!fileName.isEmpty())
        path /= fileName.toStdString();
    return path;
}

// The URI returned is the data source's ID, found by name within the project. Platform exceptions
// become message 90, which names the data source but not the project.
TString RefreshEngine::GetDataSourceUri(const TString& dataSourceName, const TString& projectName) {
    ServerConnector connector(m_settings);
    const CrewbaseConnectionRef connection = connector.SignIn(*m_loginRecord);
    try {
        return FindDataSourceByName(*connection, dataSourceName, projectName)->GetID();
    } catch (const VeltaraException& e) {
        throw Factory().CreateException(0, kMessageUriFailed, dataSourceName, e.CollateMessagesForLog());
    }
}

// Passes the URL on unchanged and returns the connection's answer; a platform exception becomes
// message 75 with the requested URL.
TString RefreshEngine::GetTrustedTicketUrl(const TString& url) {
    ServerConnector connector(m_settings);
    const CrewbaseConnectionRef connection = connector.SignIn(*m_loginRecord);
    try {
        return connection->GetRedirectWithTrustedTicketUrl(url);
    } catch (const VeltaraException& e) {
        throw Factory().CreateException(0, kMessageTrustedTicketFailed, url, e.CollateMessagesForLog());
    }
}

// Decides from the definition's authentication attribute alone, without connecting to the
// database. Both sides are put in upper case, so a difference in letter case does not matter; any
// other value gives false.
bool RefreshEngine::IsUsingWindowsAuthentication(const TString& uri) {
    ServerConnector connector(m_settings);
    const CrewbaseConnectionRef connection = connector.SignIn(*m_loginRecord);
    try {
        const TString value =
            ReadConnectionAttribute(*connection, uri, TString(DataConnection::attrAuthentication));
        return value.toUpper() == TString(SQLServerConstants::valueSSPIAttr).toUpper();
    } catch (const VeltaraException& e) {
        throw Factory().CreateException(0, kMessageWindowsAuthenticationFailed, uri,
                                        e.CollateMessagesForLog());
    }
}

std::int64_t RefreshEngine::Refresh(const TString& uri, const std::filesystem::path& connectionFilePath,
                                    const ClientLoginInformation& loginInformation, int refreshType) {
    ServerConnector connector(m_settings);
    const CrewbaseConnectionRef connection = connector.SignIn(*m_loginRecord);
    const RefreshType type = refreshType == 0 ? RefreshType::Full : RefreshType::Incremental;
    // Declared outside the try block so that both handlers can report it. It is still empty there
    // if the failure came before the data source was found.
    TString name;
    try {
        name = FindDataSource(*connection, uri)->GetName();
        // Must stand before InstallConnectionValidators: the object lives until the try block is
        // left, by return or by exception, and so spans the whole use of the installed name,
        // password and file path.
        const ConnectionValidatorValuesScope values;
        InstallConnectionValidators(loginInformation.GetUserName(), loginInformation.GetUserPassword(),
                                    connectionFilePath);
        const std::unique_ptr<AutoTempFile> definition = DownloadDefinition(*connection, uri);
        const std::unique_ptr<ArchiveFile> archive = OpenArchiveDatasource(
            definition->GetPath().ToString(), ArchiveFile::kDocument | ArchiveFile::kDataFiles);
        const auto document = std::make_unique<WorkbookDoc>(u"temp", WorkbookUtils::GetZyndocServices());
        const auto editor = std::make_unique<WorkbookEditor>(*document);
        // The refresh gets the document path inside the opened archive, so the archive and its
        // temporary file have to stay alive through this call.
        const std::int64_t rows = ExtractAction::RefreshRemoteExtract(
            *connection, *editor, ValidatingConnector::sAuthenticator, archive->GetDocumentPath().ToString(),
            uri, type == RefreshType::Full ? ExtractAction::Full : ExtractAction::Incremental);
        // Disconnects while the editor and document still exist; the row count is held in a local
        // so that this can happen between the refresh and the return.
        editor->GetMutableNamespace().DisconnectAllDataSources();
        return rows;
    } catch (const DataSourceException& e) {
        // Data-source exceptions carry a type code, which is passed on as it is; the handler below
        // has to work one out from the text.
        throw Factory().CreateDataSourceRefreshException(name, uri, type, e.GetTypeCode(),
                                                         e.CollateMessagesForLog());
    } catch (const VeltaraException& e) {
        // The choice rests on the message text: "not enough permissions to publish" gives 19 in
        // any letter case, "timeout" gives 4. If the platform worded the refusal differently, it
        // would be reported as the general code.
        const std::int32_t code =
            e.GetConcatenatedMessages().contains(u"Not enough permissions", TString::CaseInsensitive)
                ? kInsufficientPermissionsCode
                : kGeneralCode;
        throw Factory().CreateDataSourceRefreshException(name, uri, type, code, e.CollateMessagesForLog());
    }
}

} // namespace DataSync
