/*
 * Completes an already filled table of connector kinds with the callbacks that create a connection
 * configuration, register formatters, parse a connection and validate it. Two local tables pair
 * class names with functions, and loops copy them into the kinds; the few parsers and validators
 * are assigned one by one. Each assignment goes through KindOf, which demands that the class
 * exists, so the connector families have to be registered first. A family that replaced its kind
 * afterwards would lose what was set here.
 */
#include "connectors/registry/ConnectorDocumentCallbacks.h"

#include "connectors/config/AWSEMRConnectionConfig.h"
#include "connectors/config/AsterNClusterConnectionConfig.h"
#include "connectors/config/AuroraConnectionConfig.h"
#include "connectors/config/BigQueryConnectionConfig.h"
#include "connectors/config/BigSQLConnectionConfig.h"
#include "connectors/config/ClouderaConnectionConfig.h"
#include "connectors/config/DB2ConnectionConfig.h"
#include "connectors/config/DataStaxConnectionConfig.h"
#include "connectors/config/EXASolutionConnectionConfig.h"
#include "connectors/config/EssbaseConnectionConfig.h"
#include "connectors/config/FirebirdConnectionConfig.h"
#include "connectors/config/GoogleCloudSQLConnectionConfig.h"
#include "connectors/config/GreenplumConnectionConfig.h"
#include "connectors/config/HanaConnectionConfig.h"
#include "connectors/config/HortonWorksConnectionConfig.h"
#include "connectors/config/InformaticaConnectionConfig.h"
#include "connectors/config/MSASConnectionConfig.h"
#include "connectors/config/MapRConnectionConfig.h"
#include "connectors/config/MarkLogicConnectionConfig.h"
#include "connectors/config/MonetDBConnectionConfig.h"
#include "connectors/config/MySQLConnectionConfig.h"
#include "connectors/config/NetezzaConnectionConfig.h"
#include "connectors/config/OracleConnectionConfig.h"
#include "connectors/config/ParAccelConnectionConfig.h"
#include "connectors/config/PostgreSQLConnectionConfig.h"
#include "connectors/config/PowerPivotConnectionConfig.h"
#include "connectors/config/ProgressOpenEdgeConnectionConfig.h"
#include "connectors/config/RedShiftConnectionConfig.h"
#include "connectors/config/SQLServerConnectionConfig.h"
#include "connectors/config/SalesforceConnectionConfig.h"
#include "connectors/config/SapBWConnectionConfig.h"
#include "connectors/config/SparkConnectionConfig.h"
#include "connectors/config/SplunkConnectionConfig.h"
#include "connectors/config/SybaseASEConnectionConfig.h"
#include "connectors/config/SybaseIQConnectionConfig.h"
#include "connectors/config/TeradataOLAPConnectionConfig.h"
#include "connectors/config/VectorWiseConnectionConfig.h"
#include "connectors/config/VerticaConnectionConfig.h"
#include "connectors/formatters/DatabaseVariableConnections.h"
#include "connectors/formatters/FormatterHooks.h"
#include "connectors/formatters/ImpersonationValidators.h"
#include "platform/zyndata/Constants.h"

#include <stdexcept>
#include <string_view>

namespace {

// Looks up the kind to be changed and throws std::logic_error when the class is not registered, so
// a missing registration shows up at once and not later as an absent callback. The reference
// points to the kind held by the table, so an assignment through it changes the table itself.
ConnectorKind& KindOf(ConnectorKindTable& kinds, std::u16string_view classAttr) {
    ConnectorKind* kind = kinds.FindMutable(classAttr);
    // FindMutable reports an unknown class with a null pointer, which must not be dereferenced
    // below.
    if (!kind)
        throw std::logic_error("No connector kind for the class " + TString(classAttr).toStdString());
    return *kind;
}

// One class and the function that creates its configuration. The view does not own its text; the
// rows refer to class constants and are used only during the call below.
struct ConfigRow {
    std::u16string_view classAttr;
    RegisterDataSources::ConfigCreator creator;
};

// One class and its formatter hook. It is separate from ConfigRow because the function types
// differ and the two lists do not cover the same classes.
struct HookRow {
    std::u16string_view classAttr;
    ConnectorKind::ClassHook hook;
};

} // namespace

// Changes only the four callback fields and leaves the rest of each kind as the families set it.
// The order of the rows does not matter as long as a class appears once in a list; with a repeated
// class the later row would win. An unknown class ends the work with an exception, leaving the
// callbacks assigned so far in place. AllConnectorKinds does not catch it, so its half-completed
// table is never returned.
void RegisterConnectorDocumentCallbacks(ConnectorKindTable& kinds) {
    // clang-format off
    const ConfigRow configurations[] = {
        {AsterNClusterConstants::valueClassAttr, &CreateAsterNClusterConnectionConfig},
        {AuroraConstants::valueClassAttr, &CreateAuroraConnectionConfig},
        {AWSEMRConstants::valueClassAttr, &CreateAWSEMRConnectionConfig},
        {BigQueryConstants::valueClassAttr, &CreateBigQueryConnectionConfig},
        {HiveConstants::valueClassAttr, &CreateClouderaConnectionConfig},
        {BigSQLConstants::valueClassAttr, &CreateBigSQLConnectionConfig},
        {DB2Constants::valueClassAttr, &CreateDB2ConnectionConfig},
        {DataStaxConstants::valueClassAttr, &CreateDataStaxConnectionConfig},
        {EXASolutionConstants::valueClassAttr, &CreateEXASolutionConnectionConfig},
        {FirebirdConstants::valueClassAttr, &CreateFirebirdConnectionConfig},
        {GoogleCloudSQLConstants::valueClassAttr, &CreateGoogleCloudSQLConnectionConfig},
        {GreenplumConstants::valueClassAttr, &CreateGreenplumConnectionConfig},
        {HanaConstants::valueClassAttr, &CreateHanaConnectionConfig},
        {HortonWorksConstants::valueClassAttr, &CreateHortonWorksConnectionConfig},
        {InformaticaConstants::valueClassAttr, &CreateInformaticaConnectionConfig},
        {MapRConstants::valueClassAttr, &CreateMapRConnectionConfig},
        {MonetDBConstants::valueClassAttr, &CreateMonetDBConnectionConfig},
        {MarkLogicConstants::valueClassAttr, &CreateMarkLogicConnectionConfig},
        {MySQLConstants::valueClassAttr, &CreateMySQLConnectionConfig},
        {NetezzaConstants::valueClassAttr, &CreateNetezzaConnectionConfig},
        {OracleConstants::valueClassAttr, &CreateOracleConnectionConfig},
        {ParAccelConstants::valueClassAttr, &CreateParAccelConnectionConfig},
        {PostgreSQLConstants::valueClassAttr, &CreatePostgreSQLConnectionConfig},
        {ProgressOpenEdgeConstants::valueClassAttr, &CreateProgressOpenEdgeConnectionConfig},
        {RedShiftConstants::valueClassAttr, &CreateRedShiftConnectionConfig},
        {SalesforceConstants::valueClassAttr, &CreateSalesforceConnectionConfig},
        {SparkConstants::valueClassAttr, &CreateSparkConnectionConfig},
        {SplunkConstants::valueClassAttr, &CreateSplunkConnectionConfig},
        {SQLServerConstants::valueClassAttr, &CreateSQLServerConnectionConfig},
        {SybaseASEConstants::valueClassAttr, &CreateSybaseASEConnectionConfig},
        {SybaseIQConstants::valueClassAttr, &CreateSybaseIQConnectionConfig},
        {VectorWiseConstants::valueClassAttr, &CreateVectorWiseConnectionConfig},
        {VerticaConstants::valueClassAttr, &CreateVerticaConnectionConfig},
        {AnalysisServicesConstants::valueClassAttr, &CreateMSASConnectionConfig},
        {EssbaseConstants::valueClassAttr, &CreateEssbaseConnectionConfig},
        {GeminiConstants::valueClassAttr, &CreatePowerPivotConnectionConfig},
        {SapBWConstants::valueClassAttr, &CreateSapBWConnectionConfig},
        {TBIOConstants::valueClassAttr, &CreateTeradataOLAPConnectionConfig},
    };
    // Not a mirror of the list above. Google Analytics, CubeDenorm and StatTransferDirect have a
    // formatter hook but no configuration creator here, while Firebird, MarkLogic, Netezza,
    // Salesforce, Essbase and Analysis Services have a creator but no hook. In those cases the
    // other field keeps the value it had. BigSQL and DB2 share one hook, so a change to
    // RegisterDB2Formatters affects both classes.
    const HookRow hooks[] = {
        {AsterNClusterConstants::valueClassAttr, &RegisterAsterNClusterFormatters},
        {AuroraConstants::valueClassAttr, &RegisterAuroraFormatters},
        {AWSEMRConstants::valueClassAttr, &RegisterAWSEMRFormatters},
        {DataStaxConstants::valueClassAttr, &RegisterDataStaxFormatters},
        {BigSQLConstants::valueClassAttr, &RegisterDB2Formatters},
        {DB2Constants::valueClassAttr, &RegisterDB2Formatters},
        {EXASolutionConstants::valueClassAttr, &RegisterEXASolutionFormatters},
        {GeminiConstants::valueClassAttr, &RegisterGeminiFormatters},
        {HanaConstants::valueClassAttr, &RegisterHanaFormatters},
        {MapRConstants::valueClassAttr, &RegisterMapRFormatters},
        {BigQueryConstants::valueClassAttr, &RegisterBigQueryFormatters},
        {HiveConstants::valueClassAttr, &RegisterHiveFormatters},
        {GoogleAnalyticsConstants::valueClassAttr, &RegisterGoogleAnalyticsFormatters},
        {GoogleCloudSQLConstants::valueClassAttr, &RegisterGoogleCloudSQLFormatters},
        {GreenplumConstants::valueClassAttr, &RegisterGreenplumFormatters},
        {HortonWorksConstants::valueClassAttr, &RegisterHortonWorksFormatters},
        {MonetDBConstants::valueClassAttr, &RegisterMonetDBFormatters},
        {MySQLConstants::valueClassAttr, &RegisterMySQLFormatters},
        {OracleConstants::valueClassAttr, &RegisterOracleFormatters},
        {ProgressOpenEdgeConstants::valueClassAttr, &RegisterProgressOpenEdgeFormatters},
        {RedShiftConstants::valueClassAttr, &RegisterRedShiftFormatters},
        {CubeDenormConstants::valueClassAttr, &RegisterCubeDenormFormatters},
        {SapBWConstants::valueClassAttr, &RegisterSapBWFormatters},
        {SparkConstants::valueClassAttr, &RegisterSparkFormatters},
        {SplunkConstants::valueClassAttr, &RegisterSplunkFormatters},
        {StatTransferDirectConstants::valueClassAttr, &RegisterStatTransferDirectFormatters},
        {InformaticaConstants::valueClassAttr, &RegisterInformaticaFormatters},
        {SybaseASEConstants::valueClassAttr, &RegisterSybaseASEFormatters},
        {SybaseIQConstants::valueClassAttr, &RegisterSybaseIQFormatters},
        {SQLServerConstants::valueClassAttr, &RegisterSQLServerFormatters},
        {TBIOConstants::valueClassAttr, &RegisterTBIOFormatters},
        {ParAccelConstants::valueClassAttr, &RegisterParAccelFormatters},
        {PostgreSQLConstants::valueClassAttr, &RegisterPostgreSQLFormatters},
        {VectorWiseConstants::valueClassAttr, &RegisterVectorWiseFormatters},
        {VerticaConstants::valueClassAttr, &RegisterVerticaFormatters},
    };
    // clang-format on
    for (const ConfigRow& row : configurations)
        KindOf(kinds, row.classAttr).configCreator = row.creator;
    // Stores the hooks without calling them. A class named only in this list must be registered
    // too, since KindOf throws for it just as it does for the configurations.
    for (const HookRow& row : hooks)
        KindOf(kinds, row.classAttr).formatterHook = row.hook;

    // Only SAP BW and HANA receive a connection parser here; for the other classes the field stays
    // as registered.
    KindOf(kinds, SapBWConstants::valueClassAttr).connectionParser = &SapBWParser::ParseConnection;
    // HANA is the one class that receives all four callbacks: creator, formatter hook, parser and
    // validation method.
    KindOf(kinds, HanaConstants::valueClassAttr).connectionParser = &HanaParser::ParseConnection;

    // Validation methods are set for HANA, Sybase ASE and SQL Server only. A class that needs one
    // has to be added here by hand, because no table covers this field.
    KindOf(kinds, HanaConstants::valueClassAttr).validationMethod = &HanaValidator::ValidateConnectionImpl;
    KindOf(kinds, SybaseASEConstants::valueClassAttr).validationMethod =
        &SybaseASEValidator::ValidateConnectionImpl;
    KindOf(kinds, SQLServerConstants::valueClassAttr).validationMethod =
        &SQLServerValidator::ValidateConnectionImpl;
}
