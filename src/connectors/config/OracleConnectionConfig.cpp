/*
 * Describes an Oracle connection as a server connection with schemas but no databases, an optional
 * service name and a choice of authentication. Besides these constant answers,
 * EnumerateSchemasForUser lists the schemas and, if no usable one is set, preselects the one named
 * after the user.
 */
#include "connectors/config/OracleConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

OracleConnectionConfig::OracleConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasSchemas(true);
    SetHasDatabases(false);
}

OracleConnectionConfig::~OracleConnectionConfig() = default;

TString OracleConnectionConfig::GetConnectionClass() const {
    return TString(OracleConstants::valueClassAttr);
}

int OracleConnectionConfig::GetAuthenticationMode() const {
    return AuthenticationEnums::ModeChoice;
}

std::vector<int> OracleConnectionConfig::GetAuthenticationOptions() const {
    return {AuthenticationEnums::OptionOperatingSystem, AuthenticationEnums::OptionUsernamePassword};
}

// User name and password is the default even though the operating system option comes first in the
// list.
int OracleConnectionConfig::GetDefaultAuthenticationOption() const {
    return AuthenticationEnums::OptionUsernamePassword;
}

// The port prompt is shown but no default port is suggested for it.
TString OracleConnectionConfig::GetDefaultPort() const {
    return {};
}

bool OracleConnectionConfig::ShowPortPrompt() const {
    return true;
}

bool OracleConnectionConfig::ShowServicePrompt() const {
    return true;
}

bool OracleConnectionConfig::ServiceNameOptional() const {
    return true;
}

TString OracleConnectionConfig::ValueForProperty(const QualifiedName& table, const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(60);
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(true);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

int OracleConnectionConfig::EnumerateSchemasForUser(std::vector<TString>& schemas) {
    // A failure is returned at once, before the current schema is touched.
    if (const int code = EnumerateSchemas(schemas); code != kOK)
        return code;
    // A usable schema name that is already set is kept; the list is still filled for the caller.
    if (HasUsableSchemaName())
        return kOK;
    const TString user = GetConnectionAttribute(TString(DataConnection::attrUsername));
    for (const TString& schema : schemas) {
        // Case is ignored because Oracle stores unquoted names in upper case: user scott matches
        // schema SCOTT, and the schema's own spelling is stored. If nothing matches, the schema
        // name stays as it was and the result is still kOK.
        if (schema.CompareNoCase(user) == 0) {
            SetSchemaName(schema);
            break;
        }
    }
    return kOK;
}

RefCntPtr<BaseConnectionConfig> CreateOracleConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<OracleConnectionConfig>(std::move(dataSource));
}
