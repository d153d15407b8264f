/*
 * Describes server connections to Firebird with a pre-connect database. Init hands the database
 * from the connector parameters to the configuration, and the overrides turn on the port, database
 * name and browse prompts. Properties other than the label are answered by the relational base
 * class.
 */
#include "connectors/config/FirebirdConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

FirebirdConnectionConfig::FirebirdConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    // Unlike its relational siblings here, this constructor does not turn schemas on, so that
    // trait keeps the base class's setting.
    SetHasPreConnectDatabase(true);
}

FirebirdConnectionConfig::~FirebirdConnectionConfig() = default;

void FirebirdConnectionConfig::Init(RefCntPtr<DSConnectorParams> parameters) {
    // The pointer is copied because the next line reads the parameters again; they must not be
    // null.
    RelationalDSConnectionConfig::Init(parameters);
    SetDatabaseName(parameters->Database());
}

TString FirebirdConnectionConfig::GetConnectionClass() const {
    return TString(FirebirdConstants::valueClassAttr);
}

TString FirebirdConnectionConfig::GetDefaultPort() const {
    return TString(FirebirdConstants::valueDefaultPort);
}

bool FirebirdConnectionConfig::ShowPortPrompt() const {
    return true;
}

bool FirebirdConnectionConfig::ShowDBNamePrompt() const {
    return true;
}

// Firebird names a database by a file path or an alias, so a browse button helps beside the typed
// name.
bool FirebirdConnectionConfig::ShowDBBrowseButton() const {
    return true;
}

TString FirebirdConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                   const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(64);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateFirebirdConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<FirebirdConnectionConfig>(std::move(dataSource));
}
