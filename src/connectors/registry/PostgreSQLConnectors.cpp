#include "connectors/registry/PostgreSQLConnectors.h"

#include "connectors/postgresql/AsterNClusterConnection.h"
#include "connectors/postgresql/AsterNClusterODBCProtocol.h"
#include "connectors/postgresql/GreenplumConnection.h"
#include "connectors/postgresql/GreenplumDriverResolver.h"
#include "connectors/postgresql/GreenplumODBCProtocol.h"
#include "connectors/postgresql/ParAccelConnection.h"
#include "connectors/postgresql/ParAccelODBCProtocol.h"
#include "connectors/postgresql/PostgreSQLConnection.h"
#include "connectors/postgresql/PostgreSQLODBCProtocol.h"
#include "connectors/postgresql/RedShiftConnection.h"
#include "connectors/postgresql/RedShiftDriverResolver.h"
#include "connectors/postgresql/RedShiftProtocol.h"
#include "connectors/registry/ConnectorFactories.h"
#include "connectors/registry/PendingHook.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataClassFormatter.h"

void RegisterPostgreSQLConnectors(ConnectorKindTable& kinds) {
    using namespace PendingHook;
    // OLE DB when the connection asks for no native ODBC protocol, else psqlODBC.
    constexpr Protocol::Creator kProtocol = ConstructProtocol<
        NativeChoiceCreator<Creator<u"SQLOLEDBProtocol">, CreateProtocolOf<PostgreSQLODBCProtocol>>>;
    kinds.Add({.classAttr = PostgreSQLConstants::valueClassAttr,
               .factory = CreateConnectionOf<PostgreSQLConnection>,
               .versionSelector = PostgreSQLDialectByVersion,
               .protocol = kProtocol,
               .normaliser = PostgreSQLProtocolNormalizeAttributes,
               .bitness = GetPostgreSQLDriverBitness,
               .matcher = Matcher<u"SQLODBCProtocol::MatchesConnectionAttr">,
               .driverEnumerator = EnumeratePostgreSQLDrivers,
               .keychainExtractor = PostgreSQLKeychainAttributeExtractor,
               .validationMethod = &DataClassFormatter::ValidateConnectionImpl,
               .extractValidator = &DataClassFormatter::ValidateExtractFile,
               .configCreator = ConfigCreator<u"PostgreSQLConnectionConfig">});
    // The matcher has the same template argument as PostgreSQL's, so both kinds hold the same
    // function, and it answers with the base attribute rule instead of throwing. The OLE DB branch
    // does throw, at the moment a connection tries to create that protocol.
    kinds.Add({.classAttr = GreenplumConstants::valueClassAttr,
               .factory = CreateConnectionOf<GreenplumConnection>,
               .versionSelector = GreenplumDialectByVersion,
               .protocol = ConstructProtocol<NativeChoiceCreator<Creator<u"SQLOLEDBProtocol">,
                                                                 CreateProtocolOf<GreenplumODBCProtocol>>>,
               .normaliser = GreenplumProtocolNormalizeAttributes,
               .bitness = GreenplumDriverResolver::GetDriverBitness,
               .matcher = Matcher<u"SQLODBCProtocol::MatchesConnectionAttr">,
               .driverEnumerator = EnumerateGreenplumDrivers,
               .keychainExtractor = GreenplumKeychainAttributeExtractor,
               .validationMethod = &DataClassFormatter::ValidateConnectionImpl,
               .configCreator = ConfigCreator<u"GreenplumConnectionConfig">});
    // Unlike its four neighbours, this kind creates its protocol directly, with no choice between
    // OLE DB and ODBC, and brings its own matcher. It sets no driver enumerator, so adding the
    // class to RegistrationOrder::DriverEnumerators without one would make registration throw.
    kinds.Add({.classAttr = RedShiftConstants::valueClassAttr,
               .factory = CreateConnectionOf<RedShiftConnection>,
               .versionSelector = RedShiftConnection::GetBaseDialect,
               .protocol = ConstructProtocol<RedShiftProtocol::NewProtocol>,
               .normaliser = RedShiftProtocol::NormalizeConnectionInfo,
               .bitness = RedShiftDriverResolver::GetDriverBitness,
               .matcher = RedShiftProtocol::MatchesConnectionAttr,
               .keychainExtractor = RedShiftConnection::ExtractKeychainAttributes,
               .validationMethod = &DataClassFormatter::ValidateConnectionImpl,
               .configCreator = ConfigCreator<u"RedShiftConnectionConfig">});
    // The ODBC branch is the protocol's own NewProtocol, where the PostgreSQL and Greenplum kinds
    // wrap the protocol type in CreateProtocolOf.
    kinds.Add({.classAttr = ParAccelConstants::valueClassAttr,
               .factory = CreateConnectionOf<ParAccelConnection>,
               .versionSelector = ParAccelDialectForVersion,
               .protocol = ConstructProtocol<
                   NativeChoiceCreator<Creator<u"SQLOLEDBProtocol">, ParAccelODBCProtocol::NewProtocol>>,
               .normaliser = NormalizeParAccelAttributes,
               .bitness = GetParAccelDriverBitness,
               .matcher = Matcher<u"SQLODBCProtocol::MatchesConnectionAttr">,
               .driverEnumerator = EnumerateParAccelDrivers,
               .keychainExtractor = ExtractParAccelKeychainAttributes,
               .validationMethod = &DataClassFormatter::ValidateConnectionImpl,
               .configCreator = ConfigCreator<u"ParAccelConnectionConfig">});
    // The OLE DB protocol of Aster nCluster is not part of this build.
    kinds.Add({.classAttr = AsterNClusterConstants::valueClassAttr,
               .factory = CreateConnectionOf<AsterNClusterConnection>,
               .versionSelector = AsterNClusterDialectForVersion,
               .protocol = ConstructProtocol<NativeChoiceCreator<Creator<u"AsterNClusterProtocol::NewProtocol">,
                                                                 AsterNClusterODBCProtocol::NewProtocol>>,
               .normaliser = NormalizeAsterNClusterAttributes,
               .bitness = GetAsterNClusterDriverBitness,
               .matcher = Matcher<u"SQLODBCProtocol::MatchesConnectionAttr">,
               .driverEnumerator = EnumerateAsterNClusterDrivers,
               .keychainExtractor = ExtractAsterNClusterKeychainAttributes,
               .validationMethod = &DataClassFormatter::ValidateConnectionImpl,
               .configCreator = ConfigCreator<u"AsterNClusterConnectionConfig">});
}
