/*
 * Writes and reads the database variables that SAP HANA and SAP BW connections carry inside their
 * connection element. A writer cleans a copy of the attributes, then either lets the formatter
 * write the plain element or, when the target version allows it and there are variables, builds
 * that element separately, adds the variables and outputs the result as one DOM element. The
 * parsers go the other way and hand the variables child back to the connection. Both classes share
 * the helpers, and a kind value selects what differs between them.
 */
#include "connectors/formatters/DatabaseVariableConnections.h"

#include "platform/zyncore/DOM.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyncore/XMLStringFormatter.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DBVariablesDataModelBuilder.h"
#include "platform/zyndata/DataClassFormatter.h"
#include "platform/zyndata/DataConnectionFormatter.h"
#include "platform/zyndata/DatabaseVariablesConnection.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zyndata/XMLTokens.h"

namespace {

// Selects the SQL or the MDX output form, the class attribute expected when parsing, and the
// wording of the logic errors.
enum class Kind { Hana, SapBW };

// Compared with >=, so a document of version 8.3.0 gets the variables and one of 8.2 gets the
// plain element.
const VersionNumber kVariablesVersion(8, 3, 0);

// The connection element as the plain writer makes it, read back, with the variables added.
std::unique_ptr<DOMElement> ElementWithVariables(const ConnectionAttributes& attrs,
                                                 const DataConnection& connection,
                                                 const Database_VariablesCollection_DataModel& variables,
                                                 const XMLOutputContext& context, Kind kind) {
    // The inner formatter has its own text and a default context and knows nothing of the outer
    // one's secure-information setting. Attributes and variables must therefore arrive already
    // cleaned.
    XMLStringFormatter text{TString(), TString()};
    DataConnectionFormatter inner(text, XMLOutputContext());
    // The cast to a reference throws when the connection is not an SQL connection; the HANA writer
    // tests for that before it comes here.
    if (kind == Kind::Hana)
        inner.OutputSQLConnection(attrs, dynamic_cast<const SQLConnection&>(connection));
    else
        inner.OutputMDXConnection(attrs, connection);
    // The formatter produces text, so it is parsed again to get an element that can take a child.
    DOM dom;
    dom.SetFromXMLString(text.GetString());
    const DOMElement* elConn = dom.FindElement(TString(XMLTokens::tagConnection));
    if (!elConn)
        ThrowLogicException(kind == Kind::Hana ? u"HanaFormatter" : u"SapBWFormatter",
                            kind == Kind::Hana ? 96 : 94, u"elConn");
    // The element found belongs to the local document, which is destroyed on return, so the caller
    // gets a clone it owns.
    std::unique_ptr<DOMElement> element = elConn->Clone();
    // The caller's context is used here, so the variables follow the real target document and not
    // the inner formatter's default.
    DBVariablesDataModelBuilder::SerializeVariablesDataModel(*element, variables, false, context);
    return element;
}

ConnectionAttributes WithoutSecureInfo(const DataConnectionFormatter& formatter,
                                       const DataConnection& connection) {
    ConnectionAttributes attrs = connection.GetConnectionInfo();
    // Every secret, not the password alone (DataClassFormatter::RemoveSecureInfo).
    if (!formatter.GetIncludeSecureInfo())
        DataClassFormatter::RemoveSecureInfo(attrs);
    return attrs;
}

// The element must be the connection element of the class, and the connection one of the class with
// variables; the variables child, when there is one, replaces the connection's variables.
void ParseVariables(const DOMElement& connElem, DataConnection& connection, Kind kind) {
    const bool hana = kind == Kind::Hana;
    const TString source = hana ? u"HanaParser" : u"SapBWParser";
    // The checks run from the element's name to its class to the connection, all before anything
    // is set, so a failure leaves the connection's variables untouched.
    if (connElem.GetName() != TString(XMLTokens::tagConnection))
        ThrowLogicException(source, 33, u"connElem.GetName() == XMLTokens::tagConnection");
    const TString cls(hana ? HanaConstants::valueClassAttr : SapBWConstants::valueClassAttr);
    if (connElem.GetAttribute(TString(XMLTokens::attrClass)) != cls)
        ThrowLogicException(
            source, 34,
            hana ? u"connElem.GetAttribute(XMLTokens::attrClass) == HanaConstants::valueClassAttr"
                 : u"connElem.GetAttribute(XMLTokens::attrClass) == SapBWConstants::valueClassAttr");
    auto* target = dynamic_cast<DatabaseVariablesConnection*>(&connection);
    // Both are needed: the type, to have somewhere to put the variables, and the class attribute,
    // because the type alone does not tell HANA from SAP BW.
    if (!target || connection.GetConnectionAttribute(TString(DataConnection::attrClass)) != cls)
        ThrowLogicException(source, 37, hana ? u"hanaConn" : u"sapConn");
    // Without this child the connection keeps the variables it has; absence is not an error.
    if (const DOMElement* variables = connElem.FindChild(TString(XMLTokens::tagVariables)))
        target->SetVariables(DBVariablesDataModelBuilder::ParseVariablesDataModel(*variables));
}

} // namespace

void HanaFormatter::OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                                     const XMLOutputContext& context) {
    const ConnectionAttributes attrs = WithoutSecureInfo(formatter, connection);
    const auto* sql = dynamic_cast<const SQLConnection*>(&connection);
    if (context.GetTargetDocumentVersion() >= kVariablesVersion && sql) {
        const auto* holder = dynamic_cast<const DatabaseVariablesConnection*>(&connection);
        // HANA takes the variables of the relation, where SAP BW below uses GetVariables. A
        // connection that cannot hold variables yields null and falls through to the plain output.
        VariablesCollectionRef variables = holder ? holder->GetRelationVariables() : nullptr;
        if (variables && variables->GetVariableCount() > 0) {
            // Has to happen before the element is built, because ElementWithVariables serialises
            // whatever collection it is given.
            if (!formatter.GetIncludeSecureInfo())
                variables = DBVariablesDataModelBuilder::SetOverrideDescription(
                    DBVariablesDataModelBuilder::SetPromptResponses(variables, false), false);
            formatter.OutputDOMElement(
                *ElementWithVariables(attrs, connection, *variables, context, Kind::Hana));
            // The complete element is out; going on would write the connection a second time.
            return;
        }
    }
    // Reached for an older target version, for a null or empty collection and for a connection
    // that is not SQL.
    if (sql)
        formatter.OutputSQLConnection(attrs, *sql);
    else
        formatter.OutputMDXConnection(attrs, connection);
}

void SapBWFormatter::OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                                      const XMLOutputContext& context) {
    const ConnectionAttributes attrs = WithoutSecureInfo(formatter, connection);
    const auto* holder = dynamic_cast<const DatabaseVariablesConnection*>(&connection);
    // The class is tested as well as the type because the cube writer also sends connections here,
    // and those need not carry the SAP BW class.
    const bool sapConnection =
        holder && connection.GetConnectionAttribute(TString(DataConnection::attrClass)) ==
                      TString(SapBWConstants::valueClassAttr);
    if (context.GetTargetDocumentVersion() >= kVariablesVersion && sapConnection) {
        VariablesCollectionRef variables = holder->GetVariables();
        if (variables && variables->GetVariableCount() > 0) {
            if (!formatter.GetIncludeSecureInfo())
                variables = DBVariablesDataModelBuilder::SetPromptResponses(variables, false);
            formatter.OutputDOMElement(
                *ElementWithVariables(attrs, connection, *variables, context, Kind::SapBW));
            return;
        }
    }
    // Also the path for connections without variables and for older documents, so one element is
    // written in every case.
    formatter.OutputMDXConnection(attrs, connection);
}

// The two parsers differ only in the kind they pass, which fixes the class that the element and
// the connection must both have.
void HanaParser::ParseConnection(const DOMElement& connElem, DataConnection& connection) {
    ParseVariables(connElem, connection, Kind::Hana);
}

void SapBWParser::ParseConnection(const DOMElement& connElem, DataConnection& connection) {
    ParseVariables(connElem, connection, Kind::SapBW);
}
