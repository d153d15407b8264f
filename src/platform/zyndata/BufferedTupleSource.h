#pragma once
// A tuple source over rows already in memory (a cached result, a list the protocol built), optionally
// followed by the rest of another source. Each instance keeps its own position, so several may replay
// the same shared rows.

#include "platform/zyndata/TupleSource.h"

#include <vector>

class BufferedTupleSource : public TupleSource {
public:
    BufferedTupleSource(MetadataRecordList columns, std::vector<TupleRef> rows, TupleSourceRef rest = {});

    std::size_t GetColumnCount() const override { return m_columns.size(); }
    const MetadataRecord& GetColumnMetadata(std::size_t column) const override;
    const std::vector<MetadataRecord>& GetColumns() const override { return m_columns; }
    bool HasMoreTuples() override;
    TupleRef NextTuple() override;
    void Shutdown() override;

private:
    MetadataRecordList m_columns;
    std::vector<TupleRef> m_rows;
    TupleSourceRef m_rest;
    std::size_t m_next = 0;
};
