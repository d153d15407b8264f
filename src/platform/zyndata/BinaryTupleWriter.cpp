/*
 * Appends a header and then rows to a message the caller owns. The header is written once, before
 * the first row, and the flags must be set before it because they decide which fields it carries.
 * The major version picks the string encoding in header and rows alike. Each row starts with a
 * zeroed bitmap whose bits are filled in as its values are written.
 */
#include "platform/zyndata/BinaryTupleWriter.h"

#include "platform/zyncore/DataValueOperators.h"
#include "platform/zyndata/DataSourceException.h"

#include <cstring>

const VersionNumber BinaryTupleWriter::sVersion1(1, 0, 0);
const VersionNumber BinaryTupleWriter::sVersion2(2, 0, 0);

namespace {

constexpr std::int64_t kUsPerDay = DateTimeSpan::kMicrosecondsPerDay;

template <typename T> void Put(Message& out, T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    // x86-64 and every target we build for are little-endian, the format's byte order.
    out.append(&value, sizeof value);
}

// The length prefix counts what follows in the version's own unit, so UTF-8 text is converted
// before its length is known. A single "é" gets length 1 in version 1 and length 2 in version 2.
void PutString(Message& out, int major, const TString& text) {
    if (major == 1) {
        Put(out, static_cast<std::uint32_t>(text.size()));
        out.append(text.data(), text.size() * sizeof(char16_t));
    } else {
        const std::string utf8 = text.toStdString();
        Put(out, static_cast<std::uint32_t>(utf8.size()));
        out.append(utf8.data(), utf8.size());
    }
}

// Rounds down to the day, also before the epoch, where division alone rounds towards zero. One
// microsecond before the epoch gives 0 - 1 = -1, while exactly one day before gives -1 - 0 = -1.
std::int32_t DayNumber(const DateTime& d) {
    const std::int64_t ticks = d.GetTicks();
    return static_cast<std::int32_t>(ticks / kUsPerDay - (ticks % kUsPerDay < 0 ? 1 : 0));
}

} // namespace

BinaryTupleWriter::BinaryTupleWriter(const VersionNumber& version, std::vector<MetadataRecord> columns)
    : m_major(static_cast<int>(version.GetMajor())), m_columns(std::move(columns)) {
    // Only the major part counts: 2.3.0 is accepted and written as 2.
    if (m_major != 1 && m_major != 2)
        DataSourceException(u"Unsupported binary tuple version " + version.GetAsString(),
                            DataSourceExceptionType::UnsupportedOperation)
            .Throw();
}

void BinaryTupleWriter::WriteHeader(Message& out) const {
    out.append("ZTUP", 4);
    Put(out, static_cast<std::uint16_t>(m_major));
    Put(out, m_flags);
    Put(out, static_cast<std::uint32_t>(m_columns.size()));
    for (const MetadataRecord& column : m_columns) {
        Put(out, static_cast<std::uint8_t>(column.GetLocalType()));
        if (m_flags & kFlagColumnNames)
            PutString(out, m_major, column.GetRemoteAlias());
        // The reader tests the same flag and type to decide whether these two fields are present,
        // so both conditions must change together.
        if ((m_flags & kFlagCollations) && column.GetLocalType() == DT_STRING) {
            PutString(out, m_major, column.GetCollation().GetName());
            Put(out, column.GetCollation().GetFlags());
        }
    }
}

void BinaryTupleWriter::WriteTuple(Message& out, const Tuple& tuple) const {
    const std::size_t n = m_columns.size();
    // Checked before anything is appended, so a short row leaves the message as it was. Values
    // beyond the last column are ignored.
    if (tuple.GetCount() < n)
        DataSourceException(TString::Format(u"A row of %d values cannot fill %d columns",
                                            static_cast<int>(tuple.GetCount()), static_cast<int>(n)))
            .Throw();

    // Kept as an offset, since a pointer could dangle once later appends grow the buffer.
    const std::size_t bitmapAt = out.size();
    for (std::size_t i = 0; i < (n + 7) / 8; ++i)
        out.append(std::uint8_t{0});

    for (std::size_t i = 0; i < n; ++i) {
        const DataType type = m_columns[i].GetLocalType();
        const DataValue& given = tuple.GetDataValue(i);
        DataValue cast;
        const DataValue* value = &given;
        // Special values skip the cast, as only their kind is written.
        if (!given.IsSpecial() && given.GetType() != type) {
            cast = DataValueOperators::ExplicitCast(given, type);
            value = &cast;
        }
        // Tested after the cast, whose result may itself be special. A DT_UNKNOWN column has no
        // value encoding, so a normal value there goes out as SV_UNREPRESENTABLE.
        const bool special = value->IsSpecial() || type == DT_UNKNOWN;
        if (special) {
            out.data()[bitmapAt + i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
            Put(out, static_cast<std::uint8_t>(value->IsSpecial() ? value->GetSpecial()
                                                                  : DataValue::SV_UNREPRESENTABLE));
            continue;
        }
        switch (type) {
        case DT_INTEGER:
            Put(out, static_cast<std::int64_t>(value->GetInt()));
            break;
        case DT_REAL:
            Put(out, value->GetReal());
            break;
        case DT_BOOLEAN:
            Put(out, static_cast<std::uint8_t>(value->GetBool() ? 1 : 0));
            break;
        case DT_DATE:
            Put(out, DayNumber(value->GetDatetime()));
            break;
        case DT_DATETIME:
            Put(out, static_cast<std::int64_t>(value->GetDatetime().GetTicks()));
            break;
        case DT_STRING:
            PutString(out, m_major, value->GetText());
            break;
        default:
            break;
        }
    }
}
