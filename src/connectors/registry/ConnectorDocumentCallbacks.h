#pragma once
// The document side of every connector class, laid over the kinds the families and stand-ins added:
// the connection-configuration creators, the formatter hooks, the connection parsers of SAP HANA and
// SAP BW, and the validation of the classes that may have to impersonate the user (SAP HANA, Sybase
// ASE, SQL Server). Runs after every family, so it holds whatever a family's kind says.

#include "connectors/registry/ConnectorKind.h"

void RegisterConnectorDocumentCallbacks(ConnectorKindTable& kinds);
