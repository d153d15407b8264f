#pragma once
// The SQL of PostgreSQL 8.2: IS NOT DISTINCT FROM, E'...' literals for backslash escapes and
// multi-row VALUES inserts.

#include "connectors/common/ConnectorFileConstants.h"
#include "connectors/postgresql/PostgreSQLDialect.h"

class PostgreSQL82Dialect : public PostgreSQLDialect {
public:
    PostgreSQL82Dialect();

    static PostgreSQL82Dialect* Singleton();

    TString FormatIsDistinct(const char16_t* a, const char16_t* b, bool notDistinct) const override;
    // From 8.2 INSERT takes several rows of VALUES: the platform's bulk insert.
    Statements FormatBulkInsert(const char16_t* table, const MetadataRecordList& columns, const Rows& rows,
                                std::size_t maximum) const override;

private:
    static constexpr Traits kTraits{PostgreSQLConnectionConstants::sVersion82, true};
};
