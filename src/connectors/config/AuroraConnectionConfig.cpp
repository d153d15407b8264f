/*
 * Adapts the shared MySQL configuration to Aurora by replacing the connection class, the default
 * port and the connection type label. The constructor sets no traits of its own, so those come
 * from the MySQL base.
 */
#include "connectors/config/AuroraConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

AuroraConnectionConfig::AuroraConnectionConfig(RefCntPtr<DataSource> dataSource)
    : MySQLBaseConnectionConfig(std::move(dataSource)) {}

AuroraConnectionConfig::~AuroraConnectionConfig() = default;

TString AuroraConnectionConfig::GetConnectionClass() const {
    return TString(AuroraConstants::valueClassAttr);
}

TString AuroraConnectionConfig::GetDefaultPort() const {
    return TString(AuroraConstants::valueDefaultPort);
}

// Just the label differs from MySQL; a property not tested here gets the MySQL answer, so a change
// in that base class shows up here too.
TString AuroraConnectionConfig::ValueForProperty(const QualifiedName& table, const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(6512);
    return MySQLBaseConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateAuroraConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<AuroraConnectionConfig>(std::move(dataSource));
}
