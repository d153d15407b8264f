#pragma once
// The refresh of a published data source's extract: the data source's own database is read through
// the connector registry, the rows are written into a new SQLite extract through the data engine, and
// the extract is published to the server.

#include "platform/zyndata/ValidatingConnector.h"
#include "platform/zyndoc/CrewbaseConnection.h"
#include "platform/zynworkbook/WorkbookEditor.h"

#include <cstdint>

class ExtractAction {
public:
    enum RefreshType : int { Full = 0, Incremental = 1 };

    // The cancel event of the calling thread is checked before the query and every this many rows.
    static constexpr std::int64_t kCancelCheckRows = 10000;

    // docPath: the data source's definition document (datasource.xml of its archive). The validator
    // and the extract validator registered for the root connection's class run first; the query takes
    // the document's columns from its relation, for an incremental refresh only the rows whose key is
    // above the high-water mark of the extract the server holds (without one, or without a key, the
    // refresh is full). Returns the rows published.
    //
    // Failures of the data (connect, query, insert) raise DataSourceException with their type; a
    // cancel raises it with type Cancelled; the server's refusals raise VeltaraException (a 403 on
    // publication carries "Not enough permissions"). A failed refresh publishes nothing, and every
    // temporary file is gone when this returns, whatever happened.
    static std::int64_t RefreshRemoteExtract(CrewbaseConnection& connection, WorkbookEditor& editor,
                                             ValidatingConnector::Authenticator* authenticator,
                                             const TString& docPath, const TString& uri, RefreshType type);
};
