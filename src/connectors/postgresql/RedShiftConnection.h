#pragma once
// The data layer's connection to Amazon Redshift: its capabilities, a connect that refuses ODBC drivers
// too old for Redshift, the single-node customization, the binary collation, no indexes, and relations
// that the test metadata rewriter may map unless they hold custom SQL. Also the registry's callbacks
// of the Redshift class.

#include "platform/zyndata/SQLConnection.h"

#include <map>
#include <set>

class RedShiftConnection : public SQLConnection {
public:
    explicit RedShiftConnection(const ConnectionAttributes& attrs);
    RedShiftConnection(const RedShiftConnection& other) = default;
    ~RedShiftConnection() override;

    // Registry callbacks of the Redshift class: the one dialect for every server version, and the
    // keychain extractor, which takes the single-node key out of the map (the protocol's finding, not
    // the user's) and returns the attributes that belong in the keychain.
    static const BaseDialect* GetBaseDialect(const VersionNumber& serverVersion);
    using DataConnection::GetBaseDialect;
    static ConnectionAttributes ExtractKeychainAttributes(ConnectionAttributes& attrs);

    void GetAllowableProtocolCustomizations(std::set<TString>& names) const override;
    Collation GetCollation() const override;
    RefCntPtr<DataConnection> CloneImpl() const override;
    void SetRelation(SQLRelationRef relation) override;
    using SQLConnection::SetRelationNames;
    // The rewriting form of the relation names; only a caller that holds a RedShiftConnection reaches it.
    virtual void SetRelationNames(const std::map<QualifiedName, QualifiedName>& names);
    // No table is ever indexed.
    void IndexTableImpl(const QualifiedName& table, const MetadataRecordList& columns) override;
    void InsertDataImpl(const QualifiedName& table, const MetadataRecordList& columns, TupleSourceRef rows,
                        const ConnectionAttributes& attrs) override;

    // Whether the relation tree holds no custom SQL (the metadata rewriter may then map its tables).
    static bool HoldsNoCustomSQL(const SQLRelation& relation);

protected:
    ProtocolRef ConnectImpl(bool reconnect) override;
};
