/*
 * Describes a MarkLogic connection as a server connection with schemas but no databases, a port
 * prompt and its own default port. The constructor sets the structure once, the getters return
 * constants, and property requests other than the label go to the relational base.
 */
#include "connectors/config/MarkLogicConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

MarkLogicConnectionConfig::MarkLogicConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasSchemas(true);
    // Set explicitly along with the schemas flag: tables are grouped by schema, with no database
    // level above it.
    SetHasDatabases(false);
}

MarkLogicConnectionConfig::~MarkLogicConnectionConfig() = default;

TString MarkLogicConnectionConfig::GetConnectionClass() const {
    return TString(MarkLogicConstants::valueClassAttr);
}

TString MarkLogicConnectionConfig::GetDefaultPort() const {
    return TString(MarkLogicConstants::valueDefaultPort);
}

bool MarkLogicConnectionConfig::ShowPortPrompt() const {
    return true;
}

TString MarkLogicConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                    const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(6502);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateMarkLogicConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<MarkLogicConnectionConfig>(std::move(dataSource));
}
