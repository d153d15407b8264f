/*
 * Supplies the null-aware comparison and bulk insert that later dialects inherit; both comparison
 * forms are native operators here.
 */
#include "connectors/postgresql/PostgreSQL82Dialect.h"

#include "platform/zyndata/Singleton.h"

PostgreSQL82Dialect::PostgreSQL82Dialect() {
    ApplyTraits(kTraits);
}

PostgreSQL82Dialect* PostgreSQL82Dialect::Singleton() {
    return ::Singleton<PostgreSQL82Dialect>::Instance();
}

TString PostgreSQL82Dialect::FormatIsDistinct(const char16_t* a, const char16_t* b, bool notDistinct) const {
    return TString::Format(notDistinct ? u"(%s IS NOT DISTINCT FROM %s)" : u"(%s IS DISTINCT FROM %s)", a, b);
}

SQLDialect::Statements PostgreSQL82Dialect::FormatBulkInsert(const char16_t* table,
                                                             const MetadataRecordList& columns,
                                                             const Rows& rows, std::size_t maximum) const {
    // The qualified call goes straight to SQLDialect, so a bulk insert defined by the direct base,
    // PostgreSQLDialect, is not used.
    return SQLDialect::FormatBulkInsert(table, columns, rows, maximum);
}
