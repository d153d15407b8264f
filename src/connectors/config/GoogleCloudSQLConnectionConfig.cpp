/*
 * Answers for Google Cloud SQL what it does not share with the rest of the MySQL family: the
 * connection class, the default port and the label of the connection type, while authentication,
 * SSL prompts and other properties come from MySQLBaseConnectionConfig.
 */
#include "connectors/config/GoogleCloudSQLConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

GoogleCloudSQLConnectionConfig::GoogleCloudSQLConnectionConfig(RefCntPtr<DataSource> dataSource)
    : MySQLBaseConnectionConfig(std::move(dataSource)) {}

GoogleCloudSQLConnectionConfig::~GoogleCloudSQLConnectionConfig() = default;

TString GoogleCloudSQLConnectionConfig::GetConnectionClass() const {
    return TString(GoogleCloudSQLConstants::valueClassAttr);
}

TString GoogleCloudSQLConnectionConfig::GetDefaultPort() const {
    return TString(GoogleCloudSQLConstants::valueDefaultPort);
}

TString GoogleCloudSQLConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                         const TString& property) const {
    // Only the label is settled here. Other properties must still reach the base, which for
    // example answers AllowCrossDatabaseJoin with false for the family.
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(6520);
    return MySQLBaseConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateGoogleCloudSQLConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<GoogleCloudSQLConnectionConfig>(std::move(dataSource));
}
