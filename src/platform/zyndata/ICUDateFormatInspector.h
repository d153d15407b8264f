#pragma once
// Walks an ICU date-format pattern ("yyyy-MM-dd'T'HH:mm") piece by piece for a derived class that says
// what each field and each piece of literal text becomes; a callback that returns true stops the walk.

#include "platform/zyncore/TString.h"

#include <cstddef>

class ICUDateFormatInspector {
public:
    // Why a walk stopped.
    enum class Failure {
        // InspectField returned true.
        Field,
        // InspectLiteral returned true.
        Literal,
        // A quote opened with an apostrophe is not closed.
        UnclosedQuote,
    };

    virtual ~ICUDateFormatInspector();

    // A run of one ASCII letter is a field ("yyyy", "MMM"); everything else is literal. Text between
    // apostrophes is literal, and '' is one apostrophe inside or outside quotes. Adjacent literal text,
    // quoted or not, is one piece. Calls InspectLiteral and InspectField for the pieces in order and
    // InspectEOF after the last; a piece refused or an open quote calls InspectError instead and ends the
    // walk. True when every piece was accepted.
    virtual bool InspectPattern(const TString& pattern);
    // One field, exactly as written. True: it cannot be handled.
    virtual bool InspectField(const TString& field) = 0;
    // One piece of literal text without its quotes, never empty. True: it cannot be handled.
    virtual bool InspectLiteral(const TString& text) = 0;
    // The end of a pattern whose pieces were all accepted.
    virtual void InspectEOF();
    // The walk stopped at `position` (an index into the pattern): `piece` is the refused field or literal
    // text, or the text after the open quote.
    virtual void InspectError(Failure failure, const TString& piece, std::size_t position);
};
