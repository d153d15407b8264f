/*
 * Maps a connection's class attribute to a parser function and runs it on the connection element;
 * a class without a parser leaves the connection as it is.
 */
#include "platform/zyndata/DataConnectionParser.h"

#include "platform/zyndata/DataConnection.h"

Registry<DataConnectionParser::Parser>& DataConnectionParser::Parsers() {
    // Built on first use, so static initialisers elsewhere can register parsers whatever order
    // they run in.
    static Registry<Parser> parsers;
    return parsers;
}

void DataConnectionParser::RegisterConnectionParser(TString classAttr, Parser parser) {
    Parsers()[std::move(classAttr)] = parser;
}

DataConnectionParser::Parser DataConnectionParser::FindConnectionParser(const TString& classAttr) {
    const Parser* parser = Parsers().Find(classAttr);
    return parser ? *parser : nullptr;
}

void DataConnectionParser::ParseConnection(const DOMElement& connectionElement, DataConnection& connection) {
    if (const Parser parser =
            FindConnectionParser(connection.GetConnectionAttribute(TString(DataConnection::attrClass))))
        parser(connectionElement, connection);
}
