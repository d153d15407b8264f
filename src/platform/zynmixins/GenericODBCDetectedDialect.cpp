/*
 * Decides from a detected dialect's record how a name is written in SQL; MustQuote holds the fixed
 * rules the record cannot relax, and QuoteIdentifier adds the record's character set before it
 * quotes, passes or refuses the name.
 */
#include "platform/zynmixins/GenericODBCDetectedDialect.h"

#include "platform/zyndata/DataSourceException.h"

namespace {

bool MustQuote(const TString& name, const TString& quote) {
    if (name.empty() || (!quote.empty() && name.contains(quote)) || name.contains(u"--") || name.contains(u"/*"))
        return true;
    for (char16_t c : name.str())
        if (c == u'\'' || c == u';' || c == u'"' || c == u'`' || c == u'[' || c == u']' || c <= 0x20 || c == 0x7f)
            return true;
    return false;
}

} // namespace

GenericODBCDetectedDialect::GenericODBCDetectedDialect(const TString& name, const VersionNumber& version,
                                                       const GenericODBC::DialectProperties& properties)
    : SQLDialect(name, version, true), m_properties(properties) {
    // Zero and kNoLimit set no maximum here, so the base class keeps its own.
    if (m_properties.limit != 0 && m_properties.limit != GenericODBC::DialectProperties::kNoLimit)
        SetMaxIdentifierLength(m_properties.limit);
}

void GenericODBCDetectedDialect::InitDialect() { DefineIndependentFunctions(); }

TString GenericODBCDetectedDialect::QuoteIdentifier(const TString& name) const {
    const TString& quote = m_properties.quoteText;
    bool quoted = MustQuote(name, quote);
    if (!quoted) {
        const TString& allowed = m_properties.identifierChars;
        for (char16_t c : name.str())
            if (allowed.empty() || allowed.Find(c) < 0) {
                // One character outside the record's set is enough; an empty set has every name
                // quoted.
                quoted = true;
                break;
            }
    }
    if (!quoted)
        return name;
    if (quote.empty()) {
        // Without a quote text, a name that only failed the record's character set is still
        // written bare.
        if (!MustQuote(name, quote))
            return name;
        throw DataSourceException(TString::Format(u"The name \"%s\" cannot be written in the %s dialect", name, GetDialectName()),
                                  DataSourceExceptionType::InvalidQuery);
    }
    // With the quote ", the name a"b becomes "a""b".
    return quote + name.replaced(quote, quote + quote) + quote;
}
