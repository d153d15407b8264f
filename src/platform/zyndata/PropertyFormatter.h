#pragma once
// Collects the labelled properties that describe an object to people: one label (a catalogue
// identifier) with a value text, in the order added.

#include "platform/zyncore/Codes.h"
#include "platform/zyncore/DateTime.h"
#include "platform/zyncore/TString.h"

#include <optional>
#include <vector>

class PropertyFormatter {
public:
    struct Property {
        StringId label;
        TString value;
        // Set when the value was added as a catalogue identifier.
        std::optional<StringId> valueId;
        friend bool operator==(const Property&, const Property&) = default;
    };

    virtual ~PropertyFormatter() = default;

    void AddProperty(StringId label, const TString& value);
    // The value is the catalogue text of the identifier.
    void AddProperty(StringId label, StringId valueId);

    // A file or update date as the properties show it: date and time to the second, as given.
    static TString FormatFileDate(const DateTime& date);

    const std::vector<Property>& GetProperties() const { return m_properties; }

private:
    std::vector<Property> m_properties;
};
