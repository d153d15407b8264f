#pragma once
// A data source of a workbook: its name, its root connection (with the relation it reads), the columns
// it shows and how its extract is refreshed. A document's <datasource> element is read into one by
// DataSourceParser.

#include "platform/zyncore/DataType.h"
#include "platform/zyncore/TString.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zynsys/RefCntObject.h"
#include "platform/zynsys/RefCntPtr.h"

#include <vector>

class DataSource : public RefCntObject {
public:
    struct Column {
        TString name;
        // DT_UNKNOWN when the document does not say.
        DataType type = DT_UNKNOWN;
    };
    struct Extract {
        bool enabled = false;
        // The column whose values only grow; empty: the extract is always refreshed in full.
        TString incrementalKey;
    };

    DataSource(TString name, RefCntPtr<DataConnection> rootConnection);

    const TString& GetName() const { return m_name; }
    // Throws the logic exception when the data source has no connection.
    RefCntPtr<const DataConnection> GetRootConnection() const;
    RefCntPtr<DataConnection> GetMutableRootConnection();
    bool HasRootConnection() const { return static_cast<bool>(m_root); }
    void SetRootConnection(RefCntPtr<DataConnection> connection);

    const std::vector<Column>& GetColumns() const { return m_columns; }
    void SetColumns(std::vector<Column> columns) { m_columns = std::move(columns); }
    bool HasField(const TString& name) const;

    bool HasExtract() const { return m_extract.enabled; }
    const Extract& GetExtract() const { return m_extract; }
    void SetExtract(Extract extract) { m_extract = std::move(extract); }

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // A copy whose root connection is a clone (not connected).
    RefCntPtr<DataSource> Clone() const;
    // Connects the root connection (through its class's protocol); the protocol stays with it.
    ProtocolRef Connect();
    void Disconnect();

private:
    TString m_name;
    RefCntPtr<DataConnection> m_root;
    std::vector<Column> m_columns;
    Extract m_extract;
    bool m_modified = false;
};

using DataSourceRef = RefCntPtr<DataSource>;
