#include "connectors/registry/AllConnectors.h"

#include "connectors/registry/PendingConnectors.h"

ConnectorKindTable AllConnectorKinds() {
    ConnectorKindTable kinds;
    // First the stand-ins; a family registered after them replaces its classes.
    RegisterPendingConnectors(kinds);
    return kinds;
}
