#pragma once
// Connection parsers by class: what a class reads from its connection element beyond the attributes
// (the database variables of SAP HANA and SAP BW connections). The data-source parser runs the
// class's parser on the connection it has just made from the element.

#include "platform/zyncore/DOMElement.h"
#include "platform/zyndata/Registry.h"

class DataConnection;

class DataConnectionParser {
public:
    using Parser = void (*)(const DOMElement& connectionElement, DataConnection& connection);

    static void RegisterConnectionParser(TString classAttr, Parser parser);
    // Null when the class has none.
    static Parser FindConnectionParser(const TString& classAttr);
    // Runs the class's parser, when it has one.
    static void ParseConnection(const DOMElement& connectionElement, DataConnection& connection);
    // Forgets every parser (tests).
    static void ResetForTests() { Parsers().clear(); }

private:
    static Registry<Parser>& Parsers();
};
