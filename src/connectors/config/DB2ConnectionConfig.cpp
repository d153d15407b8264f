/*
 * Describes server connections to DB2 with schemas and a pre-connect database. Init takes the
 * database over from the connector parameters after the base class has set itself up. The
 * overrides fix the authentication mode, port and prompts, and properties not handled here pass to
 * the relational base class.
 */
#include "connectors/config/DB2ConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

DB2ConnectionConfig::DB2ConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasPreConnectDatabase(true);
    SetHasSchemas(true);
}

DB2ConnectionConfig::~DB2ConnectionConfig() = default;

void DB2ConnectionConfig::Init(RefCntPtr<DSConnectorParams> parameters) {
    // The pointer is copied, not moved, since the parameters are read again for the database name;
    // a null pointer is not allowed for.
    RelationalDSConnectionConfig::Init(parameters);
    SetDatabaseName(parameters->Database());
}

TString DB2ConnectionConfig::GetConnectionClass() const {
    return TString(DB2Constants::valueClassAttr);
}

int DB2ConnectionConfig::GetAuthenticationMode() const {
    // Unlike a mode that demands credentials, this one lets the user name and password be left
    // out.
    return AuthenticationEnums::ModeUsernamePasswordOptional;
}

TString DB2ConnectionConfig::GetDefaultPort() const {
    return TString(DB2Constants::valueDefaultPort);
}

bool DB2ConnectionConfig::ShowPortPrompt() const {
    return true;
}

bool DB2ConnectionConfig::ShowDBNamePrompt() const {
    return true;
}

TString DB2ConnectionConfig::ValueForProperty(const QualifiedName& table, const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(67);
    // Refuses joins across databases for every table; the base class is not consulted.
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(false);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateDB2ConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<DB2ConnectionConfig>(std::move(dataSource));
}
