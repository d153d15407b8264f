#pragma once
// Reads a value of a given type from text, as typed by a user, held in a setting or sent by a peer.

#include "platform/zyncore/Collation.h"
#include "platform/zyncore/DataType.h"
#include "platform/zyncore/DataValue.h"
#include "platform/zyncore/TString.h"

class DataValueParser {
public:
    // Throws VeltaraException when the text is no value of the type. Blanks around the text are
    // ignored for every type but string.
    // - integer: an optional sign and decimal digits that fit 64 bits;
    // - real: a decimal number ("1.5", "-2e3"); with precision and scale >= 0 the value is a decimal;
    // - string: the text, in the collation; a text enclosed in double quotes is unquoted, a doubled
    //   quote inside standing for one ("\"\"" is the empty string);
    // - boolean: true/false, yes/no, 1/0 in any case;
    // - date: format 18, or a date-time whose date is taken;
    // - datetime: format 10 with an optional fraction (a 'T' may separate date and time), or format 18
    //   for midnight;
    // - unknown: always throws.
    static DataValue ParseGeneric(DataType type, const Collation& collation, int precision, int scale,
                                  const TString& text);
};
