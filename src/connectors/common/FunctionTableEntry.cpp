#include "connectors/common/FunctionTableEntry.h"

#include "platform/zyndata/BaseDialect.h"
#include "platform/zyndata/DialectFunction.h"

void AddFunctionTableEntries(BaseDialect& dialect, FunctionTableEntries entries) {
    for (const FunctionTableEntry& e : entries) {
        switch (e.kind) {
        case FunctionTableEntry::Function:
            dialect.AddFunction(MakeRefCnt<DialectFunction>(e.row), e.replace);
            break;
        case FunctionTableEntry::DatepartFormula:
            dialect.AddDatepartFormula(e.dateFunction, e.datePart, TString(e.formula));
            break;
        case FunctionTableEntry::CustomSOWFormula:
            dialect.AddDatepartFormulaForCustomSOW(e.dateFunction, e.datePart, TString(e.formula));
            break;
        case FunctionTableEntry::SplitFunction:
            break;
        }
    }
}
