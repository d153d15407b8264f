/*
 * Describes server connections to Big SQL with schemas and a pre-connect database. Init carries
 * the database from the connector parameters into the configuration, and the remaining overrides
 * give fixed answers on port, prompts and labels. Other properties are left to the relational base
 * class.
 */
#include "connectors/config/BigSQLConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

BigSQLConnectionConfig::BigSQLConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasSchemas(true);
    SetHasPreConnectDatabase(true);
}

BigSQLConnectionConfig::~BigSQLConnectionConfig() = default;

void BigSQLConnectionConfig::Init(RefCntPtr<DSConnectorParams> parameters) {
    // Passes a copy of the pointer rather than moving it, because the next line still reads the
    // parameters; they must not be null.
    RelationalDSConnectionConfig::Init(parameters);
    SetDatabaseName(parameters->Database());
}

TString BigSQLConnectionConfig::GetConnectionClass() const {
    return TString(BigSQLConstants::valueClassAttr);
}

TString BigSQLConnectionConfig::GetDefaultPort() const {
    return TString(BigSQLConstants::valueDefaultPort);
}

bool BigSQLConnectionConfig::ShowPortPrompt() const {
    return true;
}

bool BigSQLConnectionConfig::ShowDBNamePrompt() const {
    return true;
}

// Cross-database joins are refused here for every table, without asking the base class.
TString BigSQLConnectionConfig::ValueForProperty(const QualifiedName& table, const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(6898);
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(false);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateBigSQLConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<BigSQLConnectionConfig>(std::move(dataSource));
}
