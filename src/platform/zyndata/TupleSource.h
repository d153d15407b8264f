#pragma once
// A stream of rows with a fixed list of columns. Callers ask HasMoreTuples before each NextTuple;
// a source hands rows out one at a time and never needs the whole result in memory. Column questions
// answer from GetColumnMetadata; a column's key is its remote alias (the name in the result).

#include "platform/zyncore/Collation.h"
#include "platform/zyncore/DataType.h"
#include "platform/zyncore/TString.h"
#include "platform/zyndata/MetadataRecord.h"
#include "platform/zyndata/Tuple.h"
#include "platform/zynsys/RefCntObject.h"
#include "platform/zynsys/RefCntPtr.h"

#include <cstddef>
#include <vector>

class TupleSource : public RefCntObject {
public:
    ~TupleSource() override = default;

    // Stops the stream early and frees what it holds (a statement, a connection's result); afterwards
    // HasMoreTuples is false. The default does nothing.
    virtual void Shutdown() {}

    virtual std::size_t GetColumnCount() const = 0;
    virtual TString GetColumnKey(std::size_t column) const {
        return GetColumnMetadata(column).GetRemoteAlias();
    }
    virtual Collation GetColumnCollation(std::size_t column) const {
        return GetColumnMetadata(column).GetCollation();
    }
    virtual DataType GetColumnDataType(std::size_t column) const {
        return GetColumnMetadata(column).GetLocalType();
    }
    virtual long GetColumnRemoteType(std::size_t column) const {
        return GetColumnMetadata(column).GetRemoteType();
    }
    virtual bool HasColumnWidth(std::size_t column) const { return GetColumnMetadata(column).HasWidth(); }
    virtual long GetColumnWidth(std::size_t column) const { return GetColumnMetadata(column).GetWidth(); }
    // Throws the logic exception for a column past the end.
    virtual const MetadataRecord& GetColumnMetadata(std::size_t column) const = 0;

    virtual bool HasMoreTuples() = 0;
    // Only after HasMoreTuples answered true; past the end a source returns null.
    virtual TupleRef NextTuple() = 0;
    virtual const std::vector<MetadataRecord>& GetColumns() const = 0;
};

using TupleSourceRef = RefCntPtr<TupleSource>;
