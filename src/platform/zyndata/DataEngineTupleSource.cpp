/*
 * Serves a running statement's rows as tuples, always holding the result of one step in advance.
 * The constructor settles the column types and takes the first step; NextTuple copies the current
 * row and leaves the next step to HasMoreTuples. The statement is finalised as soon as the rows
 * run out, and m_hasRow and m_needStep then keep it from being stepped again.
 */
#include "platform/zyndata/DataEngineTupleSource.h"

#include "platform/zyndata/DataEngineDatabase.h"
#include "platform/zyndata/DataSourceException.h"

DataEngineTupleSource::DataEngineTupleSource(DataEngineStatement statement,
                                             std::vector<MetadataRecord> columns)
    : m_statement(std::move(statement)) {
    const int count = m_statement.GetColumnCount();
    // Checked before the first step, so a wrong column count runs nothing.
    if (!columns.empty() && columns.size() != static_cast<std::size_t>(count)) {
        DataSourceException e(TString::Format(u"The query returns %d columns where %d were expected", count,
                                              static_cast<int>(columns.size())),
                              DataSourceExceptionType::InvalidQuery);
        e.SetQueryString(m_statement.GetSQL());
        e.Throw();
    }
    // This must come before the types are chosen, because a storage class can be read only from a
    // current row.
    m_hasRow = m_statement.Step();
    if (columns.empty()) {
        for (int i = 0; i < count; ++i) {
            DataType type =
                DataEngineDatabase::DataTypeFromDeclaredType(m_statement.GetColumnDeclaredType(i));
            // An expression with no known declared type whose first value is 2.5 becomes real, and
            // later rows are read as real too. A NULL in the first row leaves the type unknown, so
            // it becomes text.
            if (type == DT_UNKNOWN)
                type = m_hasRow ? m_statement.GetColumnStorageType(i) : DT_STRING;
            if (type == DT_UNKNOWN)
                type = DT_STRING;
            columns.push_back(MakeColumn(m_statement.GetColumnName(i), type));
        }
    }
    for (const MetadataRecord& c : columns) {
        m_types.push_back(c.GetLocalType());
        m_collations.push_back(c.GetLocalType() == DT_STRING && !c.HasCollation() ? GetBinaryCollation()
                                                                                  : c.GetCollation());
    }
    SetColumns(std::move(columns));
    if (!m_hasRow)
        m_statement.Finalize();
}

bool DataEngineTupleSource::HasMoreTuples() {
    // The pending flag is cleared first, so repeated calls without NextTuple advance only once.
    if (m_needStep) {
        m_needStep = false;
        m_hasRow = m_statement.Step();
        if (!m_hasRow)
            m_statement.Finalize();
    }
    return m_hasRow;
}

TupleRef DataEngineTupleSource::NextTuple() {
    if (!HasMoreTuples())
        return nullptr;
    TupleRef tuple(new Tuple(m_types.size()));
    for (std::size_t i = 0; i < m_types.size(); ++i)
        m_statement.ReadColumnValue(static_cast<int>(i), m_types[i], m_collations[i], tuple->GetDataValue(i));
    m_needStep = true;
    return tuple;
}

void DataEngineTupleSource::Shutdown() {
    m_statement.Finalize();
    m_hasRow = false;
    m_needStep = false;
}

long DataEngineTupleSource::RemoteTypeOf(DataType type) {
    switch (type) {
    case DT_INTEGER:
        return 20;
    case DT_REAL:
        return 5;
    case DT_STRING:
        return 130;
    case DT_DATETIME:
        return 135;
    case DT_BOOLEAN:
        return 11;
    case DT_DATE:
        return 133;
    default:
        return 0;
    }
}

MetadataRecord DataEngineTupleSource::MakeColumn(const TString& name, DataType type) {
    MetadataRecord record(MetadataRecord::MC_COLUMN, name, RemoteTypeOf(type), type);
    if (type == DT_STRING)
        record.SetCollation(GetBinaryCollation());
    return record;
}
