/*
 * Adapts the relational base to Progress OpenEdge servers. The constructor sets the traits,
 * switching schemas off, and Init later copies the database from the connector parameters. The
 * remaining overrides return fixed values, except the property lookup, which falls back to the
 * base for what it does not handle.
 */
#include "connectors/config/ProgressOpenEdgeConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

ProgressOpenEdgeConnectionConfig::ProgressOpenEdgeConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasSchemas(false);
    SetHasPreConnectDatabase(true);
}

ProgressOpenEdgeConnectionConfig::~ProgressOpenEdgeConnectionConfig() = default;

void ProgressOpenEdgeConnectionConfig::Init(RefCntPtr<DSConnectorParams> parameters) {
    // The parameters are read again after this call, so the reference is copied and not moved, and
    // it must not be null. Setting the database after the base has run makes the parameters'
    // database the final one.
    RelationalDSConnectionConfig::Init(parameters);
    SetDatabaseName(parameters->Database());
}

TString ProgressOpenEdgeConnectionConfig::GetConnectionClass() const {
    return TString(ProgressOpenEdgeConstants::valueClassAttr);
}

int ProgressOpenEdgeConnectionConfig::GetAuthenticationMode() const {
    return AuthenticationEnums::ModeUsernamePasswordOptional;
}

TString ProgressOpenEdgeConnectionConfig::GetDefaultPort() const {
    return TString(ProgressOpenEdgeConstants::valueDefaultPort);
}

bool ProgressOpenEdgeConnectionConfig::ShowPortPrompt() const {
    return true;
}

bool ProgressOpenEdgeConnectionConfig::ShowDBNamePrompt() const {
    return true;
}

TString ProgressOpenEdgeConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                           const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(75);
    // This answer holds for the whole connection, whatever table is asked about; the base is not
    // consulted for it.
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(false);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateProgressOpenEdgeConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<ProgressOpenEdgeConnectionConfig>(std::move(dataSource));
}
