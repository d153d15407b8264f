#pragma once
// Registries of the validation a refresh runs before it connects: the connection validator and the
// extract validator of each class, the keychain-attribute extractors, and the authenticator in use.

#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/Registry.h"
#include "platform/zynsys/RefCntPtr.h"

class DataConnection;
class DataSource;
class WorkbookEditor;

class ValidatingConnector {
public:
    // Supplies credentials while a data source is validated; implemented by the interactive and the
    // dialog-free authenticators.
    class Authenticator {
    public:
        virtual ~Authenticator() = default;
    };
    // What a refresh does with a data source's extract after its validator ran.
    enum class ExtractAction : int { Keep = 0, Refresh = 1, Reject = 2 };

    using ConnectionValidator = RefCntPtr<DataSource> (*)(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                                          RefCntPtr<DataSource> dataSource,
                                                          Authenticator& authenticator);
    using ExtractValidator = ExtractAction (*)(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                               RefCntPtr<DataSource> dataSource, Authenticator& authenticator,
                                               RefCntPtr<DataConnection> connection);
    // Takes the attributes for change and returns those that belong in the credential keychain.
    using KeychainExtractor = ConnectionAttributes (*)(ConnectionAttributes& attrs);

    static Registry<ConnectionValidator> sConnectionValidators;
    static Registry<ExtractValidator> sExtractValidators;
    static Registry<KeychainExtractor> sKeychainAttributeRegistry;
    static Authenticator* sAuthenticator;

    // The attributes of the map that are not the public description of a connection (class, server,
    // port, database, user, schema and the other well-known attributes): the password, tokens and any
    // attribute the platform does not know go to the keychain.
    static ConnectionAttributes ExtractUnknownKeychainAttributes(const ConnectionAttributes& attrs);
    // The class's extractor when registered, else ExtractUnknownKeychainAttributes.
    static ConnectionAttributes ExtractKeychainAttributes(ConnectionAttributes& attrs);
};
