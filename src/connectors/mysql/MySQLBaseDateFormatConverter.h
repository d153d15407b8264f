#pragma once
// Turns an ICU date pattern ("yyyy-MM-dd HH:mm:ss") into the format MySQL's DATE_FORMAT and STR_TO_DATE
// read ("%Y-%m-%d %H:%i:%s"): each pattern field through the date-token table, literal text with every
// "%" written twice. A pattern with a field MySQL cannot express (quarters, eras, zones, the hours k and
// K) does not convert.

#include "platform/zyncore/TString.h"
#include "platform/zyndata/ICUDateFormatConverter.h"

#include <unordered_map>

class MySQLBaseDateFormatConverter : public ICUDateFormatConverter {
public:
    // ICU field (exact, case-sensitive) to MySQL specifier: 49 entries, made once per process.
    static const std::unordered_map<TString, TString>& GetDateTokens();

    // True (the field cannot be converted) for a field the table lacks.
    bool InspectField(const TString& field) override;
    bool InspectLiteral(const TString& text) override;
};
