/*
 * Writes null-aware comparisons for servers that lack the negated operator. Both forms are wrapped
 * in parentheses, so the result can stand inside a larger expression.
 */
#include "connectors/postgresql/PostgreSQL73Dialect.h"

#include "platform/zyndata/Singleton.h"

PostgreSQL73Dialect::PostgreSQL73Dialect() {
    ApplyTraits(kTraits);
}

PostgreSQL73Dialect* PostgreSQL73Dialect::Singleton() {
    return ::Singleton<PostgreSQL73Dialect>::Instance();
}

TString PostgreSQL73Dialect::FormatIsDistinct(const char16_t* a, const char16_t* b, bool notDistinct) const {
    return TString::Format(notDistinct ? u"(NOT (%s IS DISTINCT FROM %s))" : u"(%s IS DISTINCT FROM %s)", a,
                           b);
}
