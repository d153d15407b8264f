/*
 * Adds result keeping to the inspector's walk: each run resets the state, the derived callbacks
 * append to the output, and the run ends in either InspectEOF or InspectError.
 */
#include "platform/zyndata/ICUDateFormatConverter.h"

ICUDateFormatConverter::~ICUDateFormatConverter() = default;

bool ICUDateFormatConverter::InspectPattern(const TString& pattern) {
    // The callbacks only append, so without this reset a reused converter would put the new text
    // after the old.
    m_output.clear();
    m_complete = false;
    m_failure.clear();
    m_failureKind.reset();
    return ICUDateFormatInspector::InspectPattern(pattern);
}

void ICUDateFormatConverter::InspectEOF() {
    m_complete = true;
}

// Text converted before the failure stays in m_output. Messages count positions from one, so index
// 0 reads as position 1.
void ICUDateFormatConverter::InspectError(Failure failure, const TString& piece, std::size_t position) {
    m_complete = false;
    m_failureKind = failure;
    switch (failure) {
    case Failure::Field:
        m_failure = TString::Format(u"the field \"%s\" at position %d has no counterpart", piece,
                                    static_cast<int>(position) + 1);
        break;
    case Failure::Literal:
        m_failure = TString::Format(u"the literal text \"%s\" at position %d cannot be written", piece,
                                    static_cast<int>(position) + 1);
        break;
    case Failure::UnclosedQuote:
        m_failure =
            TString::Format(u"the quote at position %d is not closed", static_cast<int>(position) + 1);
        break;
    }
}
