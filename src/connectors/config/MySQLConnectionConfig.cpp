/*
 * Completes the shared MySQL configuration with the connection class and label of plain MySQL; the
 * default port is inherited, since the base already returns the MySQL constant.
 */
#include "connectors/config/MySQLConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

MySQLConnectionConfig::MySQLConnectionConfig(RefCntPtr<DataSource> dataSource)
    : MySQLBaseConnectionConfig(std::move(dataSource)) {}

MySQLConnectionConfig::~MySQLConnectionConfig() = default;

TString MySQLConnectionConfig::GetConnectionClass() const {
    return TString(MySQLConstants::valueClassAttr);
}

TString MySQLConnectionConfig::ValueForProperty(const QualifiedName& table, const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(61);
    // Passing the rest to the MySQL base keeps its refusal of cross-database joins in force.
    return MySQLBaseConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateMySQLConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<MySQLConnectionConfig>(std::move(dataSource));
}
