#pragma once
// Turns an ICU date pattern ("yyyy-MM-dd HH:mm:ss") into the format MySQL's DATE_FORMAT and STR_TO_DATE
// read ("%Y-%m-%d %H:%i:%s"): each pattern field through the date-token table, literal text with every
// "%" written twice. A pattern with a field MySQL cannot express (quarters, eras, zones, the hours k and
// K) does not convert.

#include "platform/zyncore/TString.h"

#include <optional>
#include <unordered_map>

class MySQLBaseDateFormatConverter {
public:
    // ICU field (exact, case-sensitive) to MySQL specifier: 49 entries, made once per process.
    static const std::unordered_map<TString, TString>& GetDateTokens();

    // The MySQL format of the whole pattern; nothing when a field cannot be converted or a quote is
    // left open.
    std::optional<TString> Convert(const TString& icuPattern);

    // The callbacks of the pattern walk; true means the piece cannot be converted.
    bool InspectField(const TString& field);
    bool InspectLiteral(const TString& text);

    const TString& GetOutput() const { return m_output; }

private:
    TString m_output;
};
