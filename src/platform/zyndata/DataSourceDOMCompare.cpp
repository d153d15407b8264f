/*
 * Decides whether two connection elements are equal by comparing their normalised attribute maps;
 * each element finds its normaliser through its own class attribute.
 */
#include "platform/zyndata/DataSourceDOMCompare.h"

#include "platform/zyndata/DataClassFormatter.h"
#include "platform/zyndata/DataConnection.h"

Registry<DataSourceDOMCompare::Normaliser> DataSourceDOMCompare::sNormaliseConnectionRegistry;

ConnectionAttributes DataSourceDOMCompare::NormaliseConnection(const DOMElement& connection) {
    ConnectionAttributes attrs(connection.GetAttributes().begin(), connection.GetAttributes().end());
    const TString cls = LookupString(attrs, TString(DataConnection::attrClass));
    // An entry registered as a null function pointer counts as absent, so the default normaliser
    // runs instead of a call through null.
    if (const Normaliser* normaliser = sNormaliseConnectionRegistry.Find(cls); normaliser && *normaliser)
        (*normaliser)(connection, attrs);
    else
        DataClassFormatter::NormaliseConnection(connection, attrs);
    return attrs;
}

bool DataSourceDOMCompare::SameConnection(const DOMElement& a, const DOMElement& b) {
    return NormaliseConnection(a) == NormaliseConnection(b);
}
