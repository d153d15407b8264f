/*
 * Joins texts into a new string, leaving the arguments unchanged, and supplies a fixed bitness.
 */
#include "connectors/common/SharedConnectorFunctions.h"

TString ConcatTStringWide(const TString& text, const char16_t* wide) {
    TString result = text;
    if (wide)
        result += TString(wide);
    return result;
}

TString ConcatWideTString(const char16_t* wide, const TString& text) {
    TString result = wide ? TString(wide) : TString();
    result += text;
    return result;
}

DriverBitness ReturnOne(const ConnectionAttributes&) {
    // The cast goes by number, so renumbering DriverBitness would change the meaning.
    return static_cast<DriverBitness>(1);
}
