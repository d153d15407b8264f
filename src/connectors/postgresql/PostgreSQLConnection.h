#pragma once
// The data layer's connection to a PostgreSQL server: its capabilities, the connect sequence that
// picks the dialect of the server version and probes temporary tables, and the server collation read
// from lc_collate. Also the registry's callbacks of the PostgreSQL class.

#include "platform/zyncore/Collation.h"
#include "platform/zyndata/SQLConnection.h"

#include <memory>

class PostgreSQLConnection : public SQLConnection {
public:
    explicit PostgreSQLConnection(const ConnectionAttributes& attrs);
    PostgreSQLConnection(const PostgreSQLConnection& other);
    ~PostgreSQLConnection() override;

    RefCntPtr<DataConnection> CloneImpl() const override;
    void LoadMetadata(MetadataRecordList& columns) override;
    // The server collation once the metadata is loaded; the unknown collation before.
    Collation GetCollation() const override;
    TString GetTestV1TablePrefix() const override;
    void InsertDataImpl(const QualifiedName& table, const MetadataRecordList& columns, TupleSourceRef rows,
                        const ConnectionAttributes& attrs) override;

    // One server variable through SHOW, typed as asked; the special value 1 of that type when the
    // server returns no row. The name must be a known variable name: it is not escaped.
    DataValue ShowServerVariable(const TString& name, DataType type);

protected:
    ProtocolRef ConnectImpl(bool reconnect) override;

private:
    std::unique_ptr<Collation> m_serverCollation;
};

// Registry callbacks of the PostgreSQL class.
const BaseDialect* PostgreSQLDialectByVersion(const VersionNumber& serverVersion);
// Takes the native-protocol and SSL-mode keys out of the map, then returns the attributes that belong
// in the keychain.
ConnectionAttributes PostgreSQLKeychainAttributeExtractor(ConnectionAttributes& attrs);
