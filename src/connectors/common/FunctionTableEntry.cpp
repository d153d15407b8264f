/*
 * Replays a connector's constant function table into a dialect, one registration call per entry;
 * the entry's kind decides which of its fields are read.
 */
#include "connectors/common/FunctionTableEntry.h"

#include "platform/zyncore/FeatureFlags.h"
#include "platform/zyndata/BaseDialect.h"
#include "platform/zyndata/DialectFunction.h"
#include "platform/zyndata/NativeSplitFunction.h"

void AddFunctionTableEntries(BaseDialect& dialect, FunctionTableEntries entries) {
    for (const FunctionTableEntry& e : entries) {
        switch (e.kind) {
        case FunctionTableEntry::Function:
            dialect.AddFunction(MakeRefCnt<DialectFunction>(e.row), e.replace);
            break;
        // The two formula kinds pass no replace flag, so setting it on such an entry has no
        // effect.
        case FunctionTableEntry::DatepartFormula:
            dialect.AddDatepartFormula(e.dateFunction, e.datePart, TString(e.formula));
            break;
        case FunctionTableEntry::CustomSOWFormula:
            dialect.AddDatepartFormulaForCustomSOW(e.dateFunction, e.datePart, TString(e.formula));
            break;
        case FunctionTableEntry::SplitFunction:
            // With the flag off the entry is passed over and nothing is registered for it; the
            // flag is read again for each split entry.
            if (FeatureFlags::Get().IsOn(kSplitFunctionFeatureFlag))
                dialect.AddFunction(
                    MakeRefCnt<NativeSplitFunction>(dialect, TString(e.formula), TString(e.rightFormula)),
                    e.replace);
            break;
        }
    }
}
