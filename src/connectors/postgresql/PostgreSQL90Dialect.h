#pragma once
// The SQL of PostgreSQL from 9.0: the split function also counts tokens from the right.

#include "connectors/common/ConnectorFileConstants.h"
#include "connectors/postgresql/PostgreSQL83Dialect.h"

class PostgreSQL90Dialect : public PostgreSQL83Dialect {
public:
    PostgreSQL90Dialect();

    static PostgreSQL90Dialect* Singleton();

private:
    static constexpr Traits kTraits{PostgreSQLConnectionConstants::sVersion90, true};
};
