/*
 * Describes a Vectorwise source as a server connection with schemas whose database is named before
 * connecting. Sign-in is a choice between a virtual node, the default, and a user name with
 * password. No port method is overridden, so the base class decides about the port.
 */
#include "connectors/config/VectorWiseConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

VectorWiseConnectionConfig::VectorWiseConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasPreConnectDatabase(true);
    SetHasSchemas(true);
}

VectorWiseConnectionConfig::~VectorWiseConnectionConfig() = default;

TString VectorWiseConnectionConfig::GetConnectionClass() const {
    return TString(VectorWiseConstants::valueClassAttr);
}

int VectorWiseConnectionConfig::GetAuthenticationMode() const {
    return AuthenticationEnums::ModeChoice;
}

// The virtual node comes first here and is also what GetDefaultAuthenticationOption returns; a
// default missing from this list could not be matched to an option.
std::vector<int> VectorWiseConnectionConfig::GetAuthenticationOptions() const {
    return {AuthenticationEnums::OptionVirtualNode, AuthenticationEnums::OptionUsernamePassword};
}

int VectorWiseConnectionConfig::GetDefaultAuthenticationOption() const {
    return AuthenticationEnums::OptionVirtualNode;
}

// Replaces the base class's server prompt with a text of its own.
TString VectorWiseConnectionConfig::GetServerPrompt() const {
    return LookupTStr(7473);
}

bool VectorWiseConnectionConfig::ShowDBNamePrompt() const {
    return true;
}

TString VectorWiseConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                     const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(83);
    // Cross-database joins are refused here, whereas the Sybase and Vertica configurations allow
    // them.
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(false);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateVectorWiseConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<VectorWiseConnectionConfig>(std::move(dataSource));
}
