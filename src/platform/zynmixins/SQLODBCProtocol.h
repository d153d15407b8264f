#pragma once
// The ODBC protocol of the SQL connectors: a connector's builder writes the connect-string parts and
// normalises the attribute map; this base joins the parts, connects and keeps the normalised map. It
// also reads a table's metadata and lists the customizations every ODBC connector allows.

#include "platform/zynmixins/ODBCProtocol.h"

#include <set>
#include <vector>

class SQLDialect;

class SQLODBCProtocol : public ODBCProtocol {
public:
    using ConnectStringBuilder = void (*)(ConnectionAttributes& attrs, std::vector<TString>& parts);

    // Runs builder on a copy of attrs, connects with the parts joined by ';' and keeps the copy.
    SQLODBCProtocol(const ConnectionAttributes& attrs, ConnectStringBuilder builder);

    // Runs the connection's initial SQL, when it has one.
    void InitSession() override;

    // The base dialect as an SQL dialect; null when the protocol has none.
    const SQLDialect* GetDialect() const;

    // Appends the columns of the attributes' table (attrSchema, attrTablename) as the driver
    // describes a query of it that returns no rows, then its foreign keys (ReadForeignKeys; a driver
    // that cannot list them is logged at severity 3 and the columns stay). No table name is a
    // DataSourceException of type TableNotFound.
    virtual void ReadMetadataImpl(const ConnectionAttributes& attrs, MetadataRecordList& records);
    // Appends the columns of the attributes' table as the driver's SQLColumns lists them, in
    // ordinal order; nothing when the driver knows no such table.
    void ReadMetadataODBCAPI(const ConnectionAttributes& attrs, MetadataRecordList& records);

    // The capabilities that a data source's customizations may switch on every ODBC connection,
    // as numbers and as their customization names.
    static std::set<int> ListAllowableCapabilityCustomizations();
    static std::set<TString> ListAllowableCustomizations();
    void SetAllowableCustomizations() override;

    // The installed name equal to wanted, else the first equal ignoring case; empty when none.
    static TString MatchDriver(const std::set<TString>& installed, const TString& wanted);

private:
    TString QuotedTableName(const ConnectionAttributes& attrs) const;
};
