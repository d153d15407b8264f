/*
 * Splits a date pattern into fields and literal text in a single left-to-right pass and hands each
 * piece to the derived class. Literal characters gather in a buffer that is flushed only before a
 * field or at the end, which is what joins quoted and unquoted neighbours into one piece. The
 * first refusal or open quote is reported through InspectError and ends the walk.
 */
#include "platform/zyndata/ICUDateFormatInspector.h"

namespace {

// ICU reserves the ASCII letters as pattern letters, used or not; every other character is literal.
bool IsPatternLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

ICUDateFormatInspector::~ICUDateFormatInspector() = default;

bool ICUDateFormatInspector::InspectPattern(const TString& pattern) {
    const std::u16string& p = pattern.str();
    TString literal;
    std::size_t literalStart = 0;
    const auto flushLiteral = [&]() {
        if (literal.empty())
            return true;
        if (InspectLiteral(literal)) {
            InspectError(Failure::Literal, literal, literalStart);
            return false;
        }
        literal.clear();
        return true;
    };
    const auto appendLiteral = [&](char16_t c, std::size_t at) {
        if (literal.empty())
            literalStart = at;
        literal += c;
    };

    std::size_t i = 0;
    while (i < p.size()) {
        const char16_t c = p[i];
        if (IsPatternLetter(c)) {
            std::size_t end = i;
            while (end < p.size() && p[end] == c)
                ++end;
            // Pending literal text goes out before the field, so the callbacks see the pattern's
            // order: "yyyy-MM" gives "yyyy", "-", "MM".
            if (!flushLiteral())
                return false;
            const TString field(p.substr(i, end - i));
            if (InspectField(field)) {
                InspectError(Failure::Field, field, i);
                return false;
            }
            i = end;
        } else if (c != u'\'') {
            appendLiteral(c, i);
            ++i;
        } else if (i + 1 < p.size() && p[i + 1] == u'\'') {
            appendLiteral(u'\'', i);
            i += 2;
        } else {
            // A quoted run: everything up to the next lone apostrophe, with '' standing for one.
            const std::size_t open = i;
            // Two apostrophes in a row do not close the run: 'h''m' yields the text h'm.
            std::size_t j = i + 1;
            bool closed = false;
            TString quoted;
            while (j < p.size()) {
                if (p[j] != u'\'') {
                    quoted += p[j++];
                } else if (j + 1 < p.size() && p[j + 1] == u'\'') {
                    quoted += u'\'';
                    j += 2;
                } else {
                    closed = true;
                    ++j;
                    break;
                }
            }
            if (!closed) {
                // Literal text gathered before the open quote has not been flushed, so
                // InspectLiteral never sees it: "-'T" reports the piece "T" at position 1 and
                // nothing for the "-".
                InspectError(Failure::UnclosedQuote, quoted, open);
                return false;
            }
            // Every quoted character carries the position of the opening apostrophe, so a literal
            // that begins with a quote is reported there.
            for (char16_t q : quoted.str())
                appendLiteral(q, open);
            i = j;
        }
    }
    // Literal text at the end of the pattern has no field after it to trigger the flush.
    if (!flushLiteral())
        return false;
    InspectEOF();
    return true;
}

void ICUDateFormatInspector::InspectEOF() {}

void ICUDateFormatInspector::InspectError(Failure, const TString&, std::size_t) {}
