#pragma once
// The connection configuration of one data source while the data layer describes, checks, creates or
// edits its connection: a copy of the connection's attributes, the connection type, what the
// connection offers (databases, schemas, tables, standard connections), the attributes to drop after
// a failed connect, and cached listings. Connectors derive through DSConnectionConfig.

#include "platform/zyncore/QualifiedName.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/ConnectionConfigStates.h"
#include "platform/zyndata/DataSource.h"
#include "platform/zynsys/RefCntObject.h"
#include "platform/zynsys/RefCntPtr.h"

#include <optional>
#include <set>
#include <vector>

class BaseConnectionConfig : public RefCntObject {
public:
    enum ConnectionType : int {
        ConnectionTypeNone = 0,
        ConnectionTypeFile = 1,
        ConnectionTypeServer = 2,
    };

    // The attributes start as those of the data source's root connection (none without one). The
    // flags are stored for the data layer and not read here.
    BaseConnectionConfig(RefCntPtr<DataSource> dataSource, int flags);
    ~BaseConnectionConfig() override;

    // The class attribute of the connector the configuration stands for.
    virtual TString GetConnectionClass() const = 0;

    TString GetConnectionAttribute(const TString& name) const { return LookupString(m_attrs, name); }
    // A copy of the attributes.
    ConnectionAttributes GetConnectionAttributes() const { return m_attrs; }
    void SetConnectionAttribute(const TString& name, const TString& value) { m_attrs[name] = value; }
    void SetConnectionAttributes(const ConnectionAttributes& attrs) { m_attrs = attrs; }

    int GetConnectionType() const { return m_connectionType; }
    void SetConnectionType(int type) { m_connectionType = type; }
    int GetFlags() const { return m_flags; }

    bool HasDatabases() const { return m_hasDatabases; }
    bool HasSchemas() const { return m_hasSchemas; }
    bool HasTables() const { return m_hasTables; }
    bool HasStandardConnections() const { return m_hasStandardConnections; }
    bool GetHasPreConnectDatabase() const { return m_hasPreConnectDatabase; }
    void SetHasDatabases(bool on) { m_hasDatabases = on; }
    void SetHasSchemas(bool on) { m_hasSchemas = on; }
    void SetHasTables(bool on) { m_hasTables = on; }
    void SetHasStandardConnections(bool on) { m_hasStandardConnections = on; }
    void SetHasPreConnectDatabase(bool on) { m_hasPreConnectDatabase = on; }

    // Attributes that are dropped and the connect tried again when a connect with them fails.
    void AddRemovableFailedConnectionAttribute(const TString& name) { m_removableFailed.insert(name); }
    const std::set<TString>& GetRemovableFailedConnectionAttributes() const { return m_removableFailed; }

    // Join-table properties the configuration answers beyond the common ones.
    void RegisterJoinTableProperty(std::u16string_view property) {
        m_joinTableProperties.insert(TString(property));
    }
    const std::set<TString>& GetJoinTableProperties() const { return m_joinTableProperties; }

    // The chosen schema (the attribute DataConnection::attrSchema); usable when not empty.
    TString SchemaName() const;
    bool HasUsableSchemaName() const { return !SchemaName().isEmpty(); }

    // The text of a yes/no property answer: "true" or "false".
    TString GetPropertyTruthValue(bool value) const;

    // The data source the configuration was made on; empty when it has none.
    RefCntPtr<DataSource> GetDataSource() const { return m_dataSource; }
    // True when the data source's root connection holds a protocol.
    bool IsConnected() const;

    const ConnectionConfigStates& GetConnectionStates() const { return m_states; }
    ConnectionConfigStates& GetMutableConnectionStates() { return m_states; }

    // Cached listings; empty (nullopt) until filled.
    void ClearSchemaCache() { m_schemaCache.reset(); }
    void ClearTableCache() { m_tableCache.reset(); }

protected:
    mutable std::optional<std::vector<TString>> m_databaseCache;
    mutable std::optional<std::vector<TString>> m_schemaCache;
    mutable std::optional<std::vector<QualifiedName>> m_tableCache;

private:
    RefCntPtr<DataSource> m_dataSource;
    int m_flags = 0;
    ConnectionAttributes m_attrs;
    int m_connectionType = ConnectionTypeNone;
    bool m_hasDatabases = true;
    bool m_hasSchemas = false;
    bool m_hasTables = true;
    bool m_hasStandardConnections = false;
    bool m_hasPreConnectDatabase = false;
    std::set<TString> m_removableFailed;
    std::set<TString> m_joinTableProperties;
    ConnectionConfigStates m_states;
};

using BaseConnectionConfigRef = RefCntPtr<BaseConnectionConfig>;
