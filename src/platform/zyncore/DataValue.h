#pragma once
// One typed value of a row, a parameter or a literal: an integer, real, string (with its collation),
// date-time, boolean or date, or a special value of one of those types (null, or a value that could
// not be represented). Getters convert between the types; DataValueOperators::ExplicitCast is the
// checked conversion.

#include "platform/zyncore/Collation.h"
#include "platform/zyncore/DataType.h"
#include "platform/zyncore/DateTime.h"
#include "platform/zyncore/TString.h"

#include <cstdint>

class DataValueInspector;

class DataValue {
public:
    // A value is present only when it is not special.
    enum Special : std::uint8_t {
        SV_NONE = 0,
        SV_NULL = 1,
        SV_UNREPRESENTABLE = 7,
    };

    // The null value of DT_UNKNOWN.
    DataValue() noexcept = default;
    DataValue(Special special, DataType type) noexcept : m_type(type), m_special(special) {}

    // special 0 gives the type's zero value; any other number is kept as the special kind.
    static DataValue MakeSpecial(int special, DataType type) noexcept;
    static DataValue MakeInt(std::int64_t value) noexcept;
    static DataValue MakeReal(double value) noexcept;
    static DataValue MakeDecimal(double value, int precision, int scale) noexcept;
    static DataValue MakeBool(bool value) noexcept;
    static DataValue MakeString(const TString& text, const Collation& collation = Collation::s_unknown);
    static DataValue MakeDate(const DateTime& date) noexcept;
    static DataValue MakeDatetime(const DateTime& datetime) noexcept;

    DataType GetType() const noexcept { return m_type; }
    Special GetSpecial() const noexcept { return static_cast<Special>(m_special); }
    bool IsSpecial() const noexcept { return m_special != SV_NONE; }
    bool IsNull() const noexcept { return m_special == SV_NULL; }

    void SetSpecial(int special, DataType type) noexcept;
    void SetInt(std::int64_t value) noexcept;
    void SetReal(double value) noexcept;
    // A real that came from a decimal column: precision and scale go to the literal formatters
    // (InspectReal); -1 means none.
    void SetDecimal(double value, int precision, int scale) noexcept;
    void SetBool(bool value) noexcept;
    void SetString(const Collation& collation, const TString& text);
    void SetString(const Collation& collation, TString&& text) noexcept;
    void SetString(const TString& text) { SetString(Collation::s_unknown, text); }
    // Keeps only the date.
    void SetDate(const DateTime& date) noexcept;
    void SetDatetime(const DateTime& datetime) noexcept;

    // The getters convert: a real truncates toward zero (saturating), a string is read as a number,
    // a boolean is 0 or 1. A special value gives 0, 0.0, false, "" or the epoch.
    std::int64_t GetInt() const noexcept;
    double GetReal() const noexcept;
    // Non-zero numbers; "true", "yes", "1" (any case) as text.
    bool GetBool() const noexcept;
    // The value as text: integers in decimal, reals in the shortest form that reads back (fixed with the
    // scale's decimals for a decimal), booleans "true"/"false", dates in format 18, date-times in
    // format 10 (format 4 with a fraction).
    TString GetString() const;
    // The text of a string value without copying; empty for other types.
    const TString& GetText() const noexcept { return m_text; }
    DateTime GetDate() const noexcept;
    DateTime GetDatetime() const noexcept;
    // The unknown collation for every type but string.
    const Collation& GetCollation() const noexcept { return m_collation; }
    int GetPrecision() const noexcept { return m_precision; }
    int GetScale() const noexcept { return m_scale; }

    // Calls the inspector's method for the value's kind (InspectSpecial for any special value).
    void Accept(DataValueInspector& inspector) const;

    // Same type, special kind and value; texts compare by code unit, the collation is not compared;
    // reals compare as doubles (NaN never equals).
    bool operator==(const DataValue& other) const noexcept;

private:
    void Reset(DataType type) noexcept;

    DataType m_type = DT_UNKNOWN;
    std::uint8_t m_special = SV_NULL;
    std::int16_t m_precision = -1;
    std::int16_t m_scale = -1;
    union {
        std::int64_t m_int = 0;
        double m_real;
        bool m_bool;
    };
    DateTime m_datetime;
    TString m_text;
    Collation m_collation;
};
