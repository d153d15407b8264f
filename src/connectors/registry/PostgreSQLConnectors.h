#pragma once
// The kinds of the PostgreSQL family's classes that this build holds: PostgreSQL and Greenplum.

#include "connectors/registry/ConnectorKind.h"

void RegisterPostgreSQLConnectors(ConnectorKindTable& kinds);
