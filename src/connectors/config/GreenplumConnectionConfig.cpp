/*
 * Describes a Greenplum connection as a server connection whose database is part of the settings
 * made before connecting. The constructor sets these traits, Init then copies the database from
 * the connector parameters, and the getters supply the port and prompt answers.
 */
#include "connectors/config/GreenplumConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

GreenplumConnectionConfig::GreenplumConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasPreConnectDatabase(true);
}

GreenplumConnectionConfig::~GreenplumConnectionConfig() = default;

void GreenplumConnectionConfig::Init(RefCntPtr<DSConnectorParams> parameters) {
    // The base is initialized first, so the database set afterwards is the one that stands. The
    // pointer is passed on without std::move because the next line still reads it, and it must not
    // be null there.
    RelationalDSConnectionConfig::Init(parameters);
    SetDatabaseName(parameters->Database());
}

TString GreenplumConnectionConfig::GetConnectionClass() const {
    return TString(GreenplumConstants::valueClassAttr);
}

TString GreenplumConnectionConfig::GetDefaultPort() const {
    return TString(GreenplumConstants::valueDefaultPort);
}

bool GreenplumConnectionConfig::ShowPortPrompt() const {
    return true;
}

bool GreenplumConnectionConfig::ShowDBNamePrompt() const {
    return true;
}

TString GreenplumConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                    const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(73);
    // Joins across databases are refused here, before the base is asked.
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(false);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateGreenplumConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<GreenplumConnectionConfig>(std::move(dataSource));
}
