/*
 * Describes a MonetDB connection as a server connection that has schemas and needs its database
 * named before connecting. The port and database prompts are both shown, and joins across
 * databases are refused.
 */
#include "connectors/config/MonetDBConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

MonetDBConnectionConfig::MonetDBConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasPreConnectDatabase(true);
    SetHasSchemas(true);
}

MonetDBConnectionConfig::~MonetDBConnectionConfig() = default;

TString MonetDBConnectionConfig::GetConnectionClass() const {
    return TString(MonetDBConstants::valueClassAttr);
}

TString MonetDBConnectionConfig::GetDefaultPort() const {
    // The port is written out here, not taken from a constants class; 50000 is MonetDB's usual
    // port.
    return TString(u"50000");
}

bool MonetDBConnectionConfig::ShowPortPrompt() const {
    return true;
}

bool MonetDBConnectionConfig::ShowDBNamePrompt() const {
    return true;
}

// Gives the same answer as the flag set in the constructor. Change both together, or callers of
// this method and users of the flag would disagree.
bool MonetDBConnectionConfig::HasPreConnectDatabase() const {
    return true;
}

TString MonetDBConnectionConfig::ValueForProperty(const QualifiedName& table, const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(86);
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(false);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateMonetDBConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<MonetDBConnectionConfig>(std::move(dataSource));
}
