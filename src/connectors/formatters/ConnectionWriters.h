#pragma once
// How each connector class writes its connection into a data-source document, and what it does when
// documents are compared, read or packaged: the connection writers clean a copy of the attributes
// (secure information left out unless asked for, empty optional attributes dropped, local paths
// mapped through the formatter's path transform) before the element is written; the normalisers,
// resolvers and file listers serve comparison, reading and packaging. Free functions, grouped by
// connector; the formatter hooks register them by class.

#include "platform/zyncore/DOMElement.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/SQLRelation.h"
#include "platform/zyndata/SQLRelationVisitorImpl.h"
#include "platform/zyndata/XMLOutputContext.h"

#include <string_view>
#include <vector>

class DataConnection;
class DataConnectionFormatter;

// The data files a relation of statistical-file tables reads, in visit order (joins and unions left
// first, a pivot's inner relation; subqueries, stored procedures and custom SQL add none).
class StatTransferFileFinder : public SQLRelationVisitorImpl {
public:
    static std::vector<TString> FindFiles(const SQLRelationRef& relation);

    void VisitSQLSubqueryRelation(const SQLSubqueryRelation& relation) override;
    void VisitSQLTableRelation(const SQLTableRelation& relation) override;

private:
    std::vector<TString> m_files;
};

// Attributes a writer drops in unit-test mode (documents written by tests stay comparable).
inline constexpr std::u16string_view kAttrIncompatibleDriverVersion = u"incompatible-driver-version";

namespace MySQLFormatter {
void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                      const XMLOutputContext& context);
// A native-ODBC-protocol attribute of "yes" is the default and makes no difference.
void NormaliseConnection(const DOMElement& connection, ConnectionAttributes& attrs);
} // namespace MySQLFormatter

namespace GreenplumFormatter {
void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                      const XMLOutputContext& context);
}
namespace MonetDBFormatter {
void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                      const XMLOutputContext& context);
}
namespace ParAccelFormatter {
void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                      const XMLOutputContext& context);
}
namespace PostgreSQLFormatter {
void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                      const XMLOutputContext& context);
}
namespace SybaseASEFormatter {
void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                      const XMLOutputContext& context);
}
namespace SQLServerFormatter {
// Another authentication than SQL Server's own accounts keeps neither user name nor password.
void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                      const XMLOutputContext& context);
} // namespace SQLServerFormatter
namespace VectorWiseFormatter {
void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                      const XMLOutputContext& context);
}
namespace VerticaFormatter {
void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                      const XMLOutputContext& context);
}

namespace GeminiFormatter {
// Whether the workbook is on this computer; an attribute map without the Excel location is a logic
// error.
bool IsLocalExcel(const ConnectionAttributes& attrs);
void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                      const XMLOutputContext& context);
void ResolveConnection(DOMElement& connection);
void GetConnectionFiles(const DataConnection& connection, std::vector<TString>& files);
} // namespace GeminiFormatter

namespace StatTransferDirectFormatter {
// The folder is written with '/' separators, moved with the first data file when the path transform
// moves that file.
void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                      const XMLOutputContext& context);
void NormaliseConnection(const DOMElement& connection, ConnectionAttributes& attrs);
void ResolveConnection(DOMElement& connection);
void GetConnectionFiles(const DataConnection& connection, std::vector<TString>& files);
} // namespace StatTransferDirectFormatter

namespace CubeDenormFormatter {
// Written by the writer of the cube's class, for a document of the current version.
void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                      const XMLOutputContext& context);
} // namespace CubeDenormFormatter
