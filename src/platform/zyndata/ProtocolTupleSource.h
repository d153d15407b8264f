#pragma once
// Base of the tuple sources that protocols return: it holds the column descriptions and answers every
// column question from them; a subclass supplies HasMoreTuples and NextTuple.

#include "platform/zyndata/MetadataRecord.h"
#include "platform/zyndata/TupleSource.h"

#include <vector>

class ProtocolTupleSource : public TupleSource {
public:
    ProtocolTupleSource() = default;
    explicit ProtocolTupleSource(std::vector<MetadataRecord> columns) : m_columns(std::move(columns)) {}

    std::size_t GetColumnCount() const override { return m_columns.size(); }
    const MetadataRecord& GetColumnMetadata(std::size_t column) const override;
    const std::vector<MetadataRecord>& GetColumns() const override { return m_columns; }

protected:
    void SetColumns(std::vector<MetadataRecord> columns) { m_columns = std::move(columns); }
    std::vector<MetadataRecord>& GetMutableColumns() { return m_columns; }

private:
    std::vector<MetadataRecord> m_columns;
};
