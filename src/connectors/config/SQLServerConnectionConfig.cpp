/*
 * Describes a SQL Server connection on top of the relational base, with a choice of
 * authentication. The mode decides which options are offered: GetAuthenticationOptions asks
 * GetAuthenticationMode through a virtual call, so a subclass can change the offer by overriding
 * the mode alone. Properties not answered here go to the base.
 */
#include "connectors/config/SQLServerConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

SQLServerConnectionConfig::SQLServerConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    AddRemovableFailedConnectionAttribute(TString(DataConnection::attrDatabase));
}

SQLServerConnectionConfig::~SQLServerConnectionConfig() = default;

TString SQLServerConnectionConfig::GetConnectionClass() const {
    return TString(SQLServerConstants::valueClassAttr);
}

int SQLServerConnectionConfig::GetAuthenticationMode() const {
    return AuthenticationEnums::ModeChoice;
}

std::vector<int> SQLServerConnectionConfig::GetAuthenticationOptions() const {
    // This class reports ModeChoice, so the test fails and the result is integrated followed by
    // user name and password. If a subclass reports ModeChoiceWithAlternative, the second entry
    // becomes the alternative account.
    return {AuthenticationEnums::OptionIntegrated,
            GetAuthenticationMode() == AuthenticationEnums::ModeChoiceWithAlternative
                ? AuthenticationEnums::OptionAlternativeAccount
                : AuthenticationEnums::OptionUsernamePassword};
}

int SQLServerConnectionConfig::GetDefaultAuthenticationOption() const {
    // Integrated is in the option list whatever the mode, so this default stays valid for a
    // subclass that changes the mode.
    return AuthenticationEnums::OptionIntegrated;
}

bool SQLServerConnectionConfig::ShowUncommittedDataCheckbox() const {
    return true;
}

bool SQLServerConnectionConfig::ShowSSLCheckbox() const {
    return true;
}

TString SQLServerConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                    const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(58);
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(false);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateSQLServerConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<SQLServerConnectionConfig>(std::move(dataSource));
}
