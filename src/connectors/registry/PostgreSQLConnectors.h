#pragma once
// The kinds of the PostgreSQL family's classes: PostgreSQL, Greenplum, Redshift, ParAccel and Aster nCluster.

#include "connectors/registry/ConnectorKind.h"

void RegisterPostgreSQLConnectors(ConnectorKindTable& kinds);
