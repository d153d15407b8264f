/*
 * Adds a kind for each of a wide range of connector classes, with functions mostly named by string
 * through PendingHook templates such as Creator and Normaliser. The entry point at the end runs
 * one helper per family, and the helpers share the constants at the top. Protocols are composed
 * from the inside out: a creator, sometimes wrapped in a copy or a two-way choice, then wrapped by
 * ConstructProtocol. Some records fill only a few fields. A kind added later for the same class
 * replaces the whole record, so these have to go in before any kind meant to take over.
 */
#include "connectors/registry/PendingConnectors.h"

#include "connectors/common/SharedConnectorFunctions.h"
#include "connectors/registry/ConnectorFactories.h"
#include "connectors/registry/ConnectorHooks.h"
#include "connectors/registry/PendingHook.h"
#include "connectors/registry/RegistrationOrder.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataClassFormatter.h"

using namespace PendingHook;

namespace {

// Platform protocols several connectors choose from.
constexpr Protocol::Creator kSQLOLEDB = Creator<u"SQLOLEDBProtocol">;
// Used by the Gemini record as the creator for workbooks that are not opened locally.
constexpr Protocol::Creator kODBO = Creator<u"ODBOProtocol">;
// One matcher for many classes. Those records differ in protocol, normaliser and bitness but match
// connection attributes alike, so a change to this constant reaches all of them at once.
constexpr Protocol::Matcher kSQLODBCMatcher = Matcher<u"SQLODBCProtocol::MatchesConnectionAttr">;
// The platform's base matcher, taken as a direct function pointer and not by name. The Oracle,
// layered, Gemini, StatTransfer and test records use it.
constexpr Protocol::Matcher kBaseMatcher = &ProtocolBase::MatchesConnectionAttr;
// The default validation before a refresh. SQL Server, Sybase ASE, BigQuery, Google Analytics and
// HANA name validators of their own, and the partial records set none.
constexpr RegisterDataSources::ValidationMethod kPlatformValidation =
    &DataClassFormatter::ValidateConnectionImpl;
// Set for SQL Server and Vertica alone in this table code; in the other records here the field
// stays null, so no extract validator is registered from them.
constexpr ValidatingConnector::ExtractValidator kPlatformExtractValidation =
    &DataClassFormatter::ValidateExtractFile;

// Shorthand for a native choice whose "no" side is SQLOLEDBProtocol, so a class supplies only its
// ODBC creator. For DB2, "no" leads to SQLOLEDBProtocol and any other value to DB2ODBCProtocol. It
// is a constexpr function returning a function pointer, hence the call parentheses where it is
// used.
template <Protocol::Creator Odbc> constexpr Protocol::Creator NativeChoice() {
    return ConstructProtocol<NativeChoiceCreator<kSQLOLEDB, Odbc>>;
}

// SQL Server and Sybase.
void AddSQLServerFamily(ConnectorKindTable& kinds) {
    // Both sides of the choice belong to the class, so the NativeChoice shorthand does not fit:
    // "no" gives SQLServerProtocol, anything else SQLServerODBCProtocol. The normaliser, bitness
    // and driver list come from the ODBC side whichever one is chosen. Designators have to follow
    // the field order of ConnectorKind or the initializer does not compile, and an omitted field
    // keeps its null or empty default.
    kinds.Add(
        {.classAttr = SQLServerConstants::valueClassAttr,
         .factory = Connection<u"SQLServerConnection">,
         .versionSelector = VersionSelector<u"SQLServerConnection::GetBaseDialect">,
         .protocol = ConstructProtocol<NativeChoiceCreator<Creator<u"SQLServerProtocol::NewProtocol">,
                                                           Creator<u"SQLServerODBCProtocol::NewProtocol">>>,
         .normaliser = Normaliser<u"SQLServerODBCProtocol::NormalizeConnectionInfo">,
         .bitness = Bitness<u"SQLServerODBCProtocol::DetectDriverBitness">,
         .matcher = kSQLODBCMatcher,
         .driverEnumerator = DriverEnumerator<u"SQLServerODBCProtocol::EnumerateSupportedDrivers">,
         .integratedAuthValue = SQLServerConstants::valueSSPIAttr,
         .impersonationValidator = ImpersonationValidator<u"SQLServerODBCProtocol::MustImpersonate">,
         .keychainExtractor = KeychainExtractor<u"SQLServerConnection::ExtractKeychainAttributes">,
         .validationMethod = ValidationMethod<u"SQLServerValidator::ValidateConnectionImpl">,
         .extractValidator = kPlatformExtractValidation,
         .configCreator = ConfigCreator<u"SQLServerConnectionConfig">});
    // A single protocol without a choice. The class has its own impersonation validator and
    // validation method, as SQL Server does, but sets no integrated authentication value, driver
    // enumerator or keychain extractor, so none of those is registered from here.
    kinds.Add({.classAttr = SybaseASEConstants::valueClassAttr,
               .factory = Connection<u"SybaseASEConnection">,
               .versionSelector = VersionSelector<u"SybaseASEConnection::GetBaseDialect">,
               .protocol = ConstructProtocol<Creator<u"SybaseASEProtocol">>,
               .normaliser = Normaliser<u"SybaseASEProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"SybaseASEProtocol::DetectDriverBitness">,
               .matcher = kSQLODBCMatcher,
               .impersonationValidator = ImpersonationValidator<u"SybaseASEProtocol::MustImpersonate">,
               .validationMethod = ValidationMethod<u"SybaseASEValidator::ValidateConnectionImpl">,
               .configCreator = ConfigCreator<u"SybaseASEConnectionConfig">});
    // The "no" side is the class's own SybaseIQSQLOLEDBProtocol, not the shared SQLOLEDBProtocol.
    // Unlike the two records above, this one has no impersonation validator and uses the
    // platform's validation.
    kinds.Add(
        {.classAttr = SybaseIQConstants::valueClassAttr,
         .factory = Connection<u"SybaseIQConnection">,
         .versionSelector = VersionSelector<u"SybaseIQConnection::GetBaseDialect">,
         .protocol = ConstructProtocol<
             NativeChoiceCreator<Creator<u"SybaseIQSQLOLEDBProtocol">, Creator<u"SybaseIQODBCProtocol">>>,
         .normaliser = Normaliser<u"SybaseIQODBCProtocol::NormalizeConnectionInfo">,
         .bitness = Bitness<u"SybaseIQODBCProtocol::DetectDriverBitness">,
         .matcher = kSQLODBCMatcher,
         .driverEnumerator = DriverEnumerator<u"SybaseIQODBCProtocol::EnumerateSupportedDrivers">,
         .integratedAuthValue = SybaseIQConstants::valueIntegratedAuth,
         .keychainExtractor = KeychainExtractor<u"SybaseIQConnection::ExtractKeychainAttributes">,
         .validationMethod = kPlatformValidation,
         .configCreator = ConfigCreator<u"SybaseIQConnectionConfig">});
}

void AddOracle(ConnectorKindTable& kinds) {
    // OCIProtocol supplies the creator, normaliser, bitness and driver list, so the four have to
    // be changed together. As in every record built with plain ConstructProtocol, the
    // connect-on-thread flag comes from ProtocolBase::CheckConnectOnThread, computed from the
    // attributes each time a protocol is made.
    kinds.Add({.classAttr = OracleConstants::valueClassAttr,
               .factory = Connection<u"OracleConnection">,
               .versionSelector = VersionSelector<u"OracleConnection::GetBaseDialect">,
               .protocol = ConstructProtocol<Creator<u"OCIProtocol">>,
               .normaliser = Normaliser<u"OCIProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"OCIProtocol::DetectDriverBitness">,
               .matcher = kBaseMatcher,
               .driverEnumerator = DriverEnumerator<u"OCIProtocol::EnumerateSupportedDrivers">,
               .integratedAuthValue = OracleConstants::valueOSAuthAttr,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"OracleConnectionConfig">});
}

// The data server's layered connector.
void AddSQLLayered(ConnectorKindTable& kinds) {
    // NoDialect returns null for every server version, so the selector never names a dialect and
    // the connection keeps its own. ReturnOne fills the place where other records detect a
    // driver's bitness. The configuration creator is not named after the class, so search for it
    // by its string.
    kinds.Add({.classAttr = SQLLayeredConstants::valueClassAttr,
               .factory = Connection<u"SQLLayeredConnection">,
               .versionSelector = &NoDialect,
               .protocol = ConstructProtocol<Creator<u"LayeredProtocol">>,
               .normaliser = Normaliser<u"LayeredProtocol::NormalizeConnectionInfo">,
               .bitness = &ReturnOne,
               .matcher = kBaseMatcher,
               .keychainExtractor = KeychainExtractor<u"SQLLayeredConnection::ExtractKeychainAttributes">,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"VeltaraServerConnectionConfig">});
}

void AddHadoopFamily(ConnectorKindTable& kinds) {
    // Serves the AWS EMR, Hive and Spark records, so a change for one of them changes the dialect
    // choice of all three.
    constexpr RegisterDataSources::VersionDialectSelector kHiveDialect =
        VersionSelector<u"HiveConnection::GetBaseDialect">;
    // Named after MapR's connection but used by the DataStax record as well; both follow any
    // change.
    constexpr RegisterDataSources::VersionDialectSelector kMapRDialect =
        VersionSelector<u"MapRConnection::GetBaseDialect">;
    // The Kerberos value comes from HiveConstants, as it does for Hive, HortonWorks and MapR, so
    // that constant has to suit all four classes. Setting authRequired to true registers a
    // definite answer, which differs from leaving the field out.
    kinds.Add({.classAttr = AWSEMRConstants::valueClassAttr,
               .factory = Connection<u"AWSEMRConnection">,
               .versionSelector = kHiveDialect,
               .protocol = ConstructProtocol<Creator<u"AWSEMRProtocol">>,
               .normaliser = Normaliser<u"AWSEMRProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"AWSEMRProtocol::DetectDriverBitness">,
               .matcher = kSQLODBCMatcher,
               .authRequired = true,
               .integratedAuthValue = HiveConstants::valueAuthKerberos,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"AWSEMRConnectionConfig">});
    // An explicit false is not the same as an unset field: the optional holds a value here, so
    // there is an answer to register, while an empty one registers nothing. Code that reads it has
    // to test has_value() first and the value second; testing only the optional would take this
    // class as requiring authentication.
    kinds.Add({.classAttr = DataStaxConstants::valueClassAttr,
               .factory = Connection<u"DataStaxConnection">,
               .versionSelector = kMapRDialect,
               .protocol = ConstructProtocol<Creator<u"DataStaxProtocol">>,
               .normaliser = Normaliser<u"DataStaxProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"DataStaxProtocol::DetectDriverBitness">,
               .matcher = kSQLODBCMatcher,
               .authRequired = false,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"DataStaxConnectionConfig">});
    // The one record of this family with an impersonation validator. It draws on several sources:
    // protocol, normaliser and bitness from ClouderaHiveProtocol, the validator from HiveProtocol
    // and the dialect from HiveConnection. A change to one of them does not carry over to the
    // others.
    kinds.Add({.classAttr = HiveConstants::valueClassAttr,
               .factory = Connection<u"ClouderaHiveConnection">,
               .versionSelector = kHiveDialect,
               .protocol = ConstructProtocol<Creator<u"ClouderaHiveProtocol">>,
               .normaliser = Normaliser<u"ClouderaHiveProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"ClouderaHiveProtocol::DetectDriverBitness">,
               .matcher = kSQLODBCMatcher,
               .authRequired = true,
               .integratedAuthValue = HiveConstants::valueAuthKerberos,
               .impersonationValidator = ImpersonationValidator<u"HiveProtocol::MustImpersonate">,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"ClouderaConnectionConfig">});
    // Has a dialect selector of its own, so edits to the two dialect constants above do not reach
    // it. The Kerberos value is still the shared one from HiveConstants.
    kinds.Add({.classAttr = HortonWorksConstants::valueClassAttr,
               .factory = Connection<u"HortonWorksConnection">,
               .versionSelector = VersionSelector<u"HortonWorksConnection::GetBaseDialect">,
               .protocol = ConstructProtocol<Creator<u"HortonWorksProtocol">>,
               .normaliser = Normaliser<u"HortonWorksProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"HortonWorksProtocol::DetectDriverBitness">,
               .matcher = kSQLODBCMatcher,
               .authRequired = true,
               .integratedAuthValue = HiveConstants::valueAuthKerberos,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"HortonWorksConnectionConfig">});
    // Pairs the dialect selector shared with DataStax with the Kerberos value kept in
    // HiveConstants, so changing either one affects more than this class.
    kinds.Add({.classAttr = MapRConstants::valueClassAttr,
               .factory = Connection<u"MapRConnection">,
               .versionSelector = kMapRDialect,
               .protocol = ConstructProtocol<Creator<u"MapRProtocol">>,
               .normaliser = Normaliser<u"MapRProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"MapRProtocol::DetectDriverBitness">,
               .matcher = kSQLODBCMatcher,
               .authRequired = true,
               .integratedAuthValue = HiveConstants::valueAuthKerberos,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"MapRConnectionConfig">});
    // Creation goes through SparkDriverResolver and not straight to a protocol class.
    // CreateFromCopy hands the resolver a private copy, so nothing it writes gets back to the
    // caller's attributes. The normaliser and bitness come from SparkProtocol whatever the
    // resolver returns, and the Kerberos value is Spark's own constant, not Hive's.
    kinds.Add({.classAttr = SparkConstants::valueClassAttr,
               .factory = Connection<u"SparkConnection">,
               .versionSelector = kHiveDialect,
               .protocol = ConstructProtocol<CreateFromCopy<Creator<u"SparkDriverResolver::NewProtocol">>>,
               .normaliser = Normaliser<u"SparkProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"SparkProtocol::DetectDriverBitness">,
               .matcher = kSQLODBCMatcher,
               .authRequired = true,
               .integratedAuthValue = SparkConstants::valueAuthKerberos,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"SparkConnectionConfig">});
}

void AddGoogleFamily(ConnectorKindTable& kinds) {
    // AlwaysConnectOnThread returns true for any attributes, so this class skips the platform's
    // check and its protocols are constructed with the connect-on-thread flag set. It is also the
    // one record here with a driver selector, next to the usual version selector. The dispatcher
    // that creates the protocol supplies the normaliser, bitness, matcher and driver list too.
    kinds.Add({.classAttr = BigQueryConstants::valueClassAttr,
               .factory = Connection<u"BigQueryConnection">,
               .versionSelector = VersionSelector<u"BigQueryConnection::GetBaseDialect">,
               .driverSelector = DriverSelector<u"BigQueryConnection::GetDriverDialect">,
               .protocol = ConstructProtocolWith<Creator<u"BigQueryProtocolDispatcher::NewProtocol">,
                                                 &AlwaysConnectOnThread>,
               .normaliser = Normaliser<u"BigQueryProtocolDispatcher::NormalizeConnectionInfo">,
               .bitness = Bitness<u"BigQueryProtocolDispatcher::DetectDriverBitness">,
               .matcher = Matcher<u"BigQueryProtocolDispatcher::MatchesConnectionAttr">,
               .driverEnumerator = DriverEnumerator<u"BigQueryProtocolDispatcher::EnumerateSupportedDrivers">,
               .keychainExtractor = KeychainExtractor<u"BigQueryConnection::ExtractKeychainAttributes">,
               .validationMethod = ValidationMethod<u"BigQueryValidator::ValidateConnectionImpl">,
               .configCreator = ConfigCreator<u"BigQueryConnectionConfig">});
    // Unlike BigQuery, it leaves the threading decision to the platform's check. The creator is
    // named as a free function, while the normaliser and matcher are members of
    // GoogleAnalyticsProtocol. ReturnOne takes the place of bitness detection and no driver
    // enumerator is set, so no driver list is registered.
    kinds.Add(
        {.classAttr = GoogleAnalyticsConstants::valueClassAttr,
         .factory = Connection<u"GoogleAnalyticsConnection">,
         .versionSelector = VersionSelector<u"GoogleAnalyticsConnection::GetBaseDialect">,
         .protocol = ConstructProtocol<Creator<u"NewGoogleAnalyticsProtocol">>,
         .normaliser = Normaliser<u"GoogleAnalyticsProtocol::NormalizeConnectionInfo">,
         .bitness = &ReturnOne,
         .matcher = Matcher<u"GoogleAnalyticsProtocol::MatchesConnectionAttr">,
         .keychainExtractor = KeychainExtractor<u"GoogleAnalyticsConnection::ExtractKeychainAttributes">,
         .validationMethod = ValidationMethod<u"GoogleAnalyticsValidator::ValidateConnectionImpl">,
         .configCreator = ConfigCreator<u"GoogleAnalyticsConnectionConfig">});
}

void AddCubeFamily(ConnectorKindTable& kinds) {
    // This constant and the two after it serve the SAP BW and TBIO records, which therefore
    // normalise, detect bitness and match in the same way. Note the mix: the bitness function
    // belongs to ODBOProtocol, the other two to OLEDBProtocol.
    constexpr Protocol::Normaliser kOLEDBNormaliser = Normaliser<u"OLEDBProtocol::NormalizeConnectionInfo">;
    constexpr Protocol::BitnessFunction kODBOBitness = Bitness<u"ODBOProtocol::DetectDriverBitness">;
    constexpr Protocol::Matcher kOLEDBMatcher = Matcher<u"OLEDBProtocol::MatchesConnectionAttr">;
    // A partial record without a factory, protocol or normaliser. Add does not merge, so a fuller
    // kind added later for this class has to carry the impersonation validator, database functions
    // and configuration creator itself or they are lost. The database functions are positional:
    // create, delete, configure.
    kinds.Add({
        .classAttr = AnalysisServicesConstants::valueClassAttr,
        .impersonationValidator = ImpersonationValidator<u"OLEDBProtocol::MustImpersonate">,
        .database = {CreateDatabase<u"ODBOProtocol::CreateDatabase">,
                     DeleteDatabase<u"ODBOProtocol::DeleteDatabase">, &Protocol::ConfigureDatabase},
        .configCreator = ConfigCreator<u"MSASConnectionConfig">
    });
    // The one record of this family without a configuration creator. Its dialect selector belongs
    // to CopyingConnection and is spelled out because the constant for the same selector is local
    // to AddOtherAnalyticFamily; change both places together.
    kinds.Add({.classAttr = CubeDenormConstants::valueClassAttr,
               .factory = Connection<u"CubeDenormConnection">,
               .versionSelector = VersionSelector<u"CopyingConnection::GetBaseDialect">,
               .protocol = ConstructProtocol<Creator<u"CubeDenormProtocol">>,
               .normaliser = Normaliser<u"CubeDenormProtocol::NormalizeConnectionInfo">,
               .bitness = &ReturnOne,
               .matcher = Matcher<u"CubeDenormProtocol::MatchesConnectionAttr">,
               .validationMethod = kPlatformValidation});
    // All other fields keep their defaults, so the registration takes a configuration creator from
    // this record and nothing more.
    kinds.Add({.classAttr = EssbaseConstants::valueClassAttr,
               .configCreator = ConfigCreator<u"EssbaseConnectionConfig">});
    // The workbook location decides the protocol: valueLocalExcelAttr gives GeminiLocalProtocol,
    // anything else ODBOProtocol, and no connection is made to find out. The normaliser is that of
    // the local protocol in both cases, and the dialect selector is borrowed from
    // AnalysisServicesConnection. This is also the one record here that sets a clean-up function,
    // ReleaseAutomation.
    kinds.Add({.classAttr = GeminiConstants::valueClassAttr,
               .factory = Connection<u"GeminiConnection">,
               .versionSelector = VersionSelector<u"AnalysisServicesConnection::GetBaseDialect">,
               .protocol = ConstructProtocol<LocationChoiceCreator<Creator<u"GeminiLocalProtocol">, kODBO>>,
               .normaliser = Normaliser<u"GeminiLocalProtocol::NormalizeConnectionInfo">,
               .bitness = &ReturnOne,
               .matcher = kBaseMatcher,
               .integratedAuthValue = GeminiConstants::valueSSPIAttr,
               .extDestructor = ExtDestructor<u"GeminiLocalProtocol::ReleaseAutomation">,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"PowerPivotConnectionConfig">});
    // LocateSapLogonIni sits in the slot of the connect-on-thread function, which its name does
    // not show. It is called with the attributes each time a protocol is constructed, and the bool
    // it returns becomes the flag passed to ConstructProtocolTask. Any other work it does
    // therefore runs on every construction, before the task is started.
    kinds.Add(
        {.classAttr = SapBWConstants::valueClassAttr,
         .factory = Connection<u"SapBWConnection">,
         .versionSelector = VersionSelector<u"SapBWConnection::GetBaseDialect">,
         .protocol = ConstructProtocolWith<Creator<u"SapBWProtocol">, ConnectOnThread<u"LocateSapLogonIni">>,
         .normaliser = kOLEDBNormaliser,
         .bitness = kODBOBitness,
         .matcher = kOLEDBMatcher,
         .validationMethod = kPlatformValidation,
         .configCreator = ConfigCreator<u"SapBWConnectionConfig">});
    // Names OLEDBProtocol's thread check explicitly. Shortening this to plain ConstructProtocol
    // would compile but would put ProtocolBase's check in its place, which may decide differently
    // about the worker thread.
    kinds.Add({.classAttr = TBIOConstants::valueClassAttr,
               .factory = Connection<u"TBIOConnection">,
               .versionSelector = VersionSelector<u"TBIOConnection::GetBaseDialect">,
               .protocol = ConstructProtocolWith<Creator<u"TBIOProtocol">,
                                                 ConnectOnThread<u"OLEDBProtocol::CheckConnectOnThread">>,
               .normaliser = kOLEDBNormaliser,
               .bitness = kODBOBitness,
               .matcher = kOLEDBMatcher,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"TeradataOLAPConnectionConfig">});
}

void AddVerticaAndHana(ConnectorKindTable& kinds) {
    // Has an impersonation validator and a validation method of its own, like SQL Server and
    // Sybase ASE, but no integrated authentication value and no keychain extractor. It leaves
    // authRequired empty, so nothing is registered about whether authentication is needed.
    kinds.Add({.classAttr = HanaConstants::valueClassAttr,
               .factory = Connection<u"HanaConnection">,
               .versionSelector = VersionSelector<u"HanaConnection::GetBaseDialect">,
               .protocol = ConstructProtocol<Creator<u"HanaProtocol">>,
               .normaliser = Normaliser<u"HanaProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"HanaProtocol::DetectDriverBitness">,
               .matcher = kSQLODBCMatcher,
               .driverEnumerator = DriverEnumerator<u"HanaProtocol::EnumerateSupportedDrivers">,
               .impersonationValidator = ImpersonationValidator<u"HanaProtocol::MustImpersonate">,
               .validationMethod = ValidationMethod<u"HanaValidator::ValidateConnectionImpl">,
               .configCreator = ConfigCreator<u"HanaConnectionConfig">});
    // Created through a resolver on a private copy of the attributes, as Spark is. The normaliser,
    // bitness and driver list belong to VerticaODBCProtocol, so they apply whichever protocol the
    // resolver returns. The extract validator counts only for a class with a registered
    // connection, so it depends on the factory in this record.
    kinds.Add({.classAttr = VerticaConstants::valueClassAttr,
               .factory = Connection<u"VerticaConnection">,
               .versionSelector = VersionSelector<u"VerticaConnection::GetBaseDialect">,
               .protocol = ConstructProtocol<CreateFromCopy<Creator<u"VerticaDriverResolver::NewProtocol">>>,
               .normaliser = Normaliser<u"VerticaODBCProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"VerticaODBCProtocol::DetectDriverBitness">,
               .matcher = kSQLODBCMatcher,
               .driverEnumerator = DriverEnumerator<u"VerticaODBCProtocol::EnumerateSupportedDrivers">,
               .keychainExtractor = KeychainExtractor<u"VerticaConnection::ExtractKeychainAttributes">,
               .validationMethod = kPlatformValidation,
               .extractValidator = kPlatformExtractValidation,
               .configCreator = ConfigCreator<u"VerticaConnectionConfig">});
}

void AddOtherAnalyticFamily(ConnectorKindTable& kinds) {
    // Shared by BigSQL and DB2, so a change to the attributes DB2 extracts for the keychain
    // changes BigSQL too.
    constexpr ValidatingConnector::KeychainExtractor kDB2Keychain =
        KeychainExtractor<u"DB2Connection::ExtractKeychainAttributes">;
    // Used by the StatTransferDirect record; the StatTransfer record has no connection and sets no
    // dialect selector.
    constexpr RegisterDataSources::VersionDialectSelector kCopyingDialect =
        VersionSelector<u"CopyingConnection::GetBaseDialect">;
    // Borrows DB2's keychain extractor but not its native choice: BigSQLProtocol is created
    // whatever the native-protocol attribute says.
    kinds.Add({.classAttr = BigSQLConstants::valueClassAttr,
               .factory = Connection<u"BigSQLConnection">,
               .versionSelector = VersionSelector<u"BigSQLConnection::GetBaseDialect">,
               .protocol = ConstructProtocol<Creator<u"BigSQLProtocol">>,
               .normaliser = Normaliser<u"BigSQLProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"BigSQLProtocol::DetectDriverBitness">,
               .matcher = kSQLODBCMatcher,
               .keychainExtractor = kDB2Keychain,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"BigSQLConnectionConfig">});
    // The customization wins over the attribute here. A connection with the native attribute "no"
    // and CAP_ODBC_USE_NATIVE_PROTOCOL set to "yes" gets DB2ODBCProtocol; without the
    // customization the same connection gets SQLOLEDBProtocol. Normaliser and bitness are the ODBC
    // ones in both cases.
    kinds.Add({.classAttr = DB2Constants::valueClassAttr,
               .factory = Connection<u"DB2Connection">,
               .versionSelector = VersionSelector<u"DB2Connection::GetBaseDialect">,
               .protocol = NativeChoice<Creator<u"DB2ODBCProtocol">>(),
               .normaliser = Normaliser<u"DB2ODBCProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"DB2ODBCProtocol::DetectDriverBitness">,
               .matcher = kSQLODBCMatcher,
               .keychainExtractor = kDB2Keychain,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"DB2ConnectionConfig">});
    // The plain shape of a single-protocol class: no driver enumerator, no keychain extractor and
    // no word on authentication. Informatica, MarkLogic and Splunk below fill the same fields, so
    // a difference between them and this record is worth a second look when editing.
    kinds.Add({.classAttr = EXASolutionConstants::valueClassAttr,
               .factory = Connection<u"EXASolutionConnection">,
               .versionSelector = VersionSelector<u"EXASolutionConnection::GetBaseDialect">,
               .protocol = ConstructProtocol<Creator<u"EXASolutionProtocol">>,
               .normaliser = Normaliser<u"EXASolutionProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"EXASolutionProtocol::DetectDriverBitness">,
               .matcher = kSQLODBCMatcher,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"EXASolutionConnectionConfig">});
    // Sets the configuration creator alone, as the Netezza and Salesforce records below do. These
    // classes get no connection, protocol or validation from here.
    kinds.Add({.classAttr = FirebirdConstants::valueClassAttr,
               .configCreator = ConfigCreator<u"FirebirdConnectionConfig">});
    kinds.Add({.classAttr = InformaticaConstants::valueClassAttr,
               .factory = Connection<u"InformaticaConnection">,
               .versionSelector = VersionSelector<u"InformaticaConnection::GetBaseDialect">,
               .protocol = ConstructProtocol<Creator<u"InformaticaProtocol">>,
               .normaliser = Normaliser<u"InformaticaProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"InformaticaProtocol::DetectDriverBitness">,
               .matcher = kSQLODBCMatcher,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"InformaticaConnectionConfig">});
    kinds.Add({.classAttr = MarkLogicConstants::valueClassAttr,
               .factory = Connection<u"MarkLogicConnection">,
               .versionSelector = VersionSelector<u"MarkLogicConnection::GetBaseDialect">,
               .protocol = ConstructProtocol<Creator<u"MarkLogicODBCProtocol">>,
               .normaliser = Normaliser<u"MarkLogicODBCProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"MarkLogicODBCProtocol::DetectDriverBitness">,
               .matcher = kSQLODBCMatcher,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"MarkLogicConnectionConfig">});
    // CreateFromCopy wraps the protocol's creator directly, with no resolver in between. The
    // copied map is a local that is destroyed when the creator returns, so the protocol has to
    // copy what it needs and must not hold a reference to the attributes.
    kinds.Add({.classAttr = MonetDBConstants::valueClassAttr,
               .factory = Connection<u"MonetDBConnection">,
               .versionSelector = VersionSelector<u"MonetDBConnection::GetBaseDialect">,
               .protocol = ConstructProtocol<CreateFromCopy<Creator<u"MonetDBODBCProtocol">>>,
               .normaliser = Normaliser<u"MonetDBODBCProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"MonetDBODBCProtocol::DetectDriverBitness">,
               .matcher = kSQLODBCMatcher,
               .driverEnumerator = DriverEnumerator<u"MonetDBODBCProtocol::EnumerateSupportedDrivers">,
               .keychainExtractor = KeychainExtractor<u"MonetDBConnection::ExtractKeychainAttributes">,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"MonetDBConnectionConfig">});
    kinds.Add({.classAttr = NetezzaConstants::valueClassAttr,
               .configCreator = ConfigCreator<u"NetezzaConnectionConfig">});
    // Uses the same shorthand as DB2, so "no" leads to the shared SQLOLEDBProtocol. In addition it
    // has a driver enumerator and a keychain extractor of its own.
    kinds.Add(
        {.classAttr = ProgressOpenEdgeConstants::valueClassAttr,
         .factory = Connection<u"ProgressOpenEdgeConnection">,
         .versionSelector = VersionSelector<u"ProgressOpenEdgeConnection::GetBaseDialect">,
         .protocol = NativeChoice<Creator<u"ProgressOpenEdgeODBCProtocol">>(),
         .normaliser = Normaliser<u"ProgressOpenEdgeODBCProtocol::NormalizeConnectionInfo">,
         .bitness = Bitness<u"ProgressOpenEdgeODBCProtocol::DetectDriverBitness">,
         .matcher = kSQLODBCMatcher,
         .driverEnumerator = DriverEnumerator<u"ProgressOpenEdgeODBCProtocol::EnumerateSupportedDrivers">,
         .keychainExtractor = KeychainExtractor<u"ProgressOpenEdgeConnection::ExtractKeychainAttributes">,
         .validationMethod = kPlatformValidation,
         .configCreator = ConfigCreator<u"ProgressOpenEdgeConnectionConfig">});
    kinds.Add({.classAttr = SalesforceConstants::valueClassAttr,
               .configCreator = ConfigCreator<u"SalesforceConnectionConfig">});
    kinds.Add({.classAttr = SplunkConstants::valueClassAttr,
               .factory = Connection<u"SplunkConnection">,
               .versionSelector = VersionSelector<u"SplunkConnection::GetBaseDialect">,
               .protocol = ConstructProtocol<Creator<u"SplunkProtocol">>,
               .normaliser = Normaliser<u"SplunkProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"SplunkProtocol::DetectDriverBitness">,
               .matcher = kSQLODBCMatcher,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"SplunkConnectionConfig">});
    // A protocol without a connection: factory, dialect selector and validation stay empty. There
    // is no configuration creator either; the one named StatTransferConnectionConfig belongs to
    // the StatTransferDirect record below.
    kinds.Add({.classAttr = StatTransferConstants::valueClassAttr,
               .protocol = ConstructProtocol<Creator<u"StatTransferProtocol">>,
               .normaliser = Normaliser<u"StatTransferProtocol::NormalizeConnectionInfo">,
               .bitness = &ReturnOne,
               .matcher = kBaseMatcher});
    // This record has the connection that the one above lacks, along with its own protocol and
    // matcher. It states false for authRequired, a registered answer and not an unset field.
    kinds.Add({.classAttr = StatTransferDirectConstants::valueClassAttr,
               .factory = Connection<u"StatTransferDirectConnection">,
               .versionSelector = kCopyingDialect,
               .protocol = ConstructProtocol<Creator<u"StatTransferDirectProtocol">>,
               .normaliser = Normaliser<u"StatTransferDirectProtocol::NormalizeConnectionInfo">,
               .bitness = &ReturnOne,
               .matcher = Matcher<u"StatTransferDirectProtocol::MatchesConnectionAttr">,
               .authRequired = false,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"StatTransferConnectionConfig">});
    // Holds nothing but the integrated authentication value. Looking the class up succeeds, so Get
    // does not throw, yet every function pointer in the kind is null. Code that uses a kind has to
    // test the field it wants, not just the presence of the class.
    kinds.Add({.classAttr = TeradataConstants::valueClassAttr,
               .integratedAuthValue = TeradataConstants::valueAuthIntegrated});
    // "no" gives VectorWiseProtocol and anything else VectorWiseODBCProtocol. The choice is
    // written out because the NativeChoice shorthand fixes the first side to SQLOLEDBProtocol. The
    // normaliser, bitness and driver list are those of the ODBC protocol on either path.
    kinds.Add({.classAttr = VectorWiseConstants::valueClassAttr,
               .factory = Connection<u"VectorWiseConnection">,
               .versionSelector = VersionSelector<u"VectorWiseConnection::GetBaseDialect">,
               .protocol = ConstructProtocol<
                   NativeChoiceCreator<Creator<u"VectorWiseProtocol">, Creator<u"VectorWiseODBCProtocol">>>,
               .normaliser = Normaliser<u"VectorWiseODBCProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"VectorWiseODBCProtocol::DetectDriverBitness">,
               .matcher = kSQLODBCMatcher,
               .driverEnumerator = DriverEnumerator<u"VectorWiseODBCProtocol::EnumerateSupportedDrivers">,
               .integratedAuthValue = VectorWiseConstants::valueVNode,
               .keychainExtractor = KeychainExtractor<u"VectorWiseConnection::ExtractKeychainAttributes">,
               .validationMethod = kPlatformValidation,
               .configCreator = ConfigCreator<u"VectorWiseConnectionConfig">});
}

// The platform's test protocol, registered only in test mode.
void AddZombie(ConnectorKindTable& kinds) {
    // Mixes two sources: the protocol is ZombieProtocol, while the normaliser and bitness come
    // from DummyProtocol. The kind goes into the table unconditionally, since no test-mode check
    // is made here, so whoever reads the table decides whether to register it. Without a factory
    // it brings no connection.
    kinds.Add({.classAttr = kZombieClassAttr,
               .protocol = ConstructProtocol<Creator<u"ZombieProtocol">>,
               .normaliser = Normaliser<u"DummyProtocol::NormalizeConnectionInfo">,
               .bitness = Bitness<u"DummyProtocol::DetectDriverBitness">,
               .matcher = kBaseMatcher});
}

} // namespace

// No helper reads what another has added, so the order of the calls matters only if two kinds
// share a class attribute, in which case the later one wins. A new family needs its own call here,
// or its kinds do not reach the table.
void RegisterPendingConnectors(ConnectorKindTable& kinds) {
    AddSQLServerFamily(kinds);
    AddOracle(kinds);
    AddSQLLayered(kinds);
    AddHadoopFamily(kinds);
    AddGoogleFamily(kinds);
    AddCubeFamily(kinds);
    AddVerticaAndHana(kinds);
    AddOtherAnalyticFamily(kinds);
    AddZombie(kinds);
}
