#pragma once
// Reads a data source from its document element and rebuilds one from an edited root connection.
// A document that does not describe a data source raises DataSourceException (configuration error);
// a class nobody registered raises the factory's failure.

#include "platform/zyncore/DOMElement.h"
#include "platform/zyndata/DataSource.h"
#include "platform/zyndata/IWorkbookEditorProvider.h"
#include "platform/zyndata/Registry.h"
#include "platform/zyndata/ValidatingConnector.h"

class DataSourceParser {
public:
    // element: <datasource> with its <connection> (the root connection's attributes, holding the
    // <relation>), its <column>s and its <extract>. The provider and authenticator are not needed to
    // read it and may be null.
    static DataSourceRef SetFromDOMElement(IWorkbookEditorProvider* provider, const DOMElement& element,
                                           ValidatingConnector::Authenticator* authenticator);

    // A new data source from the data source's root connection as it is now: a fresh connection of
    // the class made from its attributes (so the next connect uses them), the same relation, columns
    // and extract. The prompt flag, text and validation mode are not used: nothing is asked.
    static DataSourceRef Refresh(IWorkbookEditorProvider* provider, const DataSourceRef& dataSource,
                                 ValidatingConnector::Authenticator* authenticator, bool prompt,
                                 const TString& text, int validationMode);

    // "integer", "real", "string", "datetime", "boolean", "date"; DT_UNKNOWN for anything else.
    static DataType DataTypeFromName(const TString& name);

    // Resolvers by class: fix up a connection element before its connection is made (the file and
    // folder attributes). Classes without one get DataClassFormatter::ResolveConnection.
    using ConnectionResolver = void (*)(DOMElement& connection);
    static Registry<ConnectionResolver> sResolveConnectionRegistry;
    // The element's file (folder) attribute as a path in generic form ('/' separators, "." and ".."
    // steps resolved). With mustExist, a path that names no file (folder) is a DataSourceException
    // (data source not found). An absent or empty attribute is left alone.
    static void ResolveFile(DOMElement& connection, std::u16string_view attribute, bool mustExist);
    static void ResolveDirectory(DOMElement& connection, std::u16string_view attribute, bool mustExist);
};
