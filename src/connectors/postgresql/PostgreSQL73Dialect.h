#pragma once
// The SQL of PostgreSQL 7.3 up to 8.1: the base dialect with IS DISTINCT FROM.

#include "connectors/common/ConnectorFileConstants.h"
#include "connectors/postgresql/PostgreSQLDialect.h"

class PostgreSQL73Dialect : public PostgreSQLDialect {
public:
    PostgreSQL73Dialect();

    static PostgreSQL73Dialect* Singleton();

    // Before 8.2 there is no IS NOT DISTINCT FROM: the negation of IS DISTINCT FROM stands for it.
    TString FormatIsDistinct(const char16_t* a, const char16_t* b, bool notDistinct) const override;

private:
    static constexpr Traits kTraits{PostgreSQLConnectionConstants::sVersion73, false};
};
