/*
 * Stores the login record and the data-source passwords as generic credentials in the user's
 * vault, under target names built from the service key. Each data-source operation first reads the
 * login record to learn the client name, so a login record must be written before any of them can
 * work. Reads and deletes then compare the attributes saved with a credential against that name
 * and the service key, because the target name alone is ambiguous. Vault calls report failure
 * through errno: "not found" is an ordinary result, and anything else becomes a secure-storage
 * exception.
 */
#include "datasync/client/SecureStorage.h"

#include "datasync/client/ClientLoginInformation.h"
#include "datasync/client/ClientSettings.h"
#include "datasync/client/LastErrorText.h"
#include "datasync/common/DataSyncExceptionFactory.h"
#include "platform/os/CredentialVault.h"

#include <cerrno>

namespace DataSync {
namespace {

constexpr int kMessageNoLoginRecord = 7;
constexpr int kMessageDeleteFailed = 68;
constexpr int kMessageReadFailed = 84;
constexpr int kMessageWriteFailed = 109;

const TString kClientNameAttribute = u"clientName";
const TString kServiceKeyAttribute = u"serviceKey";

[[noreturn]] void ThrowStorageError(int messageId) {
    // Taken before anything else can change the thread's last error.
    const TString cause = GetLastErrorText();
    throw DataSyncExceptionFactory::Instance().CreateSecureStorageException(messageId, cause);
}

// Wipes a text made from a secret when it goes, on every path.
struct TextWiper {
    // A reference, so the text must be declared before its wiper: locals are destroyed in reverse
    // order, and the text has to be still alive when it is wiped.
    TString& text;
    ~TextWiper() { WipeTString(text); }
};

// The blob's UTF-16 code units as a text (blob size / 2 characters).
TString BlobText(const os::Credential& credential) {
    return TString(reinterpret_cast<const char16_t*>(credential.blob.data()), credential.blob.size() / 2);
}

} // namespace

SecureStorage::SecureStorage(const TString& serviceUrl) : serviceKey(serviceUrl.toLower()) {
    const int scheme = serviceKey.Find(u"://");
    if (scheme >= 0)
        serviceKey = serviceKey.mid(scheme + 3);
}

TString SecureStorage::GetLoginTarget() const {
    return u"VELTARA_LOGIN_" + serviceKey;
}

TString SecureStorage::GetDataSourceTarget(const TString& dataSourceUri) const {
    return DataSourceTarget(GetClientName(), dataSourceUri);
}

// Takes the client name as an argument so that a caller already holding it does not read and parse
// the login record a second time.
TString SecureStorage::DataSourceTarget(const TString& clientName, const TString& dataSourceUri) const {
    return u"VELTARA_DATA_SOURCE_" + serviceKey + u"_" + clientName + u"_" + dataSourceUri;
}

// Both attributes must be present and equal. The login record is written without a client name
// attribute, so it never passes this test.
bool SecureStorage::IsOwnedBy(const os::Credential& credential, const TString& clientName) const {
    const auto client = credential.attributes.find(kClientNameAttribute);
    const auto key = credential.attributes.find(kServiceKeyAttribute);
    return client != credential.attributes.end() && client->second == clientName &&
           key != credential.attributes.end() && key->second == serviceKey;
}

std::optional<os::Credential> SecureStorage::ReadCredential(const TString& target) const {
    std::optional<os::Credential> credential = os::CredRead(target, os::kCredTypeGeneric);
    // errno must be examined straight after the vault call, before another call can replace it. A
    // missing credential is returned as empty; other errors raise message 84.
    if (!credential && errno != os::kErrorNotFound)
        ThrowStorageError(kMessageReadFailed);
    return credential;
}

void SecureStorage::WriteCredential(const TString& target, const TString& userName, const TString& text,
                                    const TString& clientName) const {
    os::Credential credential;
    credential.target = target;
    credential.userName = userName;
    // Two bytes per UTF-16 code unit and no terminator: a text of 3 characters gives a 6-byte
    // blob, from which BlobText takes 6 / 2 = 3 characters again.
    credential.blob.Bytes().resize(text.size() * 2);
    std::copy_n(reinterpret_cast<const std::uint8_t*>(text.data()), credential.blob.size(),
                credential.blob.data());
    credential.attributes[kServiceKeyAttribute] = serviceKey;
    // Only data-source credentials carry the client name. Without it IsOwnedBy would refuse them,
    // and they could be neither read, listed nor deleted again.
    if (!clientName.empty())
        credential.attributes[kClientNameAttribute] = clientName;
    if (!os::CredWrite(credential))
        ThrowStorageError(kMessageWriteFailed);
}

bool SecureStorage::DeleteCredential(const TString& target) const {
    if (os::CredDelete(target, os::kCredTypeGeneric))
        return true;
    if (errno != os::kErrorNotFound)
        ThrowStorageError(kMessageDeleteFailed);
    return false;
}

std::shared_ptr<ClientSettings> SecureStorage::ReadLoginRecord() const {
    const std::optional<os::Credential> credential = ReadCredential(GetLoginTarget());
    if (!credential)
        return {};
    TString text = BlobText(*credential);
    // The JSON text contains the user's password, so it is wiped even when parsing throws.
    TextWiper wiper{text};
    return ParseClientSettings(text);
}

std::shared_ptr<ClientSettings> SecureStorage::GetLoginRecord() const {
    std::shared_ptr<ClientSettings> record = ReadLoginRecord();
    if (!record)
        throw DataSyncExceptionFactory::Instance().CreateSecureStorageException(0, kMessageNoLoginRecord, {});
    return record;
}

// Reads and parses the whole record, so a vault failure raises an exception here and is not
// reported as "signed out".
bool SecureStorage::HasLoginRecord() const {
    return ReadLoginRecord() != nullptr;
}

TString SecureStorage::GetClientName() const {
    return GetLoginRecord()->GetClientName();
}

void SecureStorage::WriteLoginRecord(const ClientSettings& record) const {
    TString text = record.ToJson();
    TextWiper wiper{text};
    WriteCredential(GetLoginTarget(), record.GetLoginInformation().GetUserName(), text, {});
}

bool SecureStorage::DeleteLoginRecord() const {
    return DeleteCredential(GetLoginTarget());
}

std::unique_ptr<ClientLoginInformation>
SecureStorage::ReadDataSourceCredentials(const TString& dataSourceUri) const {
    const TString clientName = GetClientName();
    const std::optional<os::Credential> credential =
        ReadCredential(DataSourceTarget(clientName, dataSourceUri));
    // A credential that belongs to another client under the same target is treated as if none were
    // saved.
    if (!credential || !IsOwnedBy(*credential, clientName))
        return {};
    // The credential is const, so its user name is copied into a local that NewSecureTString can
    // take over and wipe; the password is already a fresh text from BlobText.
    TString userName = credential->userName;
    TString password = BlobText(*credential);
    return MakeClientLoginInformation(NewSecureTString(userName), NewSecureTString(password));
}

std::unique_ptr<ClientLoginInformation>
SecureStorage::GetDataSourceCredentials(const TString& dataSourceUri) const {
    // Only a missing or foreign data-source credential gives the empty pair; a missing login
    // record still raises message 7.
    std::unique_ptr<ClientLoginInformation> credentials = ReadDataSourceCredentials(dataSourceUri);
    return credentials ? std::move(credentials) : MakeEmptyClientLoginInformation();
}

void SecureStorage::WriteDataSourceCredentials(
    const TString& dataSourceUri, std::unique_ptr<ClientLoginInformation> loginInformation) const {
    const TString clientName = GetClientName();
    WriteCredential(DataSourceTarget(clientName, dataSourceUri), loginInformation->GetUserName(),
                    loginInformation->GetUserPassword(), clientName);
}

bool SecureStorage::DeleteDataSourceCredentials(const TString& dataSourceUri) const {
    const TString clientName = GetClientName();
    const TString target = DataSourceTarget(clientName, dataSourceUri);
    // The same target may belong to another client whose name shares this one's prefix.
    const std::optional<os::Credential> credential = ReadCredential(target);
    if (!credential || !IsOwnedBy(*credential, clientName))
        return false;
    return DeleteCredential(target);
}

std::shared_ptr<std::set<TString>> SecureStorage::EnumerateDataSourceUris() const {
    const TString clientName = GetClientName();
    // The trailing "*" makes this a prefix filter. For client "a" it also matches the target of
    // client "a_b" with URI "x", which the ownership test below drops.
    const TString filter = DataSourceTarget(clientName, u"*");
    auto uris = std::make_shared<std::set<TString>>();
    const std::optional<std::vector<os::Credential>> credentials = os::CredEnumerate(filter);
    if (!credentials) {
        if (errno != os::kErrorNotFound)
            ThrowStorageError(kMessageReadFailed);
        return uris;
    }
    for (const os::Credential& credential : *credentials)
        if (IsOwnedBy(credential, clientName))
            uris->insert(credential.target.mid(filter.GetLength() - 1));
    return uris;
}

// The login record goes last because the client name comes from it: without it the data-source
// credentials could no longer be found. If a deletion fails, the exception leaves the record in
// place and the call can be repeated. A credential that has vanished since the listing is no
// error.
void SecureStorage::DeleteAllCredentials() const {
    const TString clientName = GetClientName();
    const std::shared_ptr<std::set<TString>> uris = EnumerateDataSourceUris();
    for (const TString& uri : *uris)
        DeleteCredential(DataSourceTarget(clientName, uri));
    DeleteCredential(GetLoginTarget());
}

} // namespace DataSync
