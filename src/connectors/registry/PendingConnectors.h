#pragma once
// The connector classes whose connectors are not part of this build yet. Their kinds are registered
// like any other, with stand-ins (PendingHook) that fail clearly when used; a connector that lands
// removes its class here and adds its own kind.

#include "connectors/registry/ConnectorKind.h"

void RegisterPendingConnectors(ConnectorKindTable& kinds);
