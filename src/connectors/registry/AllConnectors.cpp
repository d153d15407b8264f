#include "connectors/registry/AllConnectors.h"

#include "connectors/registry/ConnectorDocumentCallbacks.h"
#include "connectors/registry/MySQLConnectors.h"
#include "connectors/registry/PendingConnectors.h"
#include "connectors/registry/PostgreSQLConnectors.h"

ConnectorKindTable AllConnectorKinds() {
    ConnectorKindTable kinds;
    // First the stand-ins; a family registered after them replaces its classes.
    RegisterPendingConnectors(kinds);
    RegisterPostgreSQLConnectors(kinds);
    RegisterMySQLConnectors(kinds);
    // Last: the document callbacks of every class, over whatever the families added.
    RegisterConnectorDocumentCallbacks(kinds);
    return kinds;
}
