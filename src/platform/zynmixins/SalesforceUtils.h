#pragma once
// The standard connections of Salesforce: named, ready-made relations over the Salesforce objects,
// described in a document of ours. The document is built in; the option
// "SalesforceStandardConnections" names a file that replaces it.
//
//   <standard-connections>
//     <standard-connection name="Opportunities">
//       <table name="Opportunity" table="[Opportunity]" />
//       <table name="Account" table="[Account]" join="left" left="[Opportunity].[AccountId]"
//       right="[Account].[Id]" />
//     </standard-connection>
//   </standard-connections>

#include "platform/zyncore/DOM.h"
#include "platform/zyndata/SQLRelationEditor.h"

#include <map>
#include <vector>

class SalesforceUtils {
public:
    // Loads the document; a file that cannot be read or parsed is a DataSourceException
    // (configuration error).
    static void GetStandardConnectionsDOM(DOM& dom);
    // The names of the standard connections, in document order.
    static void GetStandardConnectionsList(const DOM& dom, std::vector<TString>& names);
    // The standard-connection elements by name; a name given twice keeps its first element.
    static std::map<TString, const DOMElement*> GetConnectionElementsByName(const DOM& dom);
    // Describes the element's relation into the editor: its tables in order, each after the first
    // joined on its two columns.
    static void SetRelationFromStandardConnection(const DOMElement& standardConnection,
                                                  SQLRelationEditor& editor);
};
