/*
 * Adapts the relational base to PostgreSQL servers. The constructor sets the connection's traits,
 * Init then takes over the database from the connector parameters, and the other overrides return
 * fixed values or, for properties they do not handle, the base's answer.
 */
#include "connectors/config/PostgreSQLConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

PostgreSQLConnectionConfig::PostgreSQLConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasPreConnectDatabase(true);
}

PostgreSQLConnectionConfig::~PostgreSQLConnectionConfig() = default;

void PostgreSQLConnectionConfig::Init(RefCntPtr<DSConnectorParams> parameters) {
    // The reference is passed on without being moved, because the next statement still reads the
    // database from the parameters, which therefore must not be null. The base runs first, so the
    // database set afterwards is the one that stands when Init returns.
    RelationalDSConnectionConfig::Init(parameters);
    SetDatabaseName(parameters->Database());
}

TString PostgreSQLConnectionConfig::GetConnectionClass() const {
    return TString(PostgreSQLConstants::valueClassAttr);
}

TString PostgreSQLConnectionConfig::GetDefaultPort() const {
    return TString(PostgreSQLConstants::valueDefaultPort);
}

bool PostgreSQLConnectionConfig::ShowPortPrompt() const {
    return true;
}

bool PostgreSQLConnectionConfig::ShowDBNamePrompt() const {
    return true;
}

bool PostgreSQLConnectionConfig::ShowSSLCheckbox() const {
    return true;
}

TString PostgreSQLConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                     const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(65);
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(false);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreatePostgreSQLConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<PostgreSQLConnectionConfig>(std::move(dataSource));
}
