#pragma once
// The pieces of an ICU date pattern in PostgreSQL's TO_CHAR / TO_TIMESTAMP template form: the fields
// PostgreSQL can express, and literal text written so that PostgreSQL copies it unchanged.

#include "platform/zyncore/TString.h"

#include <map>

class PostgreSQLDateFormat {
public:
    // ICU field token (exact, case-sensitive) to template pattern: 53 entries, made once per process.
    static const std::map<TString, TString>& GetElements();

    // Appends the template pattern of the token. False, with nothing appended, when PostgreSQL has no
    // counterpart (quarters, time-zone offsets, every token not in the map).
    static bool AppendField(TString& out, const TString& token);

    // Appends literal text: the quotes open at the first letter-class code unit (or double quote)
    // and close at the end of the piece; a double quote inside is written \".
    static void AppendLiteral(TString& out, const TString& text);
};
