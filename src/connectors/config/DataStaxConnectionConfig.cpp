/*
 * Describes server connections to DataStax Enterprise that offer schemas but no databases. The
 * constructor sets those traits, and the overrides supply the class, port and label and declare
 * that no authentication is used. Other properties go to the relational base class.
 */
#include "connectors/config/DataStaxConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

DataStaxConnectionConfig::DataStaxConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasSchemas(true);
    // With databases switched off, this class does not override ShowDBNamePrompt either; the base
    // class decides on that prompt.
    SetHasDatabases(false);
}

DataStaxConnectionConfig::~DataStaxConnectionConfig() = default;

TString DataStaxConnectionConfig::GetConnectionClass() const {
    return TString(DataStaxConstants::valueClassAttr);
}

int DataStaxConnectionConfig::GetAuthenticationMode() const {
    return AuthenticationEnums::ModeNone;
}

TString DataStaxConnectionConfig::GetDefaultPort() const {
    return TString(DataStaxConstants::valueDefaultPort);
}

bool DataStaxConnectionConfig::ShowPortPrompt() const {
    return true;
}

// Replaces the label alone. Cross-database joins are not tested here, so that answer is the base
// class's.
TString DataStaxConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                   const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(6518);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateDataStaxConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<DataStaxConnectionConfig>(std::move(dataSource));
}
