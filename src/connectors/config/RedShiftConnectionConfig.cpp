/*
 * Describes an Amazon Redshift connection on top of the relational base. The constructor switches
 * on schemas and the pre-connect database, the class, port and prompt overrides return fixed
 * values, and properties without an answer here go to the base.
 */
#include "connectors/config/RedShiftConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

RedShiftConnectionConfig::RedShiftConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasSchemas(true);
    SetHasPreConnectDatabase(true);
}

RedShiftConnectionConfig::~RedShiftConnectionConfig() = default;

TString RedShiftConnectionConfig::GetConnectionClass() const {
    return TString(RedShiftConstants::valueClassAttr);
}

TString RedShiftConnectionConfig::GetDefaultPort() const {
    return TString(RedShiftConstants::valueDefaultPort);
}

bool RedShiftConnectionConfig::ShowPortPrompt() const {
    return true;
}

bool RedShiftConnectionConfig::ShowDBNamePrompt() const {
    return true;
}

bool RedShiftConnectionConfig::ShowSSLCheckbox() const {
    return true;
}

TString RedShiftConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                   const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(76);
    // Cross-database joins are reported as allowed, for any table. The answer is given as the text
    // form of a truth value, since properties are returned as strings, and the return here keeps
    // the base from answering differently.
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(true);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateRedShiftConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<RedShiftConnectionConfig>(std::move(dataSource));
}
