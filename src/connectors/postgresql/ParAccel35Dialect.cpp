/*
 * Layers the 3.5 date functions and version number over the completed 3.0 dialect.
 */
#include "connectors/postgresql/ParAccel35Dialect.h"

#include "connectors/common/ConnectorFileConstants.h"
#include "connectors/postgresql/ParAccelFunctionTable.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/Singleton.h"

ParAccel35Dialect::ParAccel35Dialect() {
    SetVersion(ParAccelConnectionConstants::sVersion3500);
    // Virtual calls made while a base is constructed cannot reach this override, so the
    // constructor calls it itself.
    ParAccel35Dialect::DefineIndependentFunctions();
}

ParAccel35Dialect* ParAccel35Dialect::Singleton() {
    return ::Singleton<ParAccel35Dialect>::Instance();
}

void ParAccel35Dialect::DefineIndependentFunctions() {
    AddFunctionTableEntries(*this, GetParAccel35Functions());
}
