#pragma once
// SAP HANA and SAP BW connections with database variables: the writers that add the variables element
// to the connection element (documents of version 8.3 and later), and the parsers that give the
// parsed variables back to the connection. Without secure information the variables are written
// without the user's answers (HANA also without the user's own descriptions).

#include "platform/zyncore/DOMElement.h"
#include "platform/zyndata/XMLOutputContext.h"

class DataConnection;
class DataConnectionFormatter;

namespace HanaFormatter {
void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                      const XMLOutputContext& context);
}
namespace SapBWFormatter {
void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                      const XMLOutputContext& context);
}

// A wrong element, class or connection kind is a logic error.
namespace HanaParser {
void ParseConnection(const DOMElement& connElem, DataConnection& connection);
}
namespace SapBWParser {
void ParseConnection(const DOMElement& connElem, DataConnection& connection);
}
