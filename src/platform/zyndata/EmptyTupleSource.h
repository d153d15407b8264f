#pragma once
// A tuple source with columns and no rows: the result of a query that is known to be empty.

#include "platform/zyndata/ProtocolTupleSource.h"

class EmptyTupleSource : public ProtocolTupleSource {
public:
    EmptyTupleSource() = default;
    explicit EmptyTupleSource(std::vector<MetadataRecord> columns)
        : ProtocolTupleSource(std::move(columns)) {}

    bool HasMoreTuples() override { return false; }
    TupleRef NextTuple() override { return nullptr; }
};
