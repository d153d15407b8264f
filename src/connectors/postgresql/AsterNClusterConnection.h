#pragma once
// The data layer's connection to an Aster nCluster server: its capabilities, the dialect of the server
// version, the binary collation it assumes for the server, the customizations a user may apply, and
// the registry's callbacks of the Aster nCluster class.

#include "platform/zyncore/Collation.h"
#include "platform/zyndata/SQLConnection.h"

#include <memory>
#include <set>

class AsterNClusterConnection : public SQLConnection {
public:
    explicit AsterNClusterConnection(const ConnectionAttributes& attrs);
    AsterNClusterConnection(const AsterNClusterConnection& other);
    ~AsterNClusterConnection() override;

    void GetAllowableProtocolCustomizations(std::set<TString>& names) const override;
    // The binary collation once the metadata is loaded; the unknown collation before.
    Collation GetCollation() const override;
    RefCntPtr<DataConnection> CloneImpl() const override;
    void LoadMetadata(MetadataRecordList& columns) override;

protected:
    ProtocolRef ConnectImpl(bool reconnect) override;
    void SetAllowableCustomizations() override;

private:
    std::unique_ptr<Collation> m_serverCollation;
};

// Registry callbacks of the Aster nCluster class.
const BaseDialect* AsterNClusterDialectForVersion(const VersionNumber& serverVersion);
// Takes the native-protocol key out of the map, then returns the attributes that belong in the keychain.
ConnectionAttributes ExtractAsterNClusterKeychainAttributes(ConnectionAttributes& attrs);
