/*
 * Describes connections to an Essbase server, built on the hierarchical base class rather than the
 * relational one. The user gives a server and a user name with password, then picks a catalog as
 * step 1 and a cube as step 2. The server travels through one attribute, which is read to fill the
 * connection option and written back when the option is applied.
 */
#include "connectors/config/EssbaseConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"

namespace {

// "Step N: S".
TString Step(int number, StringId step) {
    // The first argument fills the number and the second the catalogue text, so Step(2, 7003)
    // gives "Step 2: " followed by string 7003.
    return LookupTFmtStr(7001).arg(TString::number(number)).arg(LookupTStr(step)).ToString();
}

} // namespace

EssbaseConnectionConfig::EssbaseConnectionConfig(RefCntPtr<DataSource> dataSource)
    : HierarchicalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
}

EssbaseConnectionConfig::~EssbaseConnectionConfig() = default;

TString EssbaseConnectionConfig::GetConnectionClass() const {
    return TString(EssbaseConstants::valueClassAttr);
}

TString EssbaseConnectionConfig::ConnectionTypeLabel() const {
    return LookupTStr(62);
}

int EssbaseConnectionConfig::GetAuthenticationMode() const {
    return AuthenticationEnums::ModeUsernamePassword;
}

std::vector<int> EssbaseConnectionConfig::GetAuthenticationOptions() const {
    // The one option offered must also be the one GetDefaultAuthenticationOption returns, or the
    // default would not be in the list.
    return {AuthenticationEnums::OptionUsernamePassword};
}

int EssbaseConnectionConfig::GetDefaultAuthenticationOption() const {
    return AuthenticationEnums::OptionUsernamePassword;
}

TString EssbaseConnectionConfig::CatalogPrompt() const {
    return Step(1, 7002);
}

TString EssbaseConnectionConfig::CatalogTerminology() const {
    return LookupTStr(7013);
}

TString EssbaseConnectionConfig::CubePrompt() const {
    return Step(2, 7003);
}

TString EssbaseConnectionConfig::CubeTerminology() const {
    return LookupTStr(7014);
}

std::vector<EssbaseConnectionConfig::ConnectionSpecificationOption>
EssbaseConnectionConfig::GetConnectionSpecificationOptions() const {
    ConnectionSpecificationOption server;
    server.kind = 1;
    server.label = LookupTStr(7021);
    // Being the sole option, it is preselected, and its value shows the server already stored in
    // the attributes.
    server.selected = true;
    server.value = GetConnectionAttribute(TString(DataConnection::attrServer));
    return {server};
}

// The option id is ignored because there is a single option to apply. The value goes into the
// caller's attributes, not into the configuration's own.
void EssbaseConnectionConfig::ApplyConnectionSpecification(ConnectionAttributes& attrs, const TString&,
                                                           const TString& value) {
    attrs[TString(DataConnection::attrServer)] = value;
}

RefCntPtr<BaseConnectionConfig> CreateEssbaseConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<EssbaseConnectionConfig>(std::move(dataSource));
}
