/*
 * Drives a whole stream into the sink, holding one tuple at a time and counting a tuple only after
 * its insertion succeeded.
 */
#include "platform/zyndata/TupleSink.h"

std::uint64_t TupleSink::Pull(const TupleSourceRef& source) {
    std::uint64_t count = 0;
    if (source) {
        while (source->HasMoreTuples()) {
            TupleRef tuple = source->NextTuple();
            if (!tuple)
                break;
            InsertTuple(tuple);
            ++count;
        }
    }
    Commit();
    return count;
}
