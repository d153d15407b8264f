/*
 * Supplies the default answers for a cube connection: user name and password as the only sign-in,
 * prompts and terms looked up in the string catalogue, dimensions as the only metadata category,
 * and no connection-specification options. The methods keep no state of their own, so a connector
 * can override them one by one.
 */
#include "platform/zyndata/HierarchicalDSConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/CubeMetadataCategory.h"

HierarchicalDSConnectionConfig::HierarchicalDSConnectionConfig(RefCntPtr<DataSource> dataSource, int flags)
    : DSConnectionConfig(std::move(dataSource), flags) {}

HierarchicalDSConnectionConfig::~HierarchicalDSConnectionConfig() = default;

TString HierarchicalDSConnectionConfig::ConnectionTypeLabel() const {
    return GetConnectionClass();
}

int HierarchicalDSConnectionConfig::GetAuthenticationMode() const {
    return AuthenticationEnums::ModeUsernamePassword;
}

// The default option returned by GetDefaultAuthenticationOption is the single entry of this list;
// an override of one should keep the two in agreement.
std::vector<int> HierarchicalDSConnectionConfig::GetAuthenticationOptions() const {
    return {AuthenticationEnums::OptionUsernamePassword};
}

int HierarchicalDSConnectionConfig::GetDefaultAuthenticationOption() const {
    return AuthenticationEnums::OptionUsernamePassword;
}

TString HierarchicalDSConnectionConfig::CatalogPrompt() const {
    return LookupTStr(kStrCatalogPrompt);
}

TString HierarchicalDSConnectionConfig::CatalogTerminology() const {
    return LookupTStr(kStrCatalogTerm);
}

TString HierarchicalDSConnectionConfig::CubePrompt() const {
    return LookupTStr(kStrCubePrompt);
}

TString HierarchicalDSConnectionConfig::CubeTerminology() const {
    return LookupTStr(kStrCubeTerm);
}

TString HierarchicalDSConnectionConfig::ConnectionSpecificationPrompt() const {
    return LookupTStr(kStrConnectionSpecificationPrompt);
}

std::vector<int> HierarchicalDSConnectionConfig::CubeMetadataCategories() const {
    return {CubeMetadataCategory::Dimensions};
}

std::vector<HierarchicalDSConnectionConfig::ConnectionSpecificationOption>
HierarchicalDSConnectionConfig::GetConnectionSpecificationOptions() const {
    return {};
}

// The option id is ignored, so whichever option was chosen, its value ends up as the server
// attribute. A connector whose options mean different attributes has to override this.
void HierarchicalDSConnectionConfig::ApplyConnectionSpecification(ConnectionAttributes& attrs, const TString&,
                                                                  const TString& value) {
    attrs[TString(DataConnection::attrServer)] = value;
}
