/*
 * Configures a hierarchical source that is reached through a named connection, with user name and
 * password as the only way to sign in. The named connection travels through the server attribute:
 * GetConnectionSpecificationOptions reads it to show the current choice, and
 * ApplyConnectionSpecification writes the new choice back. The catalog and cube prompts serve the
 * later picking steps.
 */
#include "connectors/config/TeradataOLAPConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/CubeMetadataCategory.h"
#include "platform/zynmixins/TeradataOLAPConnectionHelpers.h"

TeradataOLAPConnectionConfig::TeradataOLAPConnectionConfig(RefCntPtr<DataSource> dataSource)
    : HierarchicalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
}

TeradataOLAPConnectionConfig::~TeradataOLAPConnectionConfig() = default;

TString TeradataOLAPConnectionConfig::GetConnectionClass() const {
    return TString(TBIOConstants::valueClassAttr);
}

TString TeradataOLAPConnectionConfig::ConnectionTypeLabel() const {
    return LookupTStr(106);
}

// Mode, option list and default all name user name and password, so there is nothing for the user
// to choose; adding an option means changing all three.
int TeradataOLAPConnectionConfig::GetAuthenticationMode() const {
    return AuthenticationEnums::ModeUsernamePassword;
}

std::vector<int> TeradataOLAPConnectionConfig::GetAuthenticationOptions() const {
    return {AuthenticationEnums::OptionUsernamePassword};
}

int TeradataOLAPConnectionConfig::GetDefaultAuthenticationOption() const {
    return AuthenticationEnums::OptionUsernamePassword;
}

TString TeradataOLAPConnectionConfig::CatalogPrompt() const {
    return LookupTStr(7010);
}

TString TeradataOLAPConnectionConfig::CubePrompt() const {
    return LookupTStr(7011);
}

std::vector<int> TeradataOLAPConnectionConfig::CubeMetadataCategories() const {
    return {CubeMetadataCategory::Dimensions, CubeMetadataCategory::Measures};
}

std::vector<TeradataOLAPConnectionConfig::ConnectionSpecificationOption>
TeradataOLAPConnectionConfig::GetConnectionSpecificationOptions() const {
    // The one option offered is preselected. Its value is whatever the server attribute holds now,
    // while the choices are enumerated anew on each call.
    ConnectionSpecificationOption connection;
    connection.kind = 0;
    connection.label = LookupTStr(7023);
    connection.selected = true;
    connection.value = GetConnectionAttribute(TString(DataConnection::attrServer));
    connection.choices = TeradataOLAPConnectionHelpers::EnumeratePossibleConnections();
    return {connection};
}

// The option id is left unnamed because only one option exists; a second one would need it to tell
// the values apart. Choosing "Sales" sets the server attribute to "Sales", replacing any earlier
// value.
void TeradataOLAPConnectionConfig::ApplyConnectionSpecification(ConnectionAttributes& attrs, const TString&,
                                                                const TString& value) {
    attrs[TString(DataConnection::attrServer)] = value;
}

RefCntPtr<BaseConnectionConfig> CreateTeradataOLAPConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<TeradataOLAPConnectionConfig>(std::move(dataSource));
}
