#pragma once
// The kinds of the MySQL family's classes: MySQL, Aurora and Google Cloud SQL.

#include "connectors/registry/ConnectorKind.h"

void RegisterMySQLConnectors(ConnectorKindTable& kinds);
