#pragma once
// The SQL of ParAccel from 4.0: the 3.5 dialect with SYSDATE as NOW and CHAR of numbers.

#include "connectors/postgresql/ParAccel35Dialect.h"

class ParAccel40Dialect : public ParAccel35Dialect {
public:
    ParAccel40Dialect();

    static ParAccel40Dialect* Singleton();

protected:
    void DefineIndependentFunctions() override;
};
