#pragma once
// Writes data values: as SQL literals when used as an inspector (value.Accept(formatter), then
// GetResult), and as display text for logs through the static Format. The literal forms here are
// standard SQL; a dialect's formatter derives from this class and replaces the forms its database
// writes differently (most often booleans, dates and date-times), and QuoteStringLiteral when its
// string literals differ.

#include "platform/zyncore/DataValue.h"
#include "platform/zyncore/DataValueInspector.h"
#include "platform/zyncore/TString.h"

#include <cstdint>
#include <map>

class DataValueFormatter : public DataValueInspector {
public:
    // How Format writes a value for a person to read.
    struct FormatOptions {
        // Significant digits of reals; 0 = the shortest text that reads back.
        std::int32_t realDigits = 0;
        // Strings between double quotes, inner quotes doubled.
        bool quoteStrings = true;
        // Special values as "null" and "unrepresentable"; otherwise as the empty text.
        bool namedSpecials = true;
        // Booleans as "true"/"false"; otherwise "1"/"0".
        bool boolWords = true;
        // Date-times keep a fraction of a second when they have one.
        bool fractionalSeconds = true;
        // Dates and date-times between '#'.
        bool quoteDates = true;
        // The type's name and a colon before the value ("integer:5").
        bool showType = false;
    };

    // The name of each DataType ("integer", "real", "string", "datetime", "boolean", "date", "unknown").
    static const std::map<int, TString> sDataTypeEncodings;
    // The type's name, or "type <n>" for a number without one.
    static TString GetDataTypeName(DataType type);

    static TString Format(const DataValue& value, const FormatOptions& options);
    // With the default options.
    static TString Format(const DataValue& value);

    DataValueFormatter() = default;

    // The literals written so far (each Accept appends).
    const TString& GetResult() const noexcept { return m_result; }
    void ClearResult() noexcept { m_result.clear(); }

    // "NULL" for every special value.
    void InspectSpecial(DataValue::Special special, DataType type) override;
    // "1" or "0": the form every database takes.
    void InspectBool(bool value) override;
    void InspectInt(std::int64_t value) override;
    // 17 significant digits ("%.17G") when precision or scale is -1, else fixed with scale decimals.
    // NaN and infinities have no literal and are written as NULL.
    void InspectReal(double value, int precision, int scale) override;
    // DATE 'YYYY-MM-DD' (format 18).
    void InspectDate(const DateTime& date) override;
    // TIMESTAMP 'YYYY-MM-DD HH:MM:SS' (format 10), with the six-digit fraction (format 4) when there is one.
    void InspectDatetime(const DateTime& datetime) override;
    // QuoteStringLiteral of the text; the collation is the dialects' to use.
    void InspectString(const Collation& collation, const TString& text) override;

protected:
    // 'text' with every single quote doubled, so no text can end the literal early.
    virtual TString QuoteStringLiteral(const TString& text) const;
    void Write(const TString& text) { m_result += text; }

    TString m_result;
};
