#pragma once
// The receiving end of a tuple stream: an inserter into a table, a buffer for a peer. Rows arrive one
// at a time through InsertTuple; Commit ends the stream and makes the rows durable or visible.

#include "platform/zyndata/Tuple.h"
#include "platform/zyndata/TupleSource.h"
#include "platform/zynsys/RefCntObject.h"
#include "platform/zynsys/RefCntPtr.h"

#include <cstdint>

class TupleSink : public RefCntObject {
public:
    ~TupleSink() override = default;

    virtual void InsertTuple(const TupleRef& tuple) = 0;
    virtual void Commit() = 0;

    // Inserts every tuple of the source in order, then commits once; returns the number of tuples. A
    // null source commits an empty stream; a source that hands out null before it ends stops the
    // stream there. A failure passes to the caller without the commit.
    std::uint64_t Pull(const TupleSourceRef& source);
};

using TupleSinkRef = RefCntPtr<TupleSink>;
