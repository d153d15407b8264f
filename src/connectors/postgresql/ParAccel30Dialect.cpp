/*
 * Gives servers from 3.0 their own version and replaces the one-INSERT-per-row bulk insert of the
 * parent dialect. The inherited FormatInsert calls FormatBulkInsert virtually, so ordinary inserts
 * also end up here.
 */
#include "connectors/postgresql/ParAccel30Dialect.h"

#include "connectors/common/ConnectorFileConstants.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/Singleton.h"

ParAccel30Dialect::ParAccel30Dialect() {
    SetVersion(ParAccelConnectionConstants::sVersion3000);
}

ParAccel30Dialect* ParAccel30Dialect::Singleton() {
    return ::Singleton<ParAccel30Dialect>::Instance();
}

SQLDialect::Statements ParAccel30Dialect::FormatBulkInsert(const char16_t* table,
                                                           const MetadataRecordList& columns,
                                                           const Rows& rows, std::size_t maximum) const {
    // Names SQLDialect explicitly to step past the ParAccelDialect override.
    return SQLDialect::FormatBulkInsert(table, columns, rows, maximum);
}
