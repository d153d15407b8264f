/*
 * Turns a connection into a DOM element and writes it to the XML output. OutputConnection picks
 * the class's registered writer or the platform default and passes itself along, so the writer can
 * call back into OutputSQLConnection or OutputMDXConnection with the attributes it wants written.
 * Those build the whole element first and then send it to the output formatter. Listing a
 * connection's files uses the same choice between registered function and default.
 */
#include "platform/zyndata/DataConnectionFormatter.h"

#include "platform/zyndata/DataClassFormatter.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zyndata/SQLTextRelation.h"
#include "platform/zyndata/XMLTokens.h"

Registry<DataConnectionFormatter::OutputFormatter> DataConnectionFormatter::sFormatters;
Registry<DataConnectionFormatter::ConnectionFilesLister> DataConnectionFormatter::sGetConnectionFiles;

namespace {

// Adds the relation as a child of the connection element. Custom SQL goes in as the element's
// text, whereas a table goes in as an attribute holding its full name.
void AddRelation(DOMElement& connection, const SQLRelation& relation) {
    DOMElement& element = connection.AddChild(TString(XMLTokens::tagRelation));
    for (const auto& [name, value] : relation.GetAttributes())
        element.SetAttribute(name, value);
    element.SetAttribute(TString(XMLTokens::attrName), relation.GetName());
    switch (relation.GetKind()) {
    case SQLRelation::Table:
        element.SetAttribute(TString(XMLTokens::attrType), TString(XMLTokens::valueTable));
        // The downcast relies on GetKind matching the object's real type, as does the one for
        // custom SQL below.
        element.SetAttribute(TString(XMLTokens::attrTable),
                             static_cast<const SQLTableRelation&>(relation).GetTableName().GetFullValue());
        return;
    case SQLRelation::Text:
        element.SetAttribute(TString(XMLTokens::attrType), TString(XMLTokens::valueText));
        element.AppendText(static_cast<const SQLTextRelation&>(relation).GetSQL());
        return;
    // These kinds are listed instead of using a default, and leave the switch to reach the throw
    // below.
    case SQLRelation::Join:
    case SQLRelation::Subquery:
    case SQLRelation::StoredProc:
    case SQLRelation::Union:
    case SQLRelation::Pivot:
        break;
    }
    // The element is still being built at this point, so OutputSQLConnection fails before it has
    // written any of it.
    throw DataSourceException(u"The data-source document holds only tables and custom SQL; the relation " +
                                  relation.GetName() + u" cannot be written.",
                              DataSourceExceptionType::UnsupportedOperation);
}

} // namespace

DataConnectionFormatter::DataConnectionFormatter(XMLStringFormatter& output, const XMLOutputContext& context)
    : m_output(output), m_context(context) {}

void DataConnectionFormatter::OutputConnection(const DataConnection& connection) {
    const TString cls = connection.GetConnectionAttribute(TString(DataConnection::attrClass));
    // A class registered with a null writer is handled like an unregistered one and gets the
    // default.
    if (const OutputFormatter* writer = sFormatters.Find(cls); writer && *writer)
        (*writer)(*this, connection, m_context);
    else
        DataClassFormatter::OutputConnection(*this, connection, m_context);
}

void DataConnectionFormatter::OutputSQLConnection(const ConnectionAttributes& attrs,
                                                  const SQLConnection& connection) {
    OutputDOMElement(*MakeSQLConnectionElement(attrs, connection));
}

void DataConnectionFormatter::OutputMDXConnection(const ConnectionAttributes& attrs, const DataConnection&) {
    OutputDOMElement(*MakeConnectionElement(attrs));
}

void DataConnectionFormatter::OutputDOMElement(const DOMElement& element) {
    m_output.OutputDOMElement(element);
}

// Copies every attribute exactly as given, a password included, so whatever must stay out of the
// document has to be removed from attrs before the call.
std::unique_ptr<DOMElement>
DataConnectionFormatter::MakeConnectionElement(const ConnectionAttributes& attrs) {
    auto element = std::make_unique<DOMElement>(TString(XMLTokens::tagConnection));
    for (const auto& [name, value] : attrs)
        element->SetAttribute(name, value);
    return element;
}

std::unique_ptr<DOMElement>
DataConnectionFormatter::MakeSQLConnectionElement(const ConnectionAttributes& attrs,
                                                  const SQLConnection& connection) {
    std::unique_ptr<DOMElement> element = MakeConnectionElement(attrs);
    // A connection without a relation still gives a valid result, an element with attributes and
    // no child.
    if (const SQLRelationRef relation = connection.GetRelation())
        AddRelation(*element, *relation);
    return element;
}

std::vector<TString> DataConnectionFormatter::GetConnectionFiles(const DataConnection& connection) {
    std::vector<TString> files;
    const TString cls = connection.GetConnectionAttribute(TString(DataConnection::attrClass));
    if (const ConnectionFilesLister* lister = sGetConnectionFiles.Find(cls); lister && *lister)
        (*lister)(connection, files);
    else
        DataClassFormatter::GetConnectionFiles(connection, files);
    return files;
}
