#pragma once
// Reads and writes the variables element of a connection element, and makes the copies of a variable
// set that a document written without secure information holds: without the user's answers, without
// the user's own descriptions.
//
//   <variables><variable name="…" description="…" value="…" override-description="…"/>…</variables>
//
// An empty text is not written.

#include "platform/zyncore/DOMElement.h"
#include "platform/zyndata/Database_VariablesCollection_DataModel.h"
#include "platform/zyndata/XMLOutputContext.h"

class DBVariablesDataModelBuilder {
public:
    // Adds the variables element to the connection element. With reduced set, only the names are
    // written. Written only for documents of version 8.3 and later.
    static void SerializeVariablesDataModel(DOMElement& connection,
                                            const Database_VariablesCollection_DataModel& variables,
                                            bool reduced, const XMLOutputContext& context);
    // The variables of a variables element; an element of another name is a logic error.
    static VariablesCollectionRef ParseVariablesDataModel(const DOMElement& variables);

    // A copy keeping (true) or dropping (false) every prompt response.
    static VariablesCollectionRef SetPromptResponses(const VariablesCollectionRef& variables, bool keep);
    // A copy keeping (true) or dropping (false) every override description.
    static VariablesCollectionRef SetOverrideDescription(const VariablesCollectionRef& variables, bool keep);
};
