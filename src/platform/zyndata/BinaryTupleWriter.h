#pragma once
// Encodes rows in our binary tuple format, shared with the data server. A message is a header and
// then whole rows; every number is little-endian.
//   header: "ZTUP", uint16 major version (1 or 2), uint16 flags, uint32 column count, then per column
//           uint8 DataType, the column's remote alias when flag 1 is set, and for a string column its
//           collation name and uint16 code when flag 4 is set;
//   row:    a null bitmap of (count + 7) / 8 bytes (bit i of byte i / 8 set: value i is special), then
//           per column either the special kind (uint8) or the value: int64; double; uint8 boolean;
//           int32 days since 1899-12-30 for a date; int64 microseconds since then for a date-time;
//           a string as uint32 length and its code units (version 1: UTF-16, length in units;
//           version 2: UTF-8, length in bytes).

#include "platform/zyncore/VersionNumber.h"
#include "platform/zyndata/Message.h"
#include "platform/zyndata/MetadataRecord.h"
#include "platform/zyndata/Tuple.h"
#include "platform/zynsys/RefCntObject.h"

#include <cstdint>
#include <vector>

class BinaryTupleWriter : public RefCntObject {
public:
    // 1.0.0: strings in UTF-16. 2.0.0: strings in UTF-8.
    static const VersionNumber sVersion1;
    static const VersionNumber sVersion2;

    static constexpr std::uint16_t kFlagColumnNames = 1;
    static constexpr std::uint16_t kFlagCollations = 4;

    // Throws DataSourceException for a version whose major part is not 1 or 2.
    BinaryTupleWriter(const VersionNumber& version, std::vector<MetadataRecord> columns);

    void SetFlags(std::uint16_t flags) noexcept { m_flags = flags; }
    std::uint16_t GetFlags() const noexcept { return m_flags; }
    int GetMajorVersion() const noexcept { return m_major; }
    const std::vector<MetadataRecord>& GetColumns() const noexcept { return m_columns; }

    void WriteHeader(Message& out) const;
    // A value of another type than its column's is converted (DataValueOperators::ExplicitCast). Throws
    // DataSourceException when the tuple has fewer values than there are columns.
    void WriteTuple(Message& out, const Tuple& tuple) const;

private:
    int m_major;
    std::uint16_t m_flags = 0;
    std::vector<MetadataRecord> m_columns;
};
