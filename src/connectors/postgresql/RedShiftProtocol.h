#pragma once
// The ODBC protocol of Amazon Redshift connections: the connect string of the Amazon or PostgreSQL
// driver the resolver chose, a cursor fetch size tuned to the cluster's shape (a probe after connecting
// finds out whether the cluster has a single node, and the attributes keep the answer), and schemas,
// tables and foreign keys read from Redshift's own catalogue, with the ODBC catalogue calls as the
// fall-back. Also the registry's callbacks of the Redshift class.

#include "connectors/postgresql/RedShiftDriverResolver.h"
#include "platform/zynmixins/SQLODBCProtocol.h"

#include <vector>

class RedShiftProtocol : public SQLODBCProtocol {
public:
    // The single-node customization, and the capability of the Amazon driver the connection sets.
    static constexpr int kCapabilitySingleNode = 323;
    static constexpr int kCapabilityAmazonDriver = 199;

    explicit RedShiftProtocol(const ConnectionAttributes& attrs);
    ~RedShiftProtocol() override;

    // The registry's creator: a protocol whose attributes and fetch size match the cluster's shape.
    static ProtocolRef NewProtocol(const ConnectionAttributes& attrs);
    // True for a single-node cluster: forced by capability 323 or its customization, else probed;
    // never a failure.
    static bool IsSingleNode(ProtocolRef protocol, const ConnectionAttributes& attrs);

    // The connect string for the driver the locator finds. Trims the SSL mode in place and leaves only
    // the attributes it reads.
    static void BuildConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts,
                                   const RedShiftDriverResolver::DriverLocatorInterface& locator);
    static void BuildConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts);

    // Registry callbacks of the Redshift class.
    static void NormalizeConnectionInfo(ConnectionAttributes& attrs);
    // Same class, and the same connection apart from the single-node attribute.
    static bool MatchesConnectionAttr(const ConnectionAttributes& a, const ConnectionAttributes& b);

    // The foreign-key records of one row of the trigger catalogue: `args` holds `count` arguments in
    // hexadecimal, each ended by a zero byte: the constraint name, then from the fifth on pairs of
    // (referencing column, referenced column). Nothing when the text cannot be decoded.
    static void AppendForeignKeyRecords(const TString& args, int count, const TString& table,
                                        const TString& referencedTable, const TString& referencedSchema,
                                        MetadataRecordList& records);

    const BaseDialect* GetBaseDialect() const override;
    void EnumerateSchemas(const ConnectionAttributes& attrs, std::vector<TString>& schemas) override;
    TupleSourceRef EnumerateTables(const ConnectionAttributes& attrs) override;
    using ProtocolBase::EnumerateTables;
    void ReadForeignKeys(const ConnectionAttributes& attrs, MetadataRecordList& records) override;
    void SetAllowableCustomizations() override;
    void ReadMetadataImpl(const ConnectionAttributes& attrs, MetadataRecordList& records) override;
};
