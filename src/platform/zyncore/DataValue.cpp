/*
 * Holds one value of a local type, or a special marker in place of a value, and converts it on
 * request. The setters first call Reset and then fill the field that belongs to the new type, and
 * the Make functions are thin wrappers over them. The getters switch on the type and never fail: a
 * special value or a pairing without a conversion gives zero, false, empty text or the OLE epoch.
 * Accept is the way to read a value without conversion, as it hands the stored field to the
 * inspector method for its type.
 */
#include "platform/zyncore/DataValue.h"

#include "platform/zyncore/DataValueInspector.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Drops the fraction toward zero and clamps to the 64-bit range: -2.9 gives -2 and 1e19 gives the
// maximum. The checks must come before the cast, which is undefined for NaN and for values out of
// range.
std::int64_t SaturatingTruncate(double v) noexcept {
    if (std::isnan(v))
        return 0;
    // 2^63 is exactly representable; anything at or above it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (v >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    // Strictly less, unlike the upper check, because -2^63 itself is a valid 64-bit integer.
    if (v < -kLimit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

TString ShortestReal(double v) {
    char buf[64];
    // Without a format, to_chars writes the shortest text that reads back as the same double, so
    // 0.1 gives "0.1". It adds no terminator; the length comes from the returned end pointer.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return TString::fromAscii(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

// True for true, yes, t or y in any case, and for a number other than zero: " 2 " is true, "0.0"
// and blank text are false.
bool TextIsTrue(const TString& text) {
    const TString t = text.trimmed();
    return t.EqualsIgnoreCase(u"true") || t.EqualsIgnoreCase(u"yes") || t.EqualsIgnoreCase(u"t") ||
           t.EqualsIgnoreCase(u"y") || (!t.empty() && t.toDouble() != 0.0);
}

DateTime TextToDatetime(const TString& text) {
    DateTime dt;
    const TString t = text.trimmed();
    // The full date and time is tried first, then the date alone. If neither fits, the epoch is
    // returned, which a caller cannot tell from text that really names that moment.
    if (DateTime::ParseDateTime(t, LookupDateTimeParsingFormatString(DTPF_DATETIME_MICROSECONDS), &dt) ||
        DateTime::ParseDateTime(t, LookupDateTimeParsingFormatString(DTPF_DATE), &dt))
        return dt;
    return DateTime::s_OLEEpoch;
}

} // namespace

DataValue DataValue::MakeSpecial(int special, DataType type) noexcept {
    DataValue v;
    v.SetSpecial(special, type);
    return v;
}

DataValue DataValue::MakeInt(std::int64_t value) noexcept {
    DataValue v;
    v.SetInt(value);
    return v;
}

DataValue DataValue::MakeReal(double value) noexcept {
    DataValue v;
    v.SetReal(value);
    return v;
}

DataValue DataValue::MakeDecimal(double value, int precision, int scale) noexcept {
    DataValue v;
    v.SetDecimal(value, precision, scale);
    return v;
}

DataValue DataValue::MakeBool(bool value) noexcept {
    DataValue v;
    v.SetBool(value);
    return v;
}

DataValue DataValue::MakeString(const TString& text, const Collation& collation) {
    DataValue v;
    v.SetString(collation, text);
    return v;
}

DataValue DataValue::MakeDate(const DateTime& date) noexcept {
    DataValue v;
    v.SetDate(date);
    return v;
}

DataValue DataValue::MakeDatetime(const DateTime& datetime) noexcept {
    DataValue v;
    v.SetDatetime(datetime);
    return v;
}

// Clears everything a former value may have left. Without it, a SetReal after a SetDecimal would
// still be printed with the old scale, and a number could keep a former text alive.
void DataValue::Reset(DataType type) noexcept {
    m_type = type;
    m_special = SV_NONE;
    // -1 means that no precision or scale was given.
    m_precision = -1;
    m_scale = -1;
    m_int = 0;
    m_datetime = DateTime::s_OLEEpoch;
    m_text.clear();
    m_collation = Collation::s_unknown;
}

// Keeps the type, so a special value still knows which kind of column it came from. The marker is
// stored in 8 bits and must lie between 0 and 255.
void DataValue::SetSpecial(int special, DataType type) noexcept {
    Reset(type);
    m_special = static_cast<std::uint8_t>(special);
}

void DataValue::SetInt(std::int64_t value) noexcept {
    Reset(DT_INTEGER);
    m_int = value;
}

void DataValue::SetReal(double value) noexcept {
    Reset(DT_REAL);
    m_real = value;
}

void DataValue::SetDecimal(double value, int precision, int scale) noexcept {
    Reset(DT_REAL);
    m_real = value;
    // Negative input becomes the "not given" mark, and large input is capped at the 16-bit maximum
    // so that the cast cannot wrap into a negative number. The value itself is not rounded; the
    // scale takes effect only in GetString.
    m_precision = static_cast<std::int16_t>(precision < 0 ? -1 : std::min(precision, 32767));
    m_scale = static_cast<std::int16_t>(scale < 0 ? -1 : std::min(scale, 32767));
}

void DataValue::SetBool(bool value) noexcept {
    Reset(DT_BOOLEAN);
    m_bool = value;
}

void DataValue::SetString(const Collation& collation, const TString& text) {
    Reset(DT_STRING);
    m_text = text;
    m_collation = collation;
}

// Takes over the caller's buffer; the caller should assign its string anew before relying on its
// content.
void DataValue::SetString(const Collation& collation, TString&& text) noexcept {
    Reset(DT_STRING);
    m_text = std::move(text);
    m_collation = collation;
}

void DataValue::SetDate(const DateTime& date) noexcept {
    Reset(DT_DATE);
    // Stores the date part rather than the argument, so equality between DT_DATE values rests on
    // the date part alone.
    m_datetime = date.GetDate();
}

void DataValue::SetDatetime(const DateTime& datetime) noexcept {
    Reset(DT_DATETIME);
    m_datetime = datetime;
}

std::int64_t DataValue::GetInt() const noexcept {
    if (IsSpecial())
        return 0;
    switch (m_type) {
    case DT_INTEGER:
        return m_int;
    case DT_REAL:
        return SaturatingTruncate(m_real);
    case DT_BOOLEAN:
        return m_bool ? 1 : 0;
    case DT_STRING: {
        bool ok = false;
        // Tried as an integer first, since a double would lose digits above 2^53:
        // "9007199254740993" stays exact. Other text goes through double and is truncated, so
        // "12.7" gives 12.
        const std::int64_t v = m_text.trimmed().toLongLong(&ok);
        return ok ? v : SaturatingTruncate(m_text.trimmed().toDouble());
    }
    default:
        return 0;
    }
}

double DataValue::GetReal() const noexcept {
    if (IsSpecial())
        return 0.0;
    switch (m_type) {
    case DT_INTEGER:
        // Integers beyond 2^53 in size may be rounded to the nearest double.
        return static_cast<double>(m_int);
    case DT_REAL:
        return m_real;
    case DT_BOOLEAN:
        return m_bool ? 1.0 : 0.0;
    case DT_STRING:
        return m_text.trimmed().toDouble();
    default:
        return 0.0;
    }
}

bool DataValue::GetBool() const noexcept {
    if (IsSpecial())
        return false;
    switch (m_type) {
    case DT_INTEGER:
        return m_int != 0;
    case DT_REAL:
        return m_real != 0.0;
    case DT_BOOLEAN:
        return m_bool;
    case DT_STRING:
        return TextIsTrue(m_text);
    default:
        return false;
    }
}

TString DataValue::GetString() const {
    // Specials read as empty text, just as an empty string does, so callers that must tell them
    // apart have to test IsSpecial first.
    if (IsSpecial())
        return {};
    switch (m_type) {
    case DT_STRING:
        return m_text;
    case DT_INTEGER:
        return TString::number(static_cast<long long>(m_int));
    case DT_REAL:
        // A given scale fixes the decimals: 2.5 with scale 2 prints "2.50". Infinity and NaN have
        // no decimals and take the shortest form, as do reals without a scale.
        if (m_scale >= 0 && std::isfinite(m_real))
            return TString::number(m_real, 'f', m_scale);
        return ShortestReal(m_real);
    case DT_BOOLEAN:
        return m_bool ? u"true" : u"false";
    case DT_DATE:
        return m_datetime.Format(LookupDateTimeParsingFormatString(DTPF_DATE));
    case DT_DATETIME:
        return m_datetime.Format();
    default:
        return {};
    }
}

DateTime DataValue::GetDate() const noexcept {
    // Goes through GetDatetime, so text is parsed here too and a special value gives the epoch's
    // date.
    return GetDatetime().GetDate();
}

DateTime DataValue::GetDatetime() const noexcept {
    if (IsSpecial())
        return DateTime::s_OLEEpoch;
    switch (m_type) {
    case DT_DATE:
    case DT_DATETIME:
        return m_datetime;
    case DT_STRING:
        return TextToDatetime(m_text);
    default:
        return DateTime::s_OLEEpoch;
    }
}

// Makes exactly one call on the inspector. Specials are tested first, because their value field
// holds only what Reset left there; the type is passed along so that the receiver can still write
// a typed null.
void DataValue::Accept(DataValueInspector& inspector) const {
    if (IsSpecial()) {
        inspector.InspectSpecial(GetSpecial(), m_type);
        return;
    }
    switch (m_type) {
    case DT_INTEGER:
        inspector.InspectInt(m_int);
        break;
    case DT_REAL:
        inspector.InspectReal(m_real, m_precision, m_scale);
        break;
    case DT_STRING:
        inspector.InspectString(m_collation, m_text);
        break;
    case DT_DATETIME:
        inspector.InspectDatetime(m_datetime);
        break;
    case DT_BOOLEAN:
        inspector.InspectBool(m_bool);
        break;
    case DT_DATE:
        inspector.InspectDate(m_datetime);
        break;
    default:
        // A present value of a type without values cannot be written: it reads as unrepresentable.
        inspector.InspectSpecial(SV_UNREPRESENTABLE, m_type);
        break;
    }
}

// Compares without conversion: integer 1 and real 1.0 are different. Collation, precision and
// scale are ignored, so the decimal 2.5 with scale 2 equals the plain real 2.5.
bool DataValue::operator==(const DataValue& other) const noexcept {
    if (m_type != other.m_type || m_special != other.m_special)
        return false;
    // Two specials with the same type and marker are equal, unlike NULLs in SQL.
    if (IsSpecial())
        return true;
    switch (m_type) {
    case DT_INTEGER:
        return m_int == other.m_int;
    case DT_REAL:
        return m_real == other.m_real;
    case DT_BOOLEAN:
        return m_bool == other.m_bool;
    case DT_STRING:
        return m_text == other.m_text;
    case DT_DATE:
    case DT_DATETIME:
        return m_datetime == other.m_datetime;
    default:
        return true;
    }
}
