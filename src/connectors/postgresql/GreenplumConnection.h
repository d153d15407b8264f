#pragma once
// The data layer's connection to a Greenplum server: the PostgreSQL connection's capabilities and
// probes with Greenplum's dialect for every server version, the server collation read from lc_collate
// before the metadata, and a disconnect that also closes the pooled session. Also the registry's
// callbacks of the Greenplum class.

#include "platform/zyncore/Collation.h"
#include "platform/zyndata/SQLConnection.h"

#include <memory>
#include <set>

class GreenplumConnection : public SQLConnection {
public:
    explicit GreenplumConnection(const ConnectionAttributes& attrs);
    GreenplumConnection(const GreenplumConnection& other);
    ~GreenplumConnection() override;

    // Disconnects and closes the session pool's protocols of the connection's attributes, so the next
    // connect opens a new session.
    void Disconnect();
    void GetAllowableProtocolCustomizations(std::set<TString>& names) const override;
    // The collation once the metadata is loaded; the unknown collation before.
    Collation GetCollation() const override;
    // The version text up to its first blank ("8.2.15 (Greenplum Database 4.3.8.1 build 1)").
    VersionNumber GetServerVersion() const override;
    RefCntPtr<DataConnection> CloneImpl() const override;
    void LoadMetadata(MetadataRecordList& columns) override;
    void SetAllowableCustomizations() override;
    TString GetTestV1TablePrefix() const override;

    DataValue ShowServerVariable(const TString& name, DataType type);

protected:
    ProtocolRef ConnectImpl(bool reconnect) override;

private:
    std::unique_ptr<Collation> m_serverCollation;
};

// Registry callbacks of the Greenplum class.
const BaseDialect* GreenplumDialectByVersion(const VersionNumber& serverVersion);
// Takes the expected-driver and native-protocol keys out of the map, then returns the attributes that
// belong in the keychain.
ConnectionAttributes GreenplumKeychainAttributeExtractor(ConnectionAttributes& attrs);
