/*
 * Appends labelled values to a list; a catalogue value is looked up when added and stored beside
 * its identifier.
 */
#include "platform/zyndata/PropertyFormatter.h"

#include "platform/zyncore/Catalogue.h"

void PropertyFormatter::AddProperty(StringId label, const TString& value) {
    m_properties.push_back({label, value, std::nullopt});
}

void PropertyFormatter::AddProperty(StringId label, StringId valueId) {
    m_properties.push_back({label, LookupTStr(valueId), valueId});
}

TString PropertyFormatter::FormatFileDate(const DateTime& date) {
    return date.Format(u"%Y-%m-%d %H:%M:%S");
}
