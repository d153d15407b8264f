#pragma once
// The SQL of PostgreSQL 8.3 up to 8.4: explicit null ordering and the regular-expression functions.

#include "connectors/common/ConnectorFileConstants.h"
#include "connectors/postgresql/PostgreSQL82Dialect.h"

class PostgreSQL83Dialect : public PostgreSQL82Dialect {
public:
    PostgreSQL83Dialect();

    static PostgreSQL83Dialect* Singleton();

    // NULLS FIRST / LAST from 8.3: nulls sort before every value ascending and after every value
    // descending, whatever the server's default.
    TString FormatOrderBy(const char16_t* orderBy, const char16_t* expression,
                          SortDirection direction) const override;

private:
    static constexpr Traits kTraits{PostgreSQLConnectionConstants::sVersion83, true};
};
