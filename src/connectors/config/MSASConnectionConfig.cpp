/*
 * Describes how an Analysis Services cube is reached and picked. GetConnectionSpecificationOptions
 * turns the stored server and file name attributes into two options with one preselected, and
 * ApplyConnectionSpecification writes the user's choice back into those attributes. The two must
 * agree on the option identifiers and on which attribute marks a local cube. The catalog and cube
 * prompts are numbered as steps 1 and 2.
 */
#include "connectors/config/MSASConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/FileUtils.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"

namespace {

// "Step N: S".
TString Step(int number, StringId step) {
    // The number is filled in before the text, so Step(2, 7005) yields step 2 followed by string
    // 7005.
    return LookupTFmtStr(7001).arg(TString::number(number)).arg(LookupTStr(step)).ToString();
}

} // namespace

MSASConnectionConfig::MSASConnectionConfig(RefCntPtr<DataSource> dataSource)
    : HierarchicalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
}

MSASConnectionConfig::~MSASConnectionConfig() = default;

TString MSASConnectionConfig::GetConnectionClass() const {
    return TString(AnalysisServicesConstants::valueClassAttr);
}

TString MSASConnectionConfig::ConnectionTypeLabel() const {
    return LookupTStr(59);
}

int MSASConnectionConfig::GetAuthenticationMode() const {
    return AuthenticationEnums::ModeChoice;
}

std::vector<int> MSASConnectionConfig::GetAuthenticationOptions() const {
    return {AuthenticationEnums::OptionIntegrated, AuthenticationEnums::OptionUsernamePassword};
}

// Integrated authentication is preselected; it must remain in the list from
// GetAuthenticationOptions.
int MSASConnectionConfig::GetDefaultAuthenticationOption() const {
    return AuthenticationEnums::OptionIntegrated;
}

TString MSASConnectionConfig::CatalogPrompt() const {
    return Step(1, 7004);
}

TString MSASConnectionConfig::CatalogTerminology() const {
    return LookupTStr(7014);
}

TString MSASConnectionConfig::CubePrompt() const {
    return Step(2, 7005);
}

TString MSASConnectionConfig::ConnectionSpecificationPrompt() const {
    return LookupTStr(7027);
}

std::vector<MSASConnectionConfig::ConnectionSpecificationOption>
MSASConnectionConfig::GetConnectionSpecificationOptions() const {
    ConnectionSpecificationOption remote;
    remote.kind = 1;
    remote.label = LookupTStr(7021);
    remote.id = TString(kOptionRemoteServer);
    ConnectionSpecificationOption local;
    local.kind = 2;
    local.label = LookupTStr(7022);
    local.id = TString(kOptionLocalCube);
    const TString server = GetConnectionAttribute(TString(DataConnection::attrServer));
    // A stored file name settles it as a local cube. Without one, a server value that names an
    // existing file also counts as local, and an empty server is never looked up on disk.
    const bool localCube = !GetConnectionAttribute(TString(DataConnection::attrFilename)).isEmpty() ||
                           (!server.isEmpty() && FileExists(TPath(server)));
    // A reference, so the marks land on the option itself. This has to happen before the return,
    // which copies both options into the list.
    ConnectionSpecificationOption& selected = localCube ? local : remote;
    selected.selected = true;
    selected.value = server;
    return {remote, local};
}

void MSASConnectionConfig::ApplyConnectionSpecification(ConnectionAttributes& attrs, const TString& optionId,
                                                        const TString& value) {
    // Choosing a remote server blanks the file name; otherwise an earlier local cube would still
    // be preselected the next time the options are built. For a local cube the path goes into both
    // attributes, since the options read their value from the server attribute.
    attrs[TString(DataConnection::attrFilename)] = optionId == TString(kOptionLocalCube) ? value : TString();
    attrs[TString(DataConnection::attrServer)] = value;
}

RefCntPtr<BaseConnectionConfig> CreateMSASConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<MSASConnectionConfig>(std::move(dataSource));
}
