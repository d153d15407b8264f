/*
 * Reads typed values from text. ParseGeneric settles strings first, then trims the text and parses
 * it according to the type, using its own strict reader for integers and DateTime::ParseDateTime
 * for dates. Failures in each branch end in ThrowUnreadable, which quotes the untrimmed text and
 * does not return, so code after such a check can rely on a parsed value.
 */
#include "platform/zyncore/DataValueParser.h"

#include "platform/zyncore/DataValueFormatter.h"
#include "platform/zyncore/VeltaraException.h"

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void ThrowUnreadable(DataType type, const TString& text) {
    // The text is the user's own input; it is shown so that the bad value can be found.
    VeltaraException(TString::Format(u"Cannot read \"%s\" as a value of type %s", text,
                                     DataValueFormatter::GetDataTypeName(type)))
        .Throw();
}

// Strips the outer quotes only when both are there; other text, including a single quote
// character, comes back unchanged. "a""b" in quotes becomes a"b, and an inner quote that is not
// doubled is kept as it is.
TString Unquote(const TString& text) {
    if (text.size() < 2 || text[0] != u'"' || text[text.size() - 1] != u'"')
        return text;
    TString out;
    out.reserve(text.size() - 2);
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        out += text[i];
        // The i + 2 bound keeps the closing quote from being taken as the second half of a doubled
        // one.
        if (text[i] == u'"' && i + 2 < text.size() && text[i + 1] == u'"')
            ++i;
    }
    return out;
}

bool ParseInteger(const TString& t, std::int64_t& out) {
    std::size_t i = 0;
    bool negative = false;
    // A sign alone, like empty text, leaves no digits and is refused below.
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        negative = t[i++] == u'-';
    if (i == t.size())
        return false;
    // Accumulate negatively so that the most negative value fits.
    std::int64_t v = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    for (; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9')
            return false;
        const int digit = t[i] - u'0';
        // Tests for overflow before it can happen. With v = -922337203685477580, digit 8 passes
        // and gives exactly the minimum, while digit 9 moves the limit to -922337203685477579 and
        // is refused.
        if (v < (kMin + digit) / 10)
            return false;
        v = v * 10 - digit;
    }
    // The minimum has no positive counterpart, so 9223372036854775808 without a minus is refused
    // instead of overflowing in the negation below.
    if (!negative && v == kMin)
        return false;
    out = negative ? v : -v;
    return true;
}

} // namespace

DataValue DataValueParser::ParseGeneric(DataType type, const Collation& collation, int precision, int scale,
                                        const TString& text) {
    // Strings are handled before trimming, so their blanks are kept; a blank outside the quotes
    // therefore also prevents unquoting.
    if (type == DT_STRING)
        return DataValue::MakeString(Unquote(text), collation);

    const TString t = text.trimmed();
    DataValue v;
    switch (type) {
    case DT_INTEGER: {
        std::int64_t i = 0;
        if (!ParseInteger(t, i))
            ThrowUnreadable(type, text);
        v.SetInt(i);
        return v;
    }
    case DT_REAL: {
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            ThrowUnreadable(type, text);
        if (precision >= 0 && scale >= 0)
            v.SetDecimal(d, precision, scale);
        else
            v.SetReal(d);
        return v;
    }
    case DT_BOOLEAN:
        if (t.EqualsIgnoreCase(u"true") || t.EqualsIgnoreCase(u"yes") || t == u"1")
            v.SetBool(true);
        else if (t.EqualsIgnoreCase(u"false") || t.EqualsIgnoreCase(u"no") || t == u"0")
            v.SetBool(false);
        else
            ThrowUnreadable(type, text);
        return v;
    case DT_DATE:
    case DT_DATETIME: {
        DateTime dt;
        // The longer pattern goes first and accepts a missing fraction. "2024-01-31" fails it at
        // the absent space and then matches the date pattern. A failed attempt leaves dt
        // untouched, so the second one starts from the same fresh value.
        const bool ok =
            DateTime::ParseDateTime(t, LookupDateTimeParsingFormatString(DTPF_DATETIME_MICROSECONDS), &dt) ||
            DateTime::ParseDateTime(t, LookupDateTimeParsingFormatString(DTPF_DATE), &dt);
        if (!ok)
            ThrowUnreadable(type, text);
        if (type == DT_DATE)
            v.SetDate(dt);
        else
            v.SetDatetime(dt);
        return v;
    }
    default:
        ThrowUnreadable(type, text);
    }
}
