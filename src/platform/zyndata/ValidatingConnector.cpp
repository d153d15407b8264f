/*
 * Holds the shared registries and decides which connection attributes belong in the keychain.
 * ExtractKeychainAttributes looks up an extractor by the connection's class and otherwise falls
 * back to a filter that keeps whatever is not on the public list. The fallback leaves the caller's
 * map unchanged, whereas a registered extractor receives it for modification.
 */
#include "platform/zyndata/ValidatingConnector.h"

#include "platform/zyndata/DataConnection.h"

Registry<ValidatingConnector::ConnectionValidator> ValidatingConnector::sConnectionValidators;
Registry<ValidatingConnector::ExtractValidator> ValidatingConnector::sExtractValidators;
Registry<ValidatingConnector::KeychainExtractor> ValidatingConnector::sKeychainAttributeRegistry;
// Null until an authenticator is set, so it has to be assigned before it is used.
ValidatingConnector::Authenticator* ValidatingConnector::sAuthenticator = nullptr;

namespace {
// The public description of a connection: what a document may show and the keychain needs not keep.
constexpr std::u16string_view kPublicAttributes[] = {
    DataConnection::attrClass,
    DataConnection::attrName,
    DataConnection::attrServer,
    DataConnection::attrPort,
    DataConnection::attrDatabase,
    DataConnection::attrSchema,
    DataConnection::attrTablename,
    DataConnection::attrUsername,
    DataConnection::attrAuthentication,
    DataConnection::attrAuthType,
    DataConnection::attrFilename,
    DataConnection::attrDirectory,
    DataConnection::attrDatasourceFilename,
    DataConnection::attrService,
    DataConnection::attrNativeODBCProtocol,
    DataConnection::attrProtocolCustomizations,
    DataConnection::attrExpectedDriverVersion,
    DataConnection::attrMinimumDriverVersion,
    DataConnection::attrDriverBitness,
    DataConnection::attrSourceCharset,
    DataConnection::attrSSLMode,
    DataConnection::attrSSLCert,
    DataConnection::attrDatabaseVariables,
    DataConnection::attrCrewbaseAuthMode,
    DataConnection::attrConnectionType,
    DataConnection::attrInitialSQL,
    DataConnection::attrImpersonateUser,
    DataConnection::attrThreadSession,
    DataConnection::attrServerUserId,
    DataConnection::attrServerViewerId,
    DataConnection::attrServerDSFriendlyName,
    DataConnection::attrOrderByLimit,
    DataConnection::attrReferencesUser,
    DataConnection::attrIsolationLevel,
    DataConnection::attrDataUpdateTime,
    DataConnection::attrNativeQuery,
    DataConnection::attrDeferConnectPromptValidation,
};

// The list decides by exclusion: a new attribute that documents should show must be added to it,
// or the fallback sends it to the keychain.
bool IsPublic(const TString& key) {
    for (std::u16string_view p : kPublicAttributes)
        if (key == TString(p))
            return true;
    return false;
}
} // namespace

ConnectionAttributes
ValidatingConnector::ExtractUnknownKeychainAttributes(const ConnectionAttributes& attrs) {
    ConnectionAttributes out;
    // For a map of class, server and password, only the password is copied to the result.
    for (const auto& [key, value] : attrs)
        if (!IsPublic(key))
            out.emplace(key, value);
    return out;
}

ConnectionAttributes ValidatingConnector::ExtractKeychainAttributes(ConnectionAttributes& attrs) {
    const KeychainExtractor* extractor =
        sKeychainAttributeRegistry.Find(LookupString(attrs, TString(DataConnection::attrClass)));
    // Both a class without an entry and an entry holding a null function pointer take the
    // fallback.
    if (extractor && *extractor)
        return (*extractor)(attrs);
    return ExtractUnknownKeychainAttributes(attrs);
}
