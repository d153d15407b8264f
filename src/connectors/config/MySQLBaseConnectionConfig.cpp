/*
 * Holds the behaviour shared by MySQL-compatible sources: a server connection with optional user
 * name and password, a port prompt, SSL settings and no joins across databases. Derived classes
 * add their class and label and fall back on ValueForProperty here.
 */
#include "connectors/config/MySQLBaseConnectionConfig.h"

#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

MySQLBaseConnectionConfig::MySQLBaseConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    // Done in the shared constructor, so it applies to each derived configuration as well.
    AddRemovableFailedConnectionAttribute(TString(DataConnection::attrDatabase));
}

MySQLBaseConnectionConfig::~MySQLBaseConnectionConfig() = default;

int MySQLBaseConnectionConfig::GetAuthenticationMode() const {
    return AuthenticationEnums::ModeUsernamePasswordOptional;
}

TString MySQLBaseConnectionConfig::GetDefaultPort() const {
    return TString(MySQLConstants::valueDefaultPort);
}

bool MySQLBaseConnectionConfig::ShowPortPrompt() const {
    return true;
}

bool MySQLBaseConnectionConfig::ShowSSLCheckbox() const {
    return true;
}

bool MySQLBaseConnectionConfig::ShowImportSSLCertLabel() const {
    return true;
}

// Belongs with the two SSL answers above: the checkbox and the import label are offered because
// SSL here needs a certificate.
bool MySQLBaseConnectionConfig::SSLRequiresCertificate() const {
    return true;
}

TString MySQLBaseConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                    const TString& property) const {
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(false);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}
