/*
 * Turns one message into rows in a single forward pass. The header is read first and checked
 * against the expected columns, if there are any. It leaves a type and a collation per column, and
 * these drive the decoding of every row after it. All reads go through one bounds-checked cursor,
 * whose failures throw and so end the call from any depth. Rows gather in a local list and reach
 * the caller's vector only after the last byte has been decoded.
 */
#include "platform/zyndata/BinaryTupleReader.h"

#include "platform/zyncore/Collation.h"
#include "platform/zyncore/DataValueFormatter.h"
#include "platform/zyndata/DataSourceException.h"

#include <cstring>
#include <optional>

namespace {

constexpr std::int64_t kUsPerDay = DateTimeSpan::kMicrosecondsPerDay;

// A cursor over the message that refuses every read past its end.
class Cursor {
public:
    // Keeps a pointer into the message, not a copy, so the message must outlive the cursor.
    explicit Cursor(const Message& m) : m_data(m.data()), m_size(m.size()) {}

    bool AtEnd() const { return m_pos == m_size; }
    std::size_t Position() const { return m_pos; }

    template <typename T> T Get() {
        // Fields follow each other without padding, so a value may start at any offset; memcpy
        // avoids a misaligned read.
        Need(sizeof(T));
        T value;
        std::memcpy(&value, m_data + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return value;
    }

    const std::uint8_t* Take(std::size_t n) {
        Need(n);
        const std::uint8_t* p = m_data + m_pos;
        m_pos += n;
        return p;
    }

    // The length counts UTF-16 units in version 1 and bytes in version 2. With 5 bytes left, a
    // version 1 length of 2 passes (5 / 2 = 2) and 3 fails.
    TString GetString(int major) {
        const auto length = Get<std::uint32_t>();
        if (major == 1) {
            // Compare before multiplying: a huge length must not wrap around.
            if (length > (m_size - m_pos) / sizeof(char16_t))
                Fail(u"a string longer than the data");
            const std::uint8_t* p = Take(length * sizeof(char16_t));
            std::u16string s(length, u'\0');
            std::memcpy(s.data(), p, length * sizeof(char16_t));
            return TString(std::move(s));
        }
        const std::uint8_t* p = Take(length);
        return TString::fromUtf8(std::string_view(reinterpret_cast<const char*>(p), length));
    }

    // The reported byte is the cursor's place: the start of a read that did not fit, or just past
    // a field that was read and then rejected.
    [[noreturn]] void Fail(const TString& what) const {
        DataSourceException(
            TString::Format(u"Damaged binary tuple data: %s at byte %d", what, static_cast<long long>(m_pos)))
            .Throw();
    }

private:
    void Need(std::size_t n) const {
        // m_pos never exceeds m_size, so the subtraction cannot wrap, whereas m_pos + n could for
        // a huge n.
        if (n > m_size - m_pos)
            Fail(u"data ends early");
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

struct ColumnCode {
    DataType type;
    Collation collation;
};

// Must run before the byte is cast to DataType. DT_UNKNOWN is let through because a column of that
// type can still hold special values.
bool IsKnownType(std::uint8_t t) {
    return t <= DT_DATE || t == DT_UNKNOWN;
}

} // namespace

std::size_t BinaryTupleReader::ReadTuples(const Message& message, std::vector<TupleRef>& out) const {
    Cursor in(message);
    const std::uint8_t* magic = in.Take(4);
    if (std::memcmp(magic, "ZTUP", 4) != 0)
        in.Fail(u"no binary tuple header");
    const int major = in.Get<std::uint16_t>();
    if (major != 1 && major != 2)
        in.Fail(TString::Format(u"unsupported version %d", major));
    const auto flags = in.Get<std::uint16_t>();
    const auto count = in.Get<std::uint32_t>();
    if (!m_columns.empty() && count != m_columns.size())
        in.Fail(TString::Format(u"%u columns where %u were expected", count,
                                static_cast<unsigned>(m_columns.size())));

    std::vector<ColumnCode> columns;
    // Each column takes at least one byte of header: a count beyond the data is damage, not a size.
    if (count > message.size())
        in.Fail(u"a column count beyond the data");
    columns.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto code = in.Get<std::uint8_t>();
        if (!IsKnownType(code))
            in.Fail(TString::Format(u"unknown type %d of column %u", static_cast<int>(code), i + 1));
        const auto type = static_cast<DataType>(code);
        if (!m_columns.empty() && m_columns[i].GetLocalType() != type)
            in.Fail(TString::Format(u"column %u is %s where %s was expected", i + 1,
                                    DataValueFormatter::GetDataTypeName(type),
                                    DataValueFormatter::GetDataTypeName(m_columns[i].GetLocalType())));
        Collation collation = m_columns.empty() ? Collation() : m_columns[i].GetCollation();
        // The alias is not used, but it must be read to bring the cursor to the next field.
        if (flags & 1)
            in.GetString(major);
        if ((flags & 4) && type == DT_STRING) {
            // Read in a statement of its own: as two arguments of one call, the name and the code
            // could be read in either order.
            const TString name = in.GetString(major);
            collation = Collation(name, in.Get<std::uint16_t>());
        }
        columns.push_back({type, collation});
    }

    std::vector<TupleRef> rows;
    // One bit per column, rounded up to whole bytes: 8 columns take 1 byte, 9 take 2.
    const std::size_t bitmapSize = (columns.size() + 7) / 8;
    // A row without columns takes no bytes, so the loop below would never reach the end of the
    // message.
    if (columns.empty() && !in.AtEnd())
        in.Fail(u"rows without columns");
    // No row count is stored: rows follow until the data ends exactly on a row boundary, and a
    // partial row fails in the cursor.
    while (!in.AtEnd()) {
        const std::uint8_t* bitmap = in.Take(bitmapSize);
        TupleRef tuple(new Tuple(columns.size()));
        for (std::size_t i = 0; i < columns.size(); ++i) {
            DataValue& value = tuple->GetDataValue(i);
            const DataType type = columns[i].type;
            // Value 10 is bit 2 of byte 1. A special value has only its kind byte here, so reading
            // a normal value as well would shift everything after it.
            if (bitmap[i / 8] & (1u << (i % 8))) {
                value.SetSpecial(in.Get<std::uint8_t>(), type);
                continue;
            }
            switch (type) {
            case DT_INTEGER:
                value.SetInt(in.Get<std::int64_t>());
                break;
            case DT_REAL:
                value.SetReal(in.Get<double>());
                break;
            case DT_BOOLEAN:
                value.SetBool(in.Get<std::uint8_t>() != 0);
                break;
            case DT_DATE:
            case DT_DATETIME: {
                const std::int64_t ticks = type == DT_DATE ? std::int64_t{in.Get<std::int32_t>()} * kUsPerDay
                                                           : in.Get<std::int64_t>();
                // The epoch plus a span checks the range; a value outside it is kept as unrepresentable.
                try {
                    const DateTime dt = DateTime::s_OLEEpoch + DateTimeSpan::FromMicroseconds(ticks);
                    if (type == DT_DATE)
                        value.SetDate(dt);
                    else
                        value.SetDatetime(dt);
                } catch (const VeltaraException&) {
                    value.SetSpecial(DataValue::SV_UNREPRESENTABLE, type);
                }
                break;
            }
            case DT_STRING:
                value.SetString(columns[i].collation, in.GetString(major));
                break;
            // Reached by a DT_UNKNOWN column whose bit is clear: the size of such a value is
            // unknown, so the rest of the row cannot be found.
            default:
                in.Fail(TString::Format(u"a value in column %d of a type without values",
                                        static_cast<int>(i + 1)));
            }
        }
        rows.push_back(std::move(tuple));
    }
    // Moving empties the elements but not the list, so rows.size() is still the number of rows
    // read.
    out.insert(out.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    return rows.size();
}
