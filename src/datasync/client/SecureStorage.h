#pragma once
// The client's secrets in the user's credential vault: one login record per service (the signed-in
// client's settings with the user's password) and one credential per data source of that client.
// A client is signed in exactly when its login record exists.

#include "platform/zyncore/TString.h"

#include <memory>
#include <optional>
#include <set>

namespace os {
struct Credential;
}

namespace DataSync {

class ClientLoginInformation;
class ClientSettings;

class SecureStorage {
public:
    // The service key is the URL lower-cased, without its scheme and "://".
    explicit SecureStorage(const TString& serviceUrl);
    SecureStorage(const SecureStorage&) = delete;
    SecureStorage& operator=(const SecureStorage&) = delete;

    const TString& GetServiceKey() const { return serviceKey; }

    // "VELTARA_LOGIN_" + service key.
    TString GetLoginTarget() const;
    // "VELTARA_DATA_SOURCE_" + service key + "_" + client name + "_" + URI; needs the login record.
    TString GetDataSourceTarget(const TString& dataSourceUri) const;

    // Empty when no login record exists.
    std::shared_ptr<ClientSettings> ReadLoginRecord() const;
    // As ReadLoginRecord; a missing record raises message 7.
    std::shared_ptr<ClientSettings> GetLoginRecord() const;
    bool HasLoginRecord() const;
    TString GetClientName() const;
    void WriteLoginRecord(const ClientSettings& record) const;
    // False when there was none.
    bool DeleteLoginRecord() const;

    // Empty when no credential is saved for the data source.
    std::unique_ptr<ClientLoginInformation> ReadDataSourceCredentials(const TString& dataSourceUri) const;
    // Never empty: two empty strings when no credential is saved.
    std::unique_ptr<ClientLoginInformation> GetDataSourceCredentials(const TString& dataSourceUri) const;
    // The login information is wiped when the call ends, also on failure.
    void WriteDataSourceCredentials(const TString& dataSourceUri,
                                    std::unique_ptr<ClientLoginInformation> loginInformation) const;
    // False when there was none.
    bool DeleteDataSourceCredentials(const TString& dataSourceUri) const;
    // The URIs with a saved credential of this service key and signed-in client, sorted.
    std::shared_ptr<std::set<TString>> EnumerateDataSourceUris() const;
    // Every data-source credential of the client, then the login record.
    void DeleteAllCredentials() const;

private:
    TString DataSourceTarget(const TString& clientName, const TString& dataSourceUri) const;
    // Whether the credential was saved for this service key and client: target names alone cannot
    // tell client "a" with URI "b_x" from client "a_b" with URI "x".
    bool IsOwnedBy(const os::Credential& credential, const TString& clientName) const;
    std::optional<os::Credential> ReadCredential(const TString& target) const;
    void WriteCredential(const TString& target, const TString& userName, const TString& text,
                         const TString& clientName) const;
    bool DeleteCredential(const TString& target) const;

    TString serviceKey;
};

} // namespace DataSync
