/*
 * Gathers the answers that Hive-based connections have in common: a server connection with schemas
 * but no databases, Hadoop authentication, and a port prompt with a shared default. Derived
 * classes inherit these unless they override them.
 */
#include "connectors/config/HiveConnectionConfig.h"

#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"

HiveConnectionConfig::HiveConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasSchemas(true);
    SetHasDatabases(false);
}

HiveConnectionConfig::~HiveConnectionConfig() = default;

int HiveConnectionConfig::GetAuthenticationMode() const {
    return AuthenticationEnums::ModeHadoop;
}

TString HiveConnectionConfig::GetDefaultPort() const {
    return TString(HiveConstants::valueDefaultPort);
}

bool HiveConnectionConfig::ShowPortPrompt() const {
    return true;
}
