#pragma once
// The SQL of ParAccel 3.0 up to 3.5: the base dialect with the platform's multi-row inserts.

#include "connectors/postgresql/ParAccelDialect.h"

class ParAccel30Dialect : public ParAccelDialect {
public:
    ParAccel30Dialect();

    static ParAccel30Dialect* Singleton();

    // From 3.0 INSERT takes several rows of VALUES.
    Statements FormatBulkInsert(const char16_t* table, const MetadataRecordList& columns, const Rows& rows,
                                std::size_t maximum) const override;
};
