/*
 * Gives registered classes a default dialog configuration, replacing any earlier one, and supplies
 * a dialect selector that returns null.
 */
#include "connectors/registry/ConnectorHooks.h"

#include "platform/zyndata/DataConnection.h"

void RegisterMySQLDialogConfig(const TString& classAttr) {
    if (DataConnection::DataConnectionRegistered(classAttr))
        DataConnection::sDataConnectionDialogConfigs[classAttr] = DataConnection::DialogConfig();
}

const BaseDialect* NoDialect(const VersionNumber&) {
    return nullptr;
}
