// The ODBC protocol base over SQLite ODBC: a builder's parts become the connection, queries stream,
// inserts go through parameter arrays and the catalogue lists the tables.
#include "platform/zynmixins/SQLODBCProtocol.h"

#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/SQLQuery.h"
#include "platform/zynmixins/ODBCConnectStringConstants.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The attribute key by which Open hands the database path to the connect-string builder.
const char16_t* const kFileAttr = u"test-file";

// The path is formatted with the special characters known, so one that contains such a character
// stays a single value. Restricting the attributes comes last and keeps just the file and the
// initial SQL; an entry such as "dropped" disappears from the map that the protocol holds
// afterwards.
void BuildSQLiteConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts) {
    parts.push_back(u"DRIVER={SQLite3}");
    parts.push_back(ODBCProtocol::FormatKeyValuePair(u"Database", attrs[kFileAttr],
                                                     ODBCConnectStringConstants::SPECIAL_CHARS, false));
    ODBCProtocol::RestrictConnectionInfo(attrs, {kFileAttr, TString(DataConnection::attrInitialSQL)});
}

class SQLODBCProtocolTest : public testing::Test {
protected:
    // Takes the attributes by value, adds the path, and plants "dropped" so that a test can see
    // the builder remove it.
    RefCntPtr<SQLODBCProtocol> Open(ConnectionAttributes attrs = {}) {
        attrs[kFileAttr] = TString::fromUtf8((m_dir / "protocol.db").string());
        attrs[u"dropped"] = u"x";
        return MakeRefCnt<SQLODBCProtocol>(attrs, &BuildSQLiteConnectString);
    }
    TempDir m_dir{"zyn-sqlodbc"};
};

TEST_F(SQLODBCProtocolTest, ConnectsWithTheBuiltPartsAndKeepsTheNormalisedMap) {
    auto p = Open();
    EXPECT_EQ(p->GetConnectionAttributes().count(u"dropped"), 0u);
    EXPECT_FALSE(p->GetServerVersionString().empty());
    EXPECT_FALSE(p->GetDriverVersionString().empty());
    EXPECT_EQ(p->GetDBMSName(), TString(u"SQLite"));
}

TEST_F(SQLODBCProtocolTest, RunsCommandsQueriesInsertsAndListsTables) {
    auto p = Open({
        {TString(DataConnection::attrInitialSQL), u"CREATE TABLE first_sql (x INTEGER)"}
    });
    // The initial SQL passed to Open takes effect by this call at the latest; the table it creates
    // is looked up in the catalogue at the end.
    p->InitSession();
    // The space in the name makes quoting necessary. It is quoted by hand here, while
    // MakeDataInserter below receives the bare name and has to quote it itself.
    p->ExecuteSQLImmediate(u"CREATE TABLE \"my table\" (id INTEGER, name VARCHAR(20))");
    const MetadataRecordList columns = {MetadataRecord(MetadataRecord::MC_COLUMN, u"id", 0, DT_INTEGER),
                                        MetadataRecord(MetadataRecord::MC_COLUMN, u"name", 0, DT_STRING)};
    TupleSinkRef sink = p->MakeDataInserter(QualifiedName(u"my table"), columns);
    for (int k = 1; k <= 3; ++k)
        sink->InsertTuple(MakeRefCnt<Tuple>(
            std::vector<DataValue>{DataValue::MakeInt(k), DataValue::MakeString(u"n" + TString::number(k))}));
    sink->Commit();

    TupleSourceRef rows = p->RunQuery(SQLQuery(u"SELECT id, name FROM \"my table\" ORDER BY id", false), {});
    ASSERT_TRUE(rows);
    int count = 0;
    // The comparison also advances the count, so the ids must come back as 1, 2, 3 in that order.
    while (rows->HasMoreTuples())
        EXPECT_EQ(rows->NextTuple()->GetDataValue(0).GetInt(), ++count);
    EXPECT_EQ(count, 3);
    // A statement without a result set gives an empty pointer instead of a source with no rows.
    EXPECT_FALSE(p->RunQuery(SQLQuery(u"DELETE FROM \"my table\" WHERE id = 3", true), {}));

    std::vector<QualifiedName> names;
    p->EnumerateTables({}, names, false);
    // Compares the last part of each name, so a catalogue or schema in front of it makes no
    // difference.
    std::vector<TString> leaves;
    for (const QualifiedName& n : names)
        leaves.push_back(n.GetParts().back());
    EXPECT_NE(std::find(leaves.begin(), leaves.end(), TString(u"my table")), leaves.end());
    EXPECT_NE(std::find(leaves.begin(), leaves.end(), TString(u"first_sql")), leaves.end());
}

TEST(SQLODBCProtocolMatchDriver, PrefersTheExactNameThenIgnoresCase) {
    // Two entries that differ in case alone: a search that merely ignored case could return
    // either, so the exact match has to be tried first. The bare "MySQL" further down matches
    // neither, because the whole name must agree, and the result is empty.
    const std::set<TString> installed = {u"MySQL ODBC 8.0 Unicode Driver", u"mysql odbc 8.0 unicode driver"};
    EXPECT_EQ(SQLODBCProtocol::MatchDriver(installed, u"mysql odbc 8.0 unicode driver"),
              TString(u"mysql odbc 8.0 unicode driver"));
    EXPECT_EQ(SQLODBCProtocol::MatchDriver({u"PostgreSQL Unicode"}, u"POSTGRESQL UNICODE"),
              TString(u"PostgreSQL Unicode"));
    EXPECT_TRUE(SQLODBCProtocol::MatchDriver(installed, u"MySQL").empty());
}

} // namespace
