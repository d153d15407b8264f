/*
 * Adapts the Hive configuration to Amazon EMR with its own connection class, default port and
 * connection-type label, and without a database name prompt.
 */
#include "connectors/config/AWSEMRConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

AWSEMRConnectionConfig::AWSEMRConnectionConfig(RefCntPtr<DataSource> dataSource)
    : HiveConnectionConfig(std::move(dataSource)) {}

AWSEMRConnectionConfig::~AWSEMRConnectionConfig() = default;

TString AWSEMRConnectionConfig::GetConnectionClass() const {
    return TString(AWSEMRConstants::valueClassAttr);
}

TString AWSEMRConnectionConfig::GetDefaultPort() const {
    return TString(AWSEMRConstants::valueDefaultPort);
}

bool AWSEMRConnectionConfig::ShowDBNamePrompt() const {
    return false;
}

// Answers the connection-type label itself, whatever the table, and passes every other property to
// the Hive base; a further special case has to return before that last call.
TString AWSEMRConnectionConfig::ValueForProperty(const QualifiedName& table, const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(6509);
    return HiveConnectionConfig::ValueForProperty(table, property);
}

// Hands the object out as its base type.
RefCntPtr<BaseConnectionConfig> CreateAWSEMRConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<AWSEMRConnectionConfig>(std::move(dataSource));
}
