/*
 * Describes an SAP BW connection as a short guided sequence: one connection choice, then a catalog
 * as step 1 and a cube as step 2. The chosen connection lives in the server attribute alone, which
 * GetConnectionSpecificationOptions reads and ApplyConnectionSpecification writes. Authentication
 * offers a single option, user name and password.
 */
#include "connectors/config/SapBWConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/CubeMetadataCategory.h"
#include "platform/zynmixins/SapBWConnectionHelpers.h"

namespace {

// "Step N: S".
TString Step(int number, StringId step) {
    // The number is supplied before the looked-up text, so the message has to take its arguments
    // in that order.
    return LookupTFmtStr(7001).arg(TString::number(number)).arg(LookupTStr(step)).ToString();
}

} // namespace

SapBWConnectionConfig::SapBWConnectionConfig(RefCntPtr<DataSource> dataSource)
    : HierarchicalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
}

SapBWConnectionConfig::~SapBWConnectionConfig() = default;

TString SapBWConnectionConfig::GetConnectionClass() const {
    return TString(SapBWConstants::valueClassAttr);
}

TString SapBWConnectionConfig::ConnectionTypeLabel() const {
    return LookupTStr(105);
}

int SapBWConnectionConfig::GetAuthenticationMode() const {
    return AuthenticationEnums::ModeSapLogon;
}

std::vector<int> SapBWConnectionConfig::GetAuthenticationOptions() const {
    return {AuthenticationEnums::OptionUsernamePassword};
}

int SapBWConnectionConfig::GetDefaultAuthenticationOption() const {
    return AuthenticationEnums::OptionUsernamePassword;
}

TString SapBWConnectionConfig::CatalogPrompt() const {
    // The step numbers are written by hand here and in CubePrompt, which passes 2, so a step added
    // or moved means changing both.
    return Step(1, 7008);
}

TString SapBWConnectionConfig::CatalogTerminology() const {
    return LookupTStr(7015);
}

TString SapBWConnectionConfig::CubePrompt() const {
    return Step(2, 7009);
}

TString SapBWConnectionConfig::CubeTerminology() const {
    return LookupTStr(7016);
}

std::vector<int> SapBWConnectionConfig::CubeMetadataCategories() const {
    return {CubeMetadataCategory::Dimensions, CubeMetadataCategory::Measures};
}

std::vector<SapBWConnectionConfig::ConnectionSpecificationOption>
SapBWConnectionConfig::GetConnectionSpecificationOptions() const {
    ConnectionSpecificationOption connection;
    // There is just one option, so it is always the selected one. Its identifier is not set, which
    // is fine because ApplyConnectionSpecification ignores the identifier it is given.
    connection.kind = 0;
    connection.label = LookupTStr(7023);
    connection.selected = true;
    connection.value = GetConnectionAttribute(TString(DataConnection::attrServer));
    std::map<TString, ConnectionAttributes> defined;
    // The helper takes two outputs, but only the choices are used here; the map of attributes is
    // discarded on return.
    SapBWConnectionHelpers::GetDefinedConnections(connection.choices, defined);
    return {connection};
}

void SapBWConnectionConfig::ApplyConnectionSpecification(ConnectionAttributes& attrs, const TString&,
                                                         const TString& value) {
    // Just this attribute is replaced; the others in the map keep their values.
    attrs[TString(DataConnection::attrServer)] = value;
}

RefCntPtr<BaseConnectionConfig> CreateSapBWConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<SapBWConnectionConfig>(std::move(dataSource));
}
