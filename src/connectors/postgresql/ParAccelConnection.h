#pragma once
// The data layer's connection to a ParAccel server: its capabilities, the dialect of the server
// version, SELECT INTO and temporary-table probes before 3.5 and fixed capabilities from 3.5, the
// server collation from lc_collate, bulk inserts inside transactions, and the registry's callbacks of
// the ParAccel class.

#include "platform/zyncore/Collation.h"
#include "platform/zyndata/SQLConnection.h"

#include <memory>

class ParAccelConnection : public SQLConnection {
public:
    // The attributes of the inserts the connection sends: transactions on, at most 10000 ms each.
    static constexpr std::u16string_view attrTransaction = u"transaction";
    static constexpr std::u16string_view attrTxnMaxMsec = u"txn-max-msec";

    explicit ParAccelConnection(const ConnectionAttributes& attrs);
    ParAccelConnection(const ParAccelConnection& other);
    ~ParAccelConnection() override;

    RefCntPtr<DataConnection> CloneImpl() const override;
    // The server collation once the metadata is loaded; the unknown collation before.
    Collation GetCollation() const override;
    void LoadMetadata(MetadataRecordList& columns) override;
    TString JoinFlagAlias() const override;
    void InsertDataImpl(const QualifiedName& table, const MetadataRecordList& columns, TupleSourceRef rows,
                        const ConnectionAttributes& attrs) override;

    DataValue ShowServerVariable(const TString& name, DataType type);
    // The caller's attributes with the transaction settings of an insert, replacing any given.
    static ConnectionAttributes InsertAttributes(const ConnectionAttributes& attrs);

protected:
    ProtocolRef ConnectImpl(bool reconnect) override;

private:
    std::unique_ptr<Collation> m_serverCollation;
};

// Registry callbacks of the ParAccel class.
const BaseDialect* ParAccelDialectForVersion(const VersionNumber& serverVersion);
// Takes the native-protocol key out of the map, then returns the attributes that belong in the keychain.
ConnectionAttributes ExtractParAccelKeychainAttributes(ConnectionAttributes& attrs);
