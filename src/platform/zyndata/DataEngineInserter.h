#pragma once
// The data engine's bulk insert: one prepared INSERT, bound and stepped per row, in transactions of
// kRowsPerTransaction rows. Rows committed in earlier batches stay when a later one fails; the
// caller that made the table drops it. Commit ends the stream; a sink released without Commit rolls
// back the open batch.

#include "platform/zyncore/QualifiedName.h"
#include "platform/zyndata/DataEngineDatabase.h"
#include "platform/zyndata/DataEngineStatement.h"
#include "platform/zyndata/MetadataRecord.h"
#include "platform/zyndata/TupleSink.h"

#include <cstdint>
#include <vector>

class DataEngineInserter : public TupleSink {
public:
    static constexpr std::uint64_t kRowsPerTransaction = 10000;

    // Value i of each row goes to the column named by columns[i] (its remote name). Throws
    // DataSourceException when the table or a column does not exist.
    DataEngineInserter(DataEngineDatabaseRef db, const QualifiedName& table,
                       std::vector<MetadataRecord> columns);
    ~DataEngineInserter() override;

    // Throws DataSourceException for a row with fewer values than columns, or a failed insert (the
    // open batch is then rolled back).
    void InsertTuple(const TupleRef& tuple) override;
    void Commit() override;

    std::uint64_t GetRowCount() const noexcept { return m_rows; }
    // 0: one transaction for the whole stream.
    void SetRowsPerTransaction(std::uint64_t rows) noexcept { m_rowsPerTransaction = rows; }

    // The name a column record has in a data-engine table: its remote name, else its local leaf.
    static TString ColumnName(const MetadataRecord& column);

private:
    void Fail() noexcept;

    DataEngineDatabaseRef m_db;
    std::vector<DataType> m_types;
    DataEngineStatement m_insert;
    std::uint64_t m_rowsPerTransaction = kRowsPerTransaction;
    std::uint64_t m_rows = 0;
    std::uint64_t m_rowsInBatch = 0;
    // Whether this sink began the transaction that is open; a caller's own transaction is left alone.
    bool m_ownTransaction = false;
};
