/*
 * Adds the 4.0 function rows last, on top of those the 3.5 constructor has already entered.
 */
#include "connectors/postgresql/ParAccel40Dialect.h"

#include "connectors/common/ConnectorFileConstants.h"
#include "connectors/postgresql/ParAccelFunctionTable.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/Singleton.h"

ParAccel40Dialect::ParAccel40Dialect() {
    SetVersion(ParAccelConnectionConstants::sVersion4000);
    ParAccel40Dialect::DefineIndependentFunctions();
}

ParAccel40Dialect* ParAccel40Dialect::Singleton() {
    return ::Singleton<ParAccel40Dialect>::Instance();
}

// Adds only the 4.0 rows; the parent's version is not called because its constructor has run it.
void ParAccel40Dialect::DefineIndependentFunctions() {
    AddFunctionTableEntries(*this, GetParAccel40Functions());
}
