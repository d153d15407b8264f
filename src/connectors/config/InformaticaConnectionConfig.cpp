/*
 * Describes an Informatica connection as a server connection for which server, port, database name
 * and service are all prompted. The constructor fixes the structure, schemas without databases,
 * and the getters are constant answers that hold no state of their own. Authentication is by user
 * name and password alone, so the mode, the option list and the default option have to be changed
 * together.
 */
#include "connectors/config/InformaticaConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

InformaticaConnectionConfig::InformaticaConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasSchemas(true);
    SetHasDatabases(false);
}

InformaticaConnectionConfig::~InformaticaConnectionConfig() = default;

TString InformaticaConnectionConfig::GetConnectionClass() const {
    return TString(InformaticaConstants::valueClassAttr);
}

int InformaticaConnectionConfig::GetAuthenticationMode() const {
    return AuthenticationEnums::ModeUsernamePassword;
}

std::vector<int> InformaticaConnectionConfig::GetAuthenticationOptions() const {
    return {AuthenticationEnums::OptionUsernamePassword};
}

// Must be one of the values returned by GetAuthenticationOptions, which here holds a single entry.
int InformaticaConnectionConfig::GetDefaultAuthenticationOption() const {
    return AuthenticationEnums::OptionUsernamePassword;
}

// Replaces the wording of the prompt that ShowDBNamePrompt turns on; GetServicePrompt does the
// same for ShowServicePrompt.
TString InformaticaConnectionConfig::GetDBNamePrompt() const {
    return LookupTStr(6895);
}

TString InformaticaConnectionConfig::GetServicePrompt() const {
    return LookupTStr(6896);
}

TString InformaticaConnectionConfig::GetDefaultPort() const {
    return TString(InformaticaConstants::valueDefaultPort);
}

bool InformaticaConnectionConfig::ShowServerPrompt() const {
    return true;
}

bool InformaticaConnectionConfig::ShowPortPrompt() const {
    return true;
}

bool InformaticaConnectionConfig::ShowDBNamePrompt() const {
    return true;
}

// The database name prompt is shown without a browse button, so the name has to be typed in.
bool InformaticaConnectionConfig::ShowDBBrowseButton() const {
    return false;
}

bool InformaticaConnectionConfig::ShowServicePrompt() const {
    return true;
}

// Goes with ShowServicePrompt: the service is asked for and may not be left out.
bool InformaticaConnectionConfig::ServiceNameOptional() const {
    return false;
}

TString InformaticaConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                      const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(6892);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateInformaticaConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<InformaticaConnectionConfig>(std::move(dataSource));
}
