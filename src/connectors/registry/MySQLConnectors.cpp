/*
 * Fills the kind table for three classes of the MySQL family. Connections, protocols, normalisers
 * and driver lists are taken from the connector classes directly, while the matcher and the
 * configuration creators are named by string through PendingHook. Each record is a bundle of
 * function pointers chosen at compile time, so nothing connects here; the functions run once the
 * registration has handed them on. The two fixed-dialect templates fit a dialect's singleton to
 * the selector signatures.
 */
#include "connectors/registry/MySQLConnectors.h"

#include "connectors/mysql/AuroraConnection.h"
#include "connectors/mysql/AuroraODBCProtocol.h"
#include "connectors/mysql/GoogleCloudSQLConnection.h"
#include "connectors/mysql/GoogleCloudSQLODBCProtocol.h"
#include "connectors/mysql/MySQLConnection.h"
#include "connectors/mysql/MySQLLeafDialects.h"
#include "connectors/mysql/MySQLODBCProtocol.h"
#include "connectors/registry/ConnectorFactories.h"
#include "connectors/registry/ConnectorHooks.h"
#include "connectors/registry/PendingHook.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataClassFormatter.h"

namespace {

// The Aurora and Cloud SQL dialects do not depend on the versions the registry passes.
template <class Dialect> const BaseDialect* FixedDialect(const VersionNumber&) {
    return Dialect::Singleton();
}
// The same singleton through the driver selector's signature, so both lookups agree on the dialect
// whatever attributes and versions come in.
template <class Dialect>
const BaseDialect* FixedDialectForDriver(const ConnectionAttributes&, const VersionNumber&,
                                         const VersionNumber*) {
    return Dialect::Singleton();
}

} // namespace

// Add replaces a kind already held under the same class attribute instead of merging the two, so
// each record has to be complete in itself.
void RegisterMySQLConnectors(ConnectorKindTable& kinds) {
    using namespace PendingHook;
    constexpr Protocol::Matcher kMatcher = Matcher<u"SQLODBCProtocol::MatchesConnectionAttr">;
    // Creating and deleting come from the connectors' shared MySQL base, configuring from the
    // platform. The order of the three is positional. The Aurora and MySQL records use it.
    constexpr Protocol::DatabaseRegistration kDatabase = {&MySQLBaseODBCProtocol::CreateDatabase,
                                                          &MySQLBaseODBCProtocol::DeleteDatabase,
                                                          &Protocol::ConfigureDatabase};
    // CreateProtocolFromCopy gives the protocol's constructor a map that ends with the call, so
    // nothing written to it reaches the caller, and the protocol must copy whatever it keeps.
    kinds.Add({.classAttr = AuroraConstants::valueClassAttr,
               .factory = CreateConnectionOf<AuroraConnection>,
               .versionSelector = FixedDialect<AuroraDialect>,
               .driverSelector = FixedDialectForDriver<AuroraDialect>,
               .protocol = ConstructProtocol<CreateProtocolFromCopy<AuroraODBCProtocol>>,
               .normaliser = &AuroraODBCProtocol::NormalizeConnectionInfo,
               .bitness = &AuroraODBCProtocol::GetDriverBitness,
               .matcher = kMatcher,
               .driverEnumerator = &AuroraODBCProtocol::EnumerateDrivers,
               .keychainExtractor = &MySQLBaseConnection::ExtractKeychainAttributes,
               .database = kDatabase,
               .validationMethod = &DataClassFormatter::ValidateConnectionImpl,
               .configCreator = ConfigCreator<u"AuroraConnectionConfig">});
    // Leaves the database field empty, unlike the Aurora and MySQL records, so no create, delete
    // or configure functions are registered for this class.
    kinds.Add({.classAttr = GoogleCloudSQLConstants::valueClassAttr,
               .factory = CreateConnectionOf<GoogleCloudSQLConnection>,
               .versionSelector = FixedDialect<GoogleCloudSQLDialect>,
               .driverSelector = FixedDialectForDriver<GoogleCloudSQLDialect>,
               .protocol = ConstructProtocol<CreateProtocolFromCopy<GoogleCloudSQLODBCProtocol>>,
               .normaliser = &GoogleCloudSQLODBCProtocol::NormalizeConnectionInfo,
               .bitness = &GoogleCloudSQLODBCProtocol::GetDriverBitness,
               .matcher = kMatcher,
               .driverEnumerator = &GoogleCloudSQLODBCProtocol::EnumerateDrivers,
               .keychainExtractor = &MySQLBaseConnection::ExtractKeychainAttributes,
               .validationMethod = &DataClassFormatter::ValidateConnectionImpl,
               .configCreator = ConfigCreator<u"GoogleCloudSQLConnectionConfig">});
    // "no" native ODBC protocol: the platform's MyODBC protocol; otherwise the connector's, with retries.
    kinds.Add(
        {.classAttr = MySQLConstants::valueClassAttr,
         .factory = CreateConnectionOf<MySQLConnection>,
         .versionSelector = &MySQLConnection::DialectForServerVersion,
         .driverSelector = &MySQLConnection::SelectDialect,
         .protocol = ConstructProtocol<
             MySQLChoiceCreator<Creator<u"MyODBCProtocol">, CreateFromCopy<&MySQLODBCProtocol::NewProtocol>>>,
         .normaliser = &MySQLODBCProtocol::NormalizeConnectionInfo,
         .bitness = &MySQLODBCProtocol::GetDriverBitness,
         .matcher = kMatcher,
         .driverEnumerator = &MySQLODBCProtocol::EnumerateDrivers,
         .keychainExtractor = &MySQLBaseConnection::ExtractKeychainAttributes,
         .database = kDatabase,
         .validationMethod = &DataClassFormatter::ValidateConnectionImpl,
         .extractValidator = &DataClassFormatter::ValidateExtractFile,
         .dialogConfigHook = &RegisterMySQLDialogConfig,
         .configCreator = ConfigCreator<u"MySQLConnectionConfig">});
}
