/*
 * Extends the 8.2 dialect with null placement and more functions. The parent's constructor runs
 * first, so the traits and table entries applied here come on top of its own.
 */
#include "connectors/postgresql/PostgreSQL83Dialect.h"

#include "platform/zyndata/Singleton.h"

PostgreSQL83Dialect::PostgreSQL83Dialect() {
    ApplyTraits(kTraits);
    // Regular-expression functions only from server 8.3 (regexp_matches).
    AddFunctionTableEntries(*this, GetPostgreSQL83Functions());
}

PostgreSQL83Dialect* PostgreSQL83Dialect::Singleton() {
    return ::Singleton<PostgreSQL83Dialect>::Instance();
}

TString PostgreSQL83Dialect::FormatOrderBy(const char16_t* orderBy, const char16_t* expression,
                                           SortDirection direction) const {
    // The null placement is a suffix, so the base must finish the sort term first.
    TString out = SQLDialect::FormatOrderBy(orderBy, expression, direction);
    switch (direction) {
    case SD_ASCENDING:
        out += u" NULLS FIRST";
        break;
    case SD_DESCENDING:
        out += u" NULLS LAST";
        break;
    }
    return out;
}
