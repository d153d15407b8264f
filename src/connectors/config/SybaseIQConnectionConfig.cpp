/*
 * Describes a Sybase IQ source as a server connection with schemas whose database is named before
 * connecting. The user chooses between operating system and user name authentication, and is
 * prompted for a port and a database name. Properties not answered here fall through to the
 * relational base.
 */
#include "connectors/config/SybaseIQConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

SybaseIQConnectionConfig::SybaseIQConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasSchemas(true);
    // Goes with ShowDBNamePrompt: the database is settled before the connection is made, so the
    // prompt has to offer a field for it.
    SetHasPreConnectDatabase(true);
}

SybaseIQConnectionConfig::~SybaseIQConnectionConfig() = default;

TString SybaseIQConnectionConfig::GetConnectionClass() const {
    return TString(SybaseIQConstants::valueClassAttr);
}

// The choice mode goes with the two entries of GetAuthenticationOptions; a single option would
// call for a fixed mode instead.
int SybaseIQConnectionConfig::GetAuthenticationMode() const {
    return AuthenticationEnums::ModeChoice;
}

std::vector<int> SybaseIQConnectionConfig::GetAuthenticationOptions() const {
    return {AuthenticationEnums::OptionOperatingSystem, AuthenticationEnums::OptionUsernamePassword};
}

// Must stay one of the values GetAuthenticationOptions returns.
int SybaseIQConnectionConfig::GetDefaultAuthenticationOption() const {
    return AuthenticationEnums::OptionUsernamePassword;
}

TString SybaseIQConnectionConfig::GetDefaultPort() const {
    return TString(SybaseIQConstants::valueDefaultPort);
}

bool SybaseIQConnectionConfig::ShowPortPrompt() const {
    return true;
}

bool SybaseIQConnectionConfig::ShowDBNamePrompt() const {
    return true;
}

TString SybaseIQConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                   const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(77);
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(true);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateSybaseIQConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<SybaseIQConnectionConfig>(std::move(dataSource));
}
