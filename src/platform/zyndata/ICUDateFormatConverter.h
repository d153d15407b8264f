#pragma once
// Converts an ICU date-format pattern into a database's own date format: the walk of the inspector, with
// the converted text kept here. A dialect's converter overrides only InspectField and InspectLiteral,
// which append to m_output; BaseDialect::FormatICUDateFormat runs one.

#include "platform/zyndata/ICUDateFormatInspector.h"

#include <optional>

class ICUDateFormatConverter : public ICUDateFormatInspector {
public:
    ~ICUDateFormatConverter() override;

    // Starts afresh (empty output, no failure) and walks the pattern.
    bool InspectPattern(const TString& pattern) override;
    void InspectEOF() override;
    void InspectError(Failure failure, const TString& piece, std::size_t position) override;

    // The converted text; whole only when IsComplete.
    const TString& GetOutput() const { return m_output; }
    // The last pattern walked converted completely.
    bool IsComplete() const { return m_complete; }
    // Why the last pattern did not convert, as a phrase ("the field \"Q\" has no counterpart"); empty
    // when it did.
    const TString& GetFailure() const { return m_failure; }
    std::optional<Failure> GetFailureKind() const { return m_failureKind; }

protected:
    TString m_output;

private:
    bool m_complete = false;
    TString m_failure;
    std::optional<Failure> m_failureKind;
};
