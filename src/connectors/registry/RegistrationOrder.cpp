/*
 * Holds the fixed tables that decide which connector classes each registration phase covers and in
 * what sequence, as compile-time arrays handed out through static accessors. A row carries a class
 * attribute and, where its phase needs one, a step, a feature flag or a choice of registrar; no
 * connector object is made here. Callers get a read-only span and walk the rows from first to
 * last, so the written order is the registration order. Membership and order differ from table to
 * table, so none of them can stand in for another, and a new connector needs a row in every phase
 * it takes part in.
 */
#include "connectors/registry/RegistrationOrder.h"

#include "platform/zyndata/Constants.h"

#include <array>

namespace {

// clang-format off
constexpr std::array kConnections = {
    ConnectionPhaseRow{AsterNClusterConstants::valueClassAttr},
    ConnectionPhaseRow{AuroraConstants::valueClassAttr},
    ConnectionPhaseRow{AWSEMRConstants::valueClassAttr},
    ConnectionPhaseRow{DataStaxConstants::valueClassAttr},
    ConnectionPhaseRow{BigSQLConstants::valueClassAttr},
    ConnectionPhaseRow{DB2Constants::valueClassAttr},
    ConnectionPhaseRow{EXASolutionConstants::valueClassAttr},
    ConnectionPhaseRow{GeminiConstants::valueClassAttr},
    ConnectionPhaseRow{HanaConstants::valueClassAttr},
    ConnectionPhaseRow{MapRConstants::valueClassAttr},
    ConnectionPhaseRow{BigQueryConstants::valueClassAttr},
    ConnectionPhaseRow{HiveConstants::valueClassAttr},
    ConnectionPhaseRow{GoogleAnalyticsConstants::valueClassAttr},
    ConnectionPhaseRow{GoogleCloudSQLConstants::valueClassAttr},
    ConnectionPhaseRow{GreenplumConstants::valueClassAttr},
    ConnectionPhaseRow{HortonWorksConstants::valueClassAttr},
    ConnectionPhaseRow{MonetDBConstants::valueClassAttr},
    ConnectionPhaseRow{MySQLConstants::valueClassAttr},
    ConnectionPhaseRow{MarkLogicConstants::valueClassAttr},
    ConnectionPhaseRow{OracleConstants::valueClassAttr},
    ConnectionPhaseRow{ParAccelConstants::valueClassAttr},
    ConnectionPhaseRow{PostgreSQLConstants::valueClassAttr},
    ConnectionPhaseRow{ProgressOpenEdgeConstants::valueClassAttr},
    ConnectionPhaseRow{RedShiftConstants::valueClassAttr},
    ConnectionPhaseRow{CubeDenormConstants::valueClassAttr, true},
    ConnectionPhaseRow{SapBWConstants::valueClassAttr},
    ConnectionPhaseRow{SparkConstants::valueClassAttr},
    ConnectionPhaseRow{SplunkConstants::valueClassAttr},
    ConnectionPhaseRow{InformaticaConstants::valueClassAttr},
    ConnectionPhaseRow{SybaseASEConstants::valueClassAttr},
    ConnectionPhaseRow{SybaseIQConstants::valueClassAttr},
    ConnectionPhaseRow{SQLServerConstants::valueClassAttr},
    ConnectionPhaseRow{TBIOConstants::valueClassAttr},
    ConnectionPhaseRow{VectorWiseConstants::valueClassAttr},
    ConnectionPhaseRow{VerticaConstants::valueClassAttr},
    ConnectionPhaseRow{StatTransferDirectConstants::valueClassAttr},
};

// Covers the 36 classes of kConnections and one more, StatTransferConstants, which has a protocol
// row but no connection row. The sequence is its own: it begins with AsterNCluster, DataStax and
// EXASolution, where the connections begin with AsterNCluster, Aurora and AWSEMR. The zombie test
// protocol is not listed, so walking this table alone does not register it.
constexpr std::array kProtocols = {
    AsterNClusterConstants::valueClassAttr,
    DataStaxConstants::valueClassAttr,
    EXASolutionConstants::valueClassAttr,
    BigSQLConstants::valueClassAttr,
    DB2Constants::valueClassAttr,
    GeminiConstants::valueClassAttr,
    HanaConstants::valueClassAttr,
    AuroraConstants::valueClassAttr,
    BigQueryConstants::valueClassAttr,
    HiveConstants::valueClassAttr,
    GoogleAnalyticsConstants::valueClassAttr,
    GoogleCloudSQLConstants::valueClassAttr,
    GreenplumConstants::valueClassAttr,
    HortonWorksConstants::valueClassAttr,
    MapRConstants::valueClassAttr,
    AWSEMRConstants::valueClassAttr,
    MonetDBConstants::valueClassAttr,
    MySQLConstants::valueClassAttr,
    CubeDenormConstants::valueClassAttr,
    OracleConstants::valueClassAttr,
    MarkLogicConstants::valueClassAttr,
    ParAccelConstants::valueClassAttr,
    ProgressOpenEdgeConstants::valueClassAttr,
    SapBWConstants::valueClassAttr,
    SplunkConstants::valueClassAttr,
    InformaticaConstants::valueClassAttr,
    SybaseASEConstants::valueClassAttr,
    SybaseIQConstants::valueClassAttr,
    PostgreSQLConstants::valueClassAttr,
    RedShiftConstants::valueClassAttr,
    SparkConstants::valueClassAttr,
    StatTransferConstants::valueClassAttr,
    StatTransferDirectConstants::valueClassAttr,
    SQLServerConstants::valueClassAttr,
    TBIOConstants::valueClassAttr,
    VectorWiseConstants::valueClassAttr,
    VerticaConstants::valueClassAttr,
};

// Sixteen classes, all of which also have a protocol row. A class left out, such as DB2, Hive or
// RedShift, still has its connection and protocol rows but gets no driver enumerator from this
// phase.
constexpr std::array kDriverEnumerators = {
    AsterNClusterConstants::valueClassAttr,
    HanaConstants::valueClassAttr,
    ParAccelConstants::valueClassAttr,
    ProgressOpenEdgeConstants::valueClassAttr,
    AuroraConstants::valueClassAttr,
    GoogleCloudSQLConstants::valueClassAttr,
    SQLServerConstants::valueClassAttr,
    SybaseIQConstants::valueClassAttr,
    MonetDBConstants::valueClassAttr,
    MySQLConstants::valueClassAttr,
    BigQueryConstants::valueClassAttr,
    GreenplumConstants::valueClassAttr,
    OracleConstants::valueClassAttr,
    PostgreSQLConstants::valueClassAttr,
    VectorWiseConstants::valueClassAttr,
    VerticaConstants::valueClassAttr,
};

using enum AuthenticationStep;
// A flat sequence of 45 pairs of step and class, not one row per class. A class comes back for
// each step it takes: Hive has AuthRequired, then Impersonation, then IntegratedAuth. The steps
// are not grouped either: Keychain starts with three rows, gives way to IntegratedAuth for Oracle,
// and resumes with BigQuery after Gemini's IntegratedAuth row. Sorting by step or by class would
// therefore change the registration sequence.
constexpr std::array kAuthentication = {
    AuthenticationPhaseRow{AuthRequired, DataStaxConstants::valueClassAttr},
    AuthenticationPhaseRow{AuthRequired, HiveConstants::valueClassAttr},
    AuthenticationPhaseRow{AuthRequired, HortonWorksConstants::valueClassAttr},
    AuthenticationPhaseRow{AuthRequired, AWSEMRConstants::valueClassAttr},
    AuthenticationPhaseRow{AuthRequired, MapRConstants::valueClassAttr},
    AuthenticationPhaseRow{AuthRequired, SparkConstants::valueClassAttr},
    AuthenticationPhaseRow{AuthRequired, StatTransferDirectConstants::valueClassAttr},
    AuthenticationPhaseRow{IntegratedAuth, SybaseIQConstants::valueClassAttr},
    AuthenticationPhaseRow{Keychain, AsterNClusterConstants::valueClassAttr},
    AuthenticationPhaseRow{Keychain, BigSQLConstants::valueClassAttr},
    AuthenticationPhaseRow{Keychain, DB2Constants::valueClassAttr},
    AuthenticationPhaseRow{IntegratedAuth, OracleConstants::valueClassAttr},
    AuthenticationPhaseRow{IntegratedAuth, TeradataConstants::valueClassAttr},
    AuthenticationPhaseRow{Impersonation, SQLServerConstants::valueClassAttr},
    AuthenticationPhaseRow{Impersonation, HiveConstants::valueClassAttr},
    AuthenticationPhaseRow{Impersonation, AnalysisServicesConstants::valueClassAttr},
    AuthenticationPhaseRow{IntegratedAuth, HiveConstants::valueClassAttr},
    AuthenticationPhaseRow{IntegratedAuth, MapRConstants::valueClassAttr},
    AuthenticationPhaseRow{IntegratedAuth, AWSEMRConstants::valueClassAttr},
    AuthenticationPhaseRow{IntegratedAuth, HortonWorksConstants::valueClassAttr},
    AuthenticationPhaseRow{IntegratedAuth, SparkConstants::valueClassAttr},
    AuthenticationPhaseRow{IntegratedAuth, VectorWiseConstants::valueClassAttr},
    AuthenticationPhaseRow{IntegratedAuth, SQLServerConstants::valueClassAttr},
    AuthenticationPhaseRow{Impersonation, HanaConstants::valueClassAttr},
    AuthenticationPhaseRow{Impersonation, SybaseASEConstants::valueClassAttr},
    AuthenticationPhaseRow{IntegratedAuth, GeminiConstants::valueClassAttr},
    AuthenticationPhaseRow{Keychain, BigQueryConstants::valueClassAttr},
    AuthenticationPhaseRow{Keychain, RedShiftConstants::valueClassAttr},
    AuthenticationPhaseRow{Keychain, AuroraConstants::valueClassAttr},
    AuthenticationPhaseRow{Keychain, GoogleCloudSQLConstants::valueClassAttr},
    AuthenticationPhaseRow{Keychain, GreenplumConstants::valueClassAttr},
    AuthenticationPhaseRow{Keychain, MonetDBConstants::valueClassAttr},
    AuthenticationPhaseRow{Keychain, MySQLConstants::valueClassAttr},
    AuthenticationPhaseRow{Keychain, ParAccelConstants::valueClassAttr},
    AuthenticationPhaseRow{Keychain, PostgreSQLConstants::valueClassAttr},
    AuthenticationPhaseRow{Keychain, ProgressOpenEdgeConstants::valueClassAttr},
    AuthenticationPhaseRow{Keychain, SQLServerConstants::valueClassAttr},
    AuthenticationPhaseRow{Keychain, SybaseIQConstants::valueClassAttr},
    AuthenticationPhaseRow{Keychain, VectorWiseConstants::valueClassAttr},
    AuthenticationPhaseRow{Keychain, VerticaConstants::valueClassAttr},
    AuthenticationPhaseRow{Keychain, GoogleAnalyticsConstants::valueClassAttr},
    AuthenticationPhaseRow{Database, AnalysisServicesConstants::valueClassAttr},
    AuthenticationPhaseRow{Database, AuroraConstants::valueClassAttr},
    AuthenticationPhaseRow{Database, MySQLConstants::valueClassAttr},
    AuthenticationPhaseRow{ExtDestructor, GeminiConstants::valueClassAttr},
};

// The same 36 classes as kConnections in a slightly different order; StatTransferDirect, for
// example, stands before Informatica here but comes last there. Nothing checks at compile time
// that the two tables agree, so a class added to one has to be considered for the other by hand.
constexpr std::array kValidationMethods = {
    AsterNClusterConstants::valueClassAttr,
    DataStaxConstants::valueClassAttr,
    BigSQLConstants::valueClassAttr,
    DB2Constants::valueClassAttr,
    EXASolutionConstants::valueClassAttr,
    GeminiConstants::valueClassAttr,
    HanaConstants::valueClassAttr,
    AuroraConstants::valueClassAttr,
    BigQueryConstants::valueClassAttr,
    HiveConstants::valueClassAttr,
    GoogleAnalyticsConstants::valueClassAttr,
    GoogleCloudSQLConstants::valueClassAttr,
    GreenplumConstants::valueClassAttr,
    HortonWorksConstants::valueClassAttr,
    AWSEMRConstants::valueClassAttr,
    MapRConstants::valueClassAttr,
    MonetDBConstants::valueClassAttr,
    MySQLConstants::valueClassAttr,
    MarkLogicConstants::valueClassAttr,
    OracleConstants::valueClassAttr,
    ParAccelConstants::valueClassAttr,
    PostgreSQLConstants::valueClassAttr,
    ProgressOpenEdgeConstants::valueClassAttr,
    RedShiftConstants::valueClassAttr,
    CubeDenormConstants::valueClassAttr,
    SapBWConstants::valueClassAttr,
    SparkConstants::valueClassAttr,
    SplunkConstants::valueClassAttr,
    StatTransferDirectConstants::valueClassAttr,
    InformaticaConstants::valueClassAttr,
    SybaseASEConstants::valueClassAttr,
    SybaseIQConstants::valueClassAttr,
    SQLServerConstants::valueClassAttr,
    TBIOConstants::valueClassAttr,
    VectorWiseConstants::valueClassAttr,
    VerticaConstants::valueClassAttr,
};

// These four classes are in kValidationMethods as well, so a row here adds to the validation row
// of the class and does not replace it.
constexpr std::array kExtractValidators = {
    MySQLConstants::valueClassAttr,
    PostgreSQLConstants::valueClassAttr,
    SQLServerConstants::valueClassAttr,
    VerticaConstants::valueClassAttr,
};

// SapBW comes before Hana here, the reverse of their order in the other tables that list both.
constexpr std::array kParsers = {
    SapBWConstants::valueClassAttr,
    HanaConstants::valueClassAttr,
};

// BigSQL and DB2 share a hook; MarkLogic has none.
constexpr std::array kFormatterHooks = {
    AsterNClusterConstants::valueClassAttr,
    AuroraConstants::valueClassAttr,
    AWSEMRConstants::valueClassAttr,
    DataStaxConstants::valueClassAttr,
    BigSQLConstants::valueClassAttr,
    DB2Constants::valueClassAttr,
    EXASolutionConstants::valueClassAttr,
    GeminiConstants::valueClassAttr,
    HanaConstants::valueClassAttr,
    MapRConstants::valueClassAttr,
    BigQueryConstants::valueClassAttr,
    HiveConstants::valueClassAttr,
    GoogleAnalyticsConstants::valueClassAttr,
    GoogleCloudSQLConstants::valueClassAttr,
    GreenplumConstants::valueClassAttr,
    HortonWorksConstants::valueClassAttr,
    MonetDBConstants::valueClassAttr,
    MySQLConstants::valueClassAttr,
    OracleConstants::valueClassAttr,
    ProgressOpenEdgeConstants::valueClassAttr,
    RedShiftConstants::valueClassAttr,
    CubeDenormConstants::valueClassAttr,
    SapBWConstants::valueClassAttr,
    SparkConstants::valueClassAttr,
    SplunkConstants::valueClassAttr,
    StatTransferDirectConstants::valueClassAttr,
    InformaticaConstants::valueClassAttr,
    SybaseASEConstants::valueClassAttr,
    SybaseIQConstants::valueClassAttr,
    SQLServerConstants::valueClassAttr,
    TBIOConstants::valueClassAttr,
    ParAccelConstants::valueClassAttr,
    PostgreSQLConstants::valueClassAttr,
    VectorWiseConstants::valueClassAttr,
    VerticaConstants::valueClassAttr,
};

// MySQL also has an ordinary row in kConfigurations, so the two tables each contribute to the same
// class. The array size is deduced from the initialisers, so another class needs just another
// line.
constexpr std::array kDialogConfigurations = {
    MySQLConstants::valueClassAttr,
};

// Takes its number from the header constant, so a change there reaches all five rows that use it.
// It must not become 0, which in a row means that no flag is needed.
constexpr int kFlag88 = kCubeConfigurationsFeatureFlag;
// Gates a single row, the last one of the table, separately from the cube rows: turning on flag 88
// alone leaves Google Analytics without its configuration.
constexpr int kFlag89 = kGoogleAnalyticsConfigurationFeatureFlag;
// 41 rows: the first 35 leave featureFlag at its default of 0 and always apply, the next five need
// flag 88 and the last needs flag 89. With both flags off a walk therefore yields 35
// configurations, with just flag 88 on 40, and with both on 41. Firebird, Netezza, Salesforce,
// SQLLayered, AnalysisServices and Essbase appear here without a connection row, while CubeDenorm
// has a connection row but none here.
constexpr std::array kConfigurations = {
    ConfigurationPhaseRow{AsterNClusterConstants::valueClassAttr},
    ConfigurationPhaseRow{AuroraConstants::valueClassAttr},
    ConfigurationPhaseRow{AWSEMRConstants::valueClassAttr},
    ConfigurationPhaseRow{BigQueryConstants::valueClassAttr},
    ConfigurationPhaseRow{HiveConstants::valueClassAttr},
    ConfigurationPhaseRow{BigSQLConstants::valueClassAttr},
    ConfigurationPhaseRow{DB2Constants::valueClassAttr},
    ConfigurationPhaseRow{DataStaxConstants::valueClassAttr},
    ConfigurationPhaseRow{EXASolutionConstants::valueClassAttr},
    ConfigurationPhaseRow{FirebirdConstants::valueClassAttr},
    ConfigurationPhaseRow{GoogleCloudSQLConstants::valueClassAttr},
    ConfigurationPhaseRow{GreenplumConstants::valueClassAttr},
    ConfigurationPhaseRow{HanaConstants::valueClassAttr},
    ConfigurationPhaseRow{HortonWorksConstants::valueClassAttr},
    ConfigurationPhaseRow{InformaticaConstants::valueClassAttr},
    ConfigurationPhaseRow{MapRConstants::valueClassAttr},
    ConfigurationPhaseRow{MonetDBConstants::valueClassAttr},
    ConfigurationPhaseRow{MarkLogicConstants::valueClassAttr},
    ConfigurationPhaseRow{MySQLConstants::valueClassAttr},
    ConfigurationPhaseRow{NetezzaConstants::valueClassAttr},
    ConfigurationPhaseRow{OracleConstants::valueClassAttr},
    ConfigurationPhaseRow{ParAccelConstants::valueClassAttr},
    ConfigurationPhaseRow{PostgreSQLConstants::valueClassAttr},
    ConfigurationPhaseRow{ProgressOpenEdgeConstants::valueClassAttr},
    ConfigurationPhaseRow{RedShiftConstants::valueClassAttr},
    ConfigurationPhaseRow{StatTransferDirectConstants::valueClassAttr},
    ConfigurationPhaseRow{SalesforceConstants::valueClassAttr},
    ConfigurationPhaseRow{SparkConstants::valueClassAttr},
    ConfigurationPhaseRow{SplunkConstants::valueClassAttr},
    ConfigurationPhaseRow{SQLLayeredConstants::valueClassAttr},
    ConfigurationPhaseRow{SQLServerConstants::valueClassAttr},
    ConfigurationPhaseRow{SybaseASEConstants::valueClassAttr},
    ConfigurationPhaseRow{SybaseIQConstants::valueClassAttr},
    ConfigurationPhaseRow{VectorWiseConstants::valueClassAttr},
    ConfigurationPhaseRow{VerticaConstants::valueClassAttr},
    ConfigurationPhaseRow{AnalysisServicesConstants::valueClassAttr, kFlag88},
    ConfigurationPhaseRow{EssbaseConstants::valueClassAttr, kFlag88},
    ConfigurationPhaseRow{GeminiConstants::valueClassAttr, kFlag88},
    ConfigurationPhaseRow{SapBWConstants::valueClassAttr, kFlag88},
    ConfigurationPhaseRow{TBIOConstants::valueClassAttr, kFlag88},
    ConfigurationPhaseRow{GoogleAnalyticsConstants::valueClassAttr, kFlag89},
};
// clang-format on

} // namespace

// Yields 36 rows. CubeDenorm is the one row that sets onRegistrationObject, so a caller must test
// that member on each row to pick the registrar; the other rows omit it and get false.
std::span<const ConnectionPhaseRow> RegistrationOrder::Connections() {
    return kConnections;
}
// The span points into an array with static storage, so it stays valid for the whole run and may
// be kept. The same holds for the other accessors.
std::span<const std::u16string_view> RegistrationOrder::Protocols() {
    return kProtocols;
}
// The conversion to a span does not convert elements, so the array must hold exactly
// std::u16string_view; a class constant of another type would fail to compile here.
std::span<const std::u16string_view> RegistrationOrder::DriverEnumerators() {
    return kDriverEnumerators;
}
// Callers have to branch on the step of each row, since the class attribute alone does not tell
// which registration is meant. Teradata and AnalysisServices turn up here although they have
// neither a connection nor a protocol row, so a caller must not assume that an earlier phase has
// handled the class.
std::span<const AuthenticationPhaseRow> RegistrationOrder::Authentication() {
    return kAuthentication;
}
// The parser phase follows authentication and precedes the formatter hooks, so both classes have
// passed through the connection and protocol phases by then.
std::span<const std::u16string_view> RegistrationOrder::Parsers() {
    return kParsers;
}
// Yields 35 classes, the set of kConnections less MarkLogic. BigSQL and DB2 keep separate rows
// despite their common hook, so a walk meets that hook twice.
std::span<const std::u16string_view> RegistrationOrder::FormatterHooks() {
    return kFormatterHooks;
}
// Kept apart from Configurations() because these rows have no feature flag: whatever is listed
// applies without a condition.
std::span<const std::u16string_view> RegistrationOrder::DialogConfigurations() {
    return kDialogConfigurations;
}
// Rows carry no flag or step, so each class is handled alike and any difference has to come from
// its ConnectorKind.
std::span<const std::u16string_view> RegistrationOrder::ValidationMethods() {
    return kValidationMethods;
}
// A caller that wants both kinds of validation must walk this table as well as
// ValidationMethods(); neither includes the other's registrations.
std::span<const std::u16string_view> RegistrationOrder::ExtractValidators() {
    return kExtractValidators;
}
// The span includes the flagged rows whatever the state of the flags. Filtering is left to the
// caller, which must skip a row whose featureFlag is nonzero and switched off.
std::span<const ConfigurationPhaseRow> RegistrationOrder::Configurations() {
    return kConfigurations;
}
