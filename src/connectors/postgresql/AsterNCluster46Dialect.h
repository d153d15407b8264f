#pragma once
// The SQL of Aster nCluster from 4.6: FACT tables distributed by hash over a suitable column (else
// DIMENSION tables), one multi-row INSERT per bulk insert, and the logarithms and internal substring
// functions of 4.6.

#include "connectors/postgresql/AsterNClusterDialect.h"

class AsterNCluster46Dialect : public AsterNClusterDialect {
public:
    AsterNCluster46Dialect();

    static AsterNCluster46Dialect* Singleton();
    // The base record without the codes 4.6 does not support.
    static const GenericODBC::DialectProperties& DialectPropertiesSingleton();

    Statements FormatInsert(const char16_t* table, const MetadataRecordList& columns,
                            const Rows& rows) const override;
    Statements FormatCreateTable(const QualifiedName& table, bool temporary, bool global,
                                 const MetadataRecordList& columns) const override;
    // Every row in one statement, whatever its length.
    Statements FormatBulkInsert(const char16_t* table, const MetadataRecordList& columns, const Rows& rows,
                                std::size_t maximum) const override;

protected:
    void DefineIndependentFunctions() override;
};
