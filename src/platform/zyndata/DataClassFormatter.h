#pragma once
// The platform's default callbacks of a connection class: the validation a refresh runs before it
// connects, and the decision about a class's extract file.

#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/DataSource.h"
#include "platform/zyndata/ValidatingConnector.h"

class DataClassFormatter {
public:
    // The attributes (as the validator chain left them) become the root connection's, and the data
    // source is rebuilt from it (DataSourceParser::Refresh), so the next connect uses them. Nothing is
    // asked of the authenticator.
    static RefCntPtr<DataSource> ValidateConnectionImpl(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                                        RefCntPtr<DataSource> dataSource,
                                                        ValidatingConnector::Authenticator& authenticator);
    // A database class's extract is refreshed from its connection: the answer is always Refresh.
    static ValidatingConnector::ExtractAction
    ValidateExtractFile(WorkbookEditor& editor, ConnectionAttributes& attrs, RefCntPtr<DataSource> dataSource,
                        ValidatingConnector::Authenticator& authenticator,
                        RefCntPtr<DataConnection> connection);
};
