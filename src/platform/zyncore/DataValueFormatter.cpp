/*
 * Turns data values into text in two separate ways. The static Format builds display text for one
 * value from its options and keeps nothing between calls. The Inspect methods, reached through
 * DataValue::Accept, append SQL literals to the result through Write, so a formatter used for a
 * second text needs ClearResult first. InspectString goes through the virtual QuoteStringLiteral,
 * so a subclass can change the quoting alone.
 */
#include "platform/zyncore/DataValueFormatter.h"

#include "platform/zyncore/QuotedText.h"

#include <charconv>
#include <cmath>

namespace {

// With digits at 0 the shortest text that reads back is written, so 0.1 stays "0.1"; with digits =
// 3, 1234.5 becomes "1.23e+03". to_chars ignores the locale, so the decimal point is a dot.
TString Real(double v, int digits) {
    char buf[64];
    const auto r = digits > 0 ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits)
                              : std::to_chars(buf, buf + sizeof buf, v);
    return TString::fromAscii(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

} // namespace

const std::map<int, TString> DataValueFormatter::sDataTypeEncodings = {
    {DT_INTEGER,  u"integer" },
    {DT_REAL,     u"real"    },
    {DT_STRING,   u"string"  },
    {DT_DATETIME, u"datetime"},
    {DT_BOOLEAN,  u"boolean" },
    {DT_DATE,     u"date"    },
    {DT_UNKNOWN,  u"unknown" },
};

TString DataValueFormatter::GetDataTypeName(DataType type) {
    const auto it = sDataTypeEncodings.find(type);
    return it != sDataTypeEncodings.end() ? it->second : TString::Format(u"type %d", static_cast<int>(type));
}

TString DataValueFormatter::Format(const DataValue& value, const FormatOptions& options) {
    TString out;
    if (options.showType)
        out = GetDataTypeName(value.GetType()) + u":";
    if (value.IsSpecial()) {
        // With namedSpecials off nothing is added, so the text is empty or just the type prefix.
        if (options.namedSpecials) {
            if (value.IsNull())
                out += u"null";
            else if (value.GetSpecial() == DataValue::SV_UNREPRESENTABLE)
                out += u"unrepresentable";
            else
                out += TString::Format(u"special %d", static_cast<int>(value.GetSpecial()));
        }
        return out;
    }
    switch (value.GetType()) {
    case DT_STRING:
        if (options.quoteStrings)
            out += u"\"" + value.GetText().replaced(u"\"", u"\"\"") + u"\"";
        else
            out += value.GetText();
        break;
    case DT_REAL:
        // A finite decimal keeps its scale's decimals through GetString, so realDigits has no
        // effect on it. NaN and infinities go to Real whatever their scale.
        if (value.GetScale() >= 0 && std::isfinite(value.GetReal()))
            out += value.GetString();
        else
            out += Real(value.GetReal(), options.realDigits);
        break;
    case DT_BOOLEAN:
        out += options.boolWords ? (value.GetBool() ? u"true" : u"false") : (value.GetBool() ? u"1" : u"0");
        break;
    case DT_DATE:
    case DT_DATETIME: {
        const DateTime dt = value.GetDatetime();
        TString text;
        if (value.GetType() == DT_DATE)
            text = dt.Format(LookupDateTimeParsingFormatString(DTPF_DATE));
        else if (options.fractionalSeconds)
            text = dt.Format();
        else
            text = dt.Format(LookupDateTimeParsingFormatString(DTPF_DATETIME));
        out += options.quoteDates ? u"#" + text + u"#" : text;
        break;
    }
    default:
        out += value.GetString();
        break;
    }
    return out;
}

TString DataValueFormatter::Format(const DataValue& value) {
    return Format(value, FormatOptions{});
}

void DataValueFormatter::InspectSpecial(DataValue::Special, DataType) {
    Write(u"NULL");
}

void DataValueFormatter::InspectBool(bool value) {
    Write(value ? u"1" : u"0");
}

void DataValueFormatter::InspectInt(std::int64_t value) {
    Write(TString::number(static_cast<long long>(value)));
}

void DataValueFormatter::InspectReal(double value, int precision, int scale) {
    // This test comes first because both printf forms below would write a word such as NAN or INF,
    // which is no SQL number.
    if (!std::isfinite(value)) {
        Write(u"NULL");
        return;
    }
    // Seventeen digits are enough to restore any double, at the price of 0.1 appearing as
    // 0.10000000000000001. For a decimal, precision only selects the fixed form: 1.5 with scale 2
    // gives 1.50.
    if (precision == -1 || scale == -1)
        Write(TString::Format(u"%.17G", value));
    else
        Write(TString::Format(u"%.*f", scale, value));
}

void DataValueFormatter::InspectDate(const DateTime& date) {
    Write(u"DATE '" + date.Format(LookupDateTimeParsingFormatString(DTPF_DATE)) + u"'");
}

void DataValueFormatter::InspectDatetime(const DateTime& datetime) {
    Write(u"TIMESTAMP '" + datetime.Format() + u"'");
}

void DataValueFormatter::InspectString(const Collation&, const TString& text) {
    Write(QuoteStringLiteral(text));
}

TString DataValueFormatter::QuoteStringLiteral(const TString& text) const {
    return EncloseInQuotes(text, u'\'');
}
