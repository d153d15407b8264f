#pragma once
// The SQL of ParAccel 3.5 up to 4.0: ParAccel's own DATEPART, DATEADD, DATEDIFF and DATE_TRUNC forms.

#include "connectors/postgresql/ParAccel30Dialect.h"

class ParAccel35Dialect : public ParAccel30Dialect {
public:
    ParAccel35Dialect();

    static ParAccel35Dialect* Singleton();

protected:
    // The 3.5 date-part formulas, in place of the base's where the keys meet.
    void DefineIndependentFunctions() override;
};
