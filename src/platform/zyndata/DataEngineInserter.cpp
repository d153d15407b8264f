/*
 * Builds one INSERT for a table and runs it for each row, grouping rows into transactions.
 * InsertTuple begins a transaction when none is open, and Commit closes both full batches and the
 * last one. The flag m_ownTransaction ties the methods together: while it is set, Fail and the
 * destructor have a transaction to roll back.
 */
#include "platform/zyndata/DataEngineInserter.h"

#include "platform/zyndata/DataSourceException.h"

DataEngineInserter::DataEngineInserter(DataEngineDatabaseRef db, const QualifiedName& table,
                                       std::vector<MetadataRecord> columns)
    : m_db(std::move(db)) {
    if (columns.empty())
        DataSourceException(u"An insert needs at least one column", DataSourceExceptionType::InvalidQuery)
            .Throw();
    TString sql = u"INSERT INTO " + DataEngineDatabase::QuoteTableName(table) + u" (";
    TString values;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? u", " : u"") + DataEngineDatabase::QuoteIdentifier(ColumnName(columns[i]));
        // The placeholders follow the column order, so three columns give VALUES (?, ?, ?).
        values += i ? u", ?" : u"?";
        m_types.push_back(columns[i].GetLocalType());
    }
    sql += u") VALUES (" + values + u")";
    m_insert = m_db->Prepare(sql);
}

DataEngineInserter::~DataEngineInserter() {
    if (m_ownTransaction)
        m_db->RollbackTransaction();
}

TString DataEngineInserter::ColumnName(const MetadataRecord& column) {
    return column.GetRemoteName().empty() ? column.GetLocalName().GetLeafValue() : column.GetRemoteName();
}

void DataEngineInserter::Fail() noexcept {
    // The statement is reset before the rollback, so the insert is no longer active when it runs.
    m_insert.Reset();
    if (m_ownTransaction) {
        m_db->RollbackTransaction();
        m_ownTransaction = false;
    }
}

void DataEngineInserter::InsertTuple(const TupleRef& tuple) {
    if (!tuple || tuple->GetCount() < m_types.size()) {
        Fail();
        DataSourceException(TString::Format(u"A row of %d values cannot fill %d columns",
                                            tuple ? static_cast<int>(tuple->GetCount()) : 0,
                                            static_cast<int>(m_types.size())),
                            DataSourceExceptionType::TruncationOrBinding)
            .Throw();
    }
    if (!m_ownTransaction && !m_db->InTransaction()) {
        m_db->BeginTransaction();
        // Set only after BeginTransaction has returned, so a failed begin leaves nothing to roll
        // back.
        m_ownTransaction = true;
        m_rowsInBatch = 0;
    }
    try {
        for (std::size_t i = 0; i < m_types.size(); ++i)
            m_insert.Bind(static_cast<int>(i), tuple->GetDataValue(i), m_types[i]);
        m_insert.Step();
        m_insert.Reset();
    } catch (...) {
        Fail();
        throw;
    }
    ++m_rows;
    // With the default of 10000, a stream of 25000 rows commits after rows 10000 and 20000; the
    // last 5000 wait for the caller's Commit.
    if (m_ownTransaction && m_rowsPerTransaction != 0 && ++m_rowsInBatch >= m_rowsPerTransaction)
        Commit();
}

void DataEngineInserter::Commit() {
    if (!m_ownTransaction)
        return;
    try {
        m_db->CommitTransaction();
    } catch (...) {
        Fail();
        throw;
    }
    m_ownTransaction = false;
}
