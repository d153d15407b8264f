/*
 * Copies the text once, doubling quotes on the way: it's becomes 'it''s', and empty text becomes
 * ''.
 */
#include "platform/zyncore/QuotedText.h"

TString EncloseInQuotes(const TString& text, char16_t quote) {
    TString out;
    out.reserve(text.size() + 2);
    out += quote;
    for (const char16_t c : text.str()) {
        out += c;
        if (c == quote)
            out += quote;
    }
    out += quote;
    return out;
}
