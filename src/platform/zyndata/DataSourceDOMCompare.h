#pragma once
// Compares the connections of two data-source documents: each connection element becomes an
// attribute map, normalised by its class's normaliser (or the platform's default), so that attributes
// that do not make two connections different (secrets, defaults) play no part.

#include "platform/zyncore/DOMElement.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/Registry.h"

class DataSourceDOMCompare {
public:
    using Normaliser = void (*)(const DOMElement& connection, ConnectionAttributes& attrs);

    static Registry<Normaliser> sNormaliseConnectionRegistry;

    // The element's attributes, normalised.
    static ConnectionAttributes NormaliseConnection(const DOMElement& connection);
    // True when the two connection elements normalise to the same attributes.
    static bool SameConnection(const DOMElement& a, const DOMElement& b);
};
