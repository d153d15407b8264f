#pragma once
// Decodes messages written by BinaryTupleWriter (the format is described there). Every read is
// checked against the end of the message: damaged or truncated input gives a DataSourceException and
// no rows, never a read past the buffer.

#include "platform/zyndata/Message.h"
#include "platform/zyndata/MetadataRecord.h"
#include "platform/zyndata/Tuple.h"

#include <cstddef>
#include <vector>

class BinaryTupleReader {
public:
    // With columns, a message must have the same number of columns of the same types; string values
    // take the column's collation unless the message carries collations. Without columns any message
    // is read as it says.
    explicit BinaryTupleReader(std::vector<MetadataRecord> columns = {}) : m_columns(std::move(columns)) {}

    // Appends the message's rows to out and returns their number. On a failure out is unchanged.
    std::size_t ReadTuples(const Message& message, std::vector<TupleRef>& out) const;

private:
    std::vector<MetadataRecord> m_columns;
};
