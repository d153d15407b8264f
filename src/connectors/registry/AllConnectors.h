#pragma once
// The kinds of every connector class of this build, one Register<Family>Connectors call per family
// that has landed, over the stand-ins of those that have not.

#include "connectors/registry/ConnectorKind.h"

ConnectorKindTable AllConnectorKinds();
