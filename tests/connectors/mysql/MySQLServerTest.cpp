// The MySQL-family connectors against the throwaway MariaDB server of the mariadb fixture, through
// MariaDB Connector/ODBC registered under the MySQL driver names: MySQL-, Aurora- and Cloud SQL-class
// sources connect, set their sessions up, read metadata (enums, collations, 64-bit widths, foreign
// keys), create, fill and index temporary tables with server collations, clean up after themselves and
// stream a query.
#include "connectors/mysql/MySQLLeafDialects.h"
#include "connectors/mysql/MySQLODBCProtocol.h"
#include "connectors/mysql/MySQLServerFixture.h"
#include "connectors/mysql/MySQLTestDrivers.h"
#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/BufferedTupleSource.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zyndata/SQLTextRelation.h"

#include <map>
#include <regex>

namespace {

// Set before any driver is loaded: the driver manager reads the file's folder once per process.
const TestDrivers kDrivers({
    {"MySQL ODBC 5.3 Unicode Driver", MariaDBDriverLibrary(), "5.3.0" },
    {"MySQL ODBC 5.3 ANSI Driver",    MariaDBDriverLibrary(), "5.3.0" },
    {"MySQL ODBC 3.51 Driver",        MariaDBDriverLibrary(), "3.51.0"},
});

// The class attribute as a TString, the form that the dialect and callback lookups below are
// given.
const TString kMySQL(MySQLConstants::valueClassAttr);

class MySQLServerTest : public MySQLServerFixture {
protected:
    MySQLBaseODBCProtocol& ProtocolOf(DataConnection& connection) {
        auto* protocol = dynamic_cast<MySQLBaseODBCProtocol*>(connection.GetProtocol().get());
        EXPECT_NE(protocol, nullptr);
        return *protocol;
    }

    // Maps each column name to its collation. In the rows of SHOW FULL COLUMNS, index 0 is the
    // field name and index 2 the collation, which is NULL for columns that hold no text; those are
    // entered with an empty string.
    static std::map<TString, TString> ColumnCollations(DataConnection& connection,
                                                       const TString& quotedTable) {
        std::map<TString, TString> out;
        for (const auto& row : Query(connection, u"SHOW FULL COLUMNS FROM " + quotedTable))
            out[row[0].GetString()] = row[2].IsNull() ? TString() : row[2].GetString();
        return out;
    }
};

TEST_F(MySQLServerTest, EachClassConnectsWithItsDialectAndSession) {
    struct Case {
        std::u16string_view classAttr;
        const BaseDialect* dialect;
        const char16_t* logged;
    };
    // Each row pairs a class attribute with the dialect its connection must choose and the start
    // of the log line it must write. All three reach the same server through the same driver, so
    // the differences come from the class alone.
    const Case cases[] = {
        {MySQLConstants::valueClassAttr,          MySQL41UnicodeDriverDialect::Singleton(),
         u"Connected to MySQL version \""                                                                                    },
        {AuroraConstants::valueClassAttr,         AuroraDialect::Singleton(),               u"Connected to Aurora version \""},
        {GoogleCloudSQLConstants::valueClassAttr, GoogleCloudSQLDialect::Singleton(),
         u"Connected to GoogleCloudSQL version \""                                                                           },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TString(c.classAttr).toStdString());
        // A new capture for each class, opened before connecting, so that a message from the
        // previous round cannot satisfy this one.
        LogCapture log;
        RefCntPtr<MySQLBaseConnection> connection = Connect(c.classAttr);
        ASSERT_TRUE(connection && connection->IsConnected());
        EXPECT_EQ(connection->GetBaseDialect(), c.dialect);
        // The log line holds the version twice: the server's raw string first, then the number
        // parsed from it. Joining both from the connection's own getters keeps the test
        // independent of the server release.
        const TString recognized =
            u"\", recognized as \"" + connection->GetServerVersion().GetAsString() + u"\"";
        EXPECT_TRUE(log.Contains(c.logged + connection->GetServerVersionString() + recognized));
        // MariaDB reports its own version numbers, which lie above those of the old MySQL servers,
        // so the parsed version must be at least 10.0.0.
        EXPECT_GE(connection->GetServerVersion().compare(VersionNumber(10, 0, 0)), 0);

        MySQLBaseODBCProtocol& protocol = ProtocolOf(*connection);
        // This is the version given to kDrivers for the registered name, not the real version of
        // the MariaDB library behind it. The driver-dependent choices checked here follow from it.
        EXPECT_EQ(protocol.GetDriverVersionString(), TString(u"5.3.0"));
        EXPECT_TRUE(protocol.CanCancelQueries());
        EXPECT_EQ(protocol.GetBaseDialect(),
                  c.classAttr == MySQLConstants::valueClassAttr
                      ? static_cast<const BaseDialect*>(MySQL41UnicodeDriverDialect::Singleton())
                      : c.dialect);
        // The session is the server's connection id, and the GUID prefix its hexadecimal form.
        const DataValue id = Value(*connection, u"SELECT CONNECTION_ID()");
        EXPECT_EQ(protocol.GetSessionID(), TString::number(static_cast<long long>(id.GetInt())));
        // The id is padded to eight upper-case hexadecimal digits: connection 255 gives
        // sid_000000FF_, while the session id itself stays the decimal text 255.
        EXPECT_EQ(protocol.GetGUIDPrefix(),
                  TString::Format(u"sid_%08llX_", static_cast<unsigned long long>(id.GetInt())));
        EXPECT_TRUE(
            log.Contains(u"MySQLBaseODBCProtocol::InitSession: CONNECTION_ID: " + protocol.GetSessionID()));
        // No SET NAMES with a 5.1 or later driver.
        EXPECT_FALSE(log.Contains(u"SET NAMES"));
        // The login may drop tables, so both probes ran and succeeded.
        EXPECT_TRUE(log.Contains(u"Can drop tables: Yes"));
        // Both capabilities depend on the outcome of the DROP probe; the login without that
        // privilege, tested further down, shows the opposite result.
        EXPECT_TRUE(connection->HasCapability(CAP_SELECT_INTO));
        EXPECT_TRUE(connection->HasCapability(CAP_CREATE_TEMP_TABLES));
        // The password never reaches the log.
        for (const auto& line : log.Lines())
            EXPECT_FALSE(line.text.contains(TString::fromUtf8(Server().password))) << line.text.toStdString();
    }
}

TEST_F(MySQLServerTest, TheServerCollationAndVariablesComeFromTheServer) {
    RefCntPtr<MySQLBaseConnection> connection = Connect(kMySQL);
    ASSERT_TRUE(connection);
    // The expected value is read from the server instead of being written here, so the test holds
    // whatever default collation the server was started with.
    const TString serverCollation = Value(*connection, u"SELECT @@collation_server").GetString();
    EXPECT_EQ(connection->GetServerCollationName(), serverCollation);
    EXPECT_EQ(connection->GetCollation(),
              MySQLBase41Dialect::Singleton(kMySQL)->TranslateCollationName(serverCollation));
    // "_" is a LIKE wildcard: only the exact name counts.
    EXPECT_EQ(connection->GetServerVariable(u"version", DT_STRING).GetString(),
              Value(*connection, u"SELECT @@version").GetString());
    EXPECT_TRUE(connection->GetServerVariable(u"no_such_variable", DT_STRING).IsSpecial());
    // As a LIKE pattern this name matches collation_server, because the final underscore stands
    // for any one character. The lookup must still come back special, which shows that the
    // returned name is compared exactly.
    EXPECT_TRUE(connection->GetServerVariable(u"collation_serve_", DT_STRING).IsSpecial());

    const auto& collations = connection->GetServerCollations();
    ASSERT_FALSE(collations.empty());
    // The entries are pairs of collation and character set, so the default pair ordering sorts by
    // collation name first.
    EXPECT_TRUE(std::is_sorted(collations.begin(), collations.end()));
    EXPECT_NE(std::find(collations.begin(), collations.end(),
                        std::make_pair(TString(u"latin1_german1_ci"), TString(u"latin1"))),
              collations.end());
    // Not connected: no collation.
    RefCntPtr<MySQLBaseConnection> idle =
        RefCntPtr<MySQLBaseConnection>(dynamic_cast<MySQLBaseConnection*>(connection->Clone().get()));
    // The clone has the attributes of the original but has not been connected, so its collation
    // must be unknown even though the original has already determined one.
    ASSERT_TRUE(idle);
    EXPECT_TRUE(idle->GetCollation().IsUnknown());
}

TEST_F(MySQLServerTest, ALoginWithoutTheDropPrivilegeGetsNoTemporaryTables) {
    const TString user = UniqueName(u"nodrop");
    // Creating users and granting rights goes through the administrator session. The new account
    // gets SELECT, INSERT and CREATE, so DROP is the right it lacks when the connection probes for
    // temporary table support.
    RefCntPtr<SQLODBCProtocol> admin = Admin();
    admin->ExecuteSQLImmediate(u"CREATE USER '" + user + u"'@'%' IDENTIFIED BY 'pw-nodrop'");
    admin->ExecuteSQLImmediate(u"GRANT SELECT, INSERT, CREATE ON `" + TString::fromUtf8(Server().database) +
                               u"`.* TO '" + user + u"'@'%'");
    // Removes the account however the test ends, including an early return from an ASSERT. It
    // holds its own reference to the administrator session, and it is declared before the
    // connection, so the connection object is released first and the user is dropped afterwards.
    struct DropUser {
        RefCntPtr<SQLODBCProtocol> admin;
        TString user;
        ~DropUser() { admin->ExecuteSQLImmediate(u"DROP USER '" + user + u"'@'%'"); }
    } dropUser{admin, user};

    // The probe runs while connecting, so the capture must already be in place.
    LogCapture log;
    RefCntPtr<MySQLBaseConnection> connection =
        Connect(kMySQL, {
                            {TString(DataConnection::attrUsername), user        },
                            {TString(DataConnection::attrPassword), u"pw-nodrop"}
    });
    ASSERT_TRUE(connection);
    EXPECT_TRUE(log.Contains(u"Can drop tables: No"));
    // Each capability must be defined and false, which differs from not being defined at all: the
    // failed probe has to record a definite no. The connection and its protocol are asked
    // separately because both must give the same answer.
    for (int capability : {20, 11, 16}) {
        EXPECT_TRUE(connection->IsCapabilityDefined(capability));
        EXPECT_FALSE(connection->HasCapability(capability));
        EXPECT_TRUE(connection->GetProtocol()->IsCapabilityDefined(capability));
        EXPECT_FALSE(connection->GetProtocol()->HasCapability(capability));
    }
}

TEST_F(MySQLServerTest, AWrongPasswordIsAConnectFailureNamingTheServer) {
    // Make is used instead of Connect because Connect would record the expected exception as a
    // test failure. The semicolon in the password is the separator of ODBC connect strings, so the
    // value also exercises quoting: the text after it must not be read as another keyword.
    RefCntPtr<DataConnection> connection =
        Make(kMySQL, {
                         {TString(DataConnection::attrPassword), u"wrong;pw"}
    });
    try {
        connection->Connect();
        FAIL() << "connected";
    } catch (const DataSourceException& e) {
        // The type must say that the password was wrong, while the messages carry both the
        // connector's own text with the host and the server's original reason.
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::IncorrectPassword);
        EXPECT_TRUE(e.GetConcatenatedMessages().contains(
            LookupTFmtStr(3926).arg(TString::fromUtf8(Server().host)).ToString()));
        EXPECT_TRUE(e.GetConcatenatedMessages().contains(u"Access denied"));
    }
}

TEST_F(MySQLServerTest, MetadataMarksEnumsWidensUnsignedBigintsAndGivesColumnCollations) {
    RefCntPtr<MySQLBaseConnection> connection = Connect(kMySQL);
    ASSERT_TRUE(connection);
    DroppedTables tables(*connection);
    // The bare name serves the relation and the table lookups; the quoted one is for SQL text and
    // for the clean-up.
    const TString name = UniqueName(u"meta");
    const TString quoted = tables.Add(u"`" + name + u"`");
    // Each column stands for one case: a signed and an unsigned 64-bit integer, an enum, the
    // table's default collation, a different collation of the same character set, another
    // character set, and binary data. The table is registered for dropping before it is created,
    // so a failure after creation leaves nothing behind.
    Execute(*connection, u"CREATE TABLE " + quoted +
                             u" (id BIGINT NOT NULL, big BIGINT UNSIGNED, colour ENUM('red','green'),"
                             u" swedish VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_swedish_ci,"
                             u" german VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_german1_ci,"
                             u" modern VARCHAR(20) CHARACTER SET utf8mb4, blobby BLOB, PRIMARY KEY (id))"
                             u" DEFAULT CHARSET latin1");
    // The relation is called m and the table has its own unique name, so the checks can tell which
    // of them the records use as parent: it must be m.
    connection->SetRelation(MakeRefCnt<SQLTableRelation>(u"m", QualifiedName(name)));

    LogCapture log;
    MetadataRecordList columns;
    connection->LoadMetadata(columns);
    std::map<TString, MetadataRecord> byName;
    for (const MetadataRecord& r : columns)
        byName[r.GetRemoteName()] = r;
    // Seven columns were declared. Because the map is keyed by remote name, a repeated name would
    // collapse and show up as a smaller count.
    ASSERT_EQ(byName.size(), 7u);
    for (const auto& [n, r] : byName)
        EXPECT_EQ(r.GetParentName(), QualifiedName(u"m")) << n.toStdString();

    EXPECT_EQ(byName[u"id"].GetLocalType(), DT_INTEGER);
    // BIGINT UNSIGNED reaches 18446744073709551615, while a signed 64-bit integer ends at
    // 9223372036854775807. The column is therefore bound as a real, at the price of exact digits
    // for large values, whereas the signed id column stays an integer.
    EXPECT_EQ(byName[u"big"].GetLocalType(), DT_REAL);
    EXPECT_TRUE(log.Contains(u"[Schema] Integer column bound as float (exceeds 64b precision): big"));
    // An enum is marked for a cast to its local type; an ordinary VARCHAR such as swedish is not.
    EXPECT_TRUE(byName[u"colour"].NeedsCastToLocalType());
    EXPECT_FALSE(byName[u"swedish"].NeedsCastToLocalType());
    EXPECT_TRUE(log.Contains(u"INFO: 1 enum columns in schema") || log.Contains(u"enum columns in schema"));
    EXPECT_TRUE(log.Contains(u") is an enum"));

    const MySQLBase41Dialect& d41 = *MySQLBase41Dialect::Singleton(kMySQL);
    EXPECT_EQ(byName[u"swedish"].GetCollation(), d41.TranslateCollationName(u"latin1_swedish_ci"));
    // The collation set on the column wins over the table default: german has its own, although
    // the table and its neighbour swedish use latin1_swedish_ci.
    EXPECT_EQ(byName[u"german"].GetCollation().GetName(), TString(u"LDE_S2"));
    EXPECT_TRUE(log.Contains(u"Collation: `german` latin1_german1_ci"));
    // Not a collation of the table: a server name the connector does not know.
    EXPECT_TRUE(byName[u"modern"].GetCollation().IsUnknown());
    EXPECT_TRUE(byName[u"blobby"].GetCollation().IsBinary());
    // The table was created with a default character set of latin1 and no collation, so the server
    // gives it that set's default. A table that does not exist falls back to the collation of the
    // server instead of failing.
    EXPECT_EQ(connection->GetTableCollationName(name), TString(u"latin1_swedish_ci"));
    EXPECT_EQ(connection->GetTableCollationName(u"no_such_table"), connection->GetServerCollationName());
}

TEST_F(MySQLServerTest, CustomSqlIsDescribedAsASubquery) {
    RefCntPtr<MySQLBaseConnection> connection = Connect(kMySQL);
    ASSERT_TRUE(connection);
    LogCapture log;
    // The custom query has no table behind it, so its column names and types can come only from
    // describing the statement itself.
    connection->SetRelation(MakeRefCnt<SQLTextRelation>(u"custom", u"SELECT 1 AS one, 'x' AS letter"));
    MetadataRecordList columns;
    connection->LoadMetadata(columns);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].GetRemoteName(), TString(u"one"));
    EXPECT_EQ(columns[1].GetLocalType(), DT_STRING);
    EXPECT_EQ(columns[1].GetParentName(), QualifiedName(u"custom"));
    // LIMIT 0 makes the server describe the columns without returning rows. The second log check
    // proves that this attempt was accepted and the connection did not fall back to running custom
    // SQL without the optimization.
    EXPECT_TRUE(log.Contains(u"LIMIT 0"));
    EXPECT_FALSE(log.Contains(u"Disabling custom SQL optimization"));
}

TEST_F(MySQLServerTest, ForeignKeysComeFromInformationSchema) {
    RefCntPtr<MySQLBaseConnection> connection = Connect(kMySQL);
    ASSERT_TRUE(connection);
    DroppedTables tables(*connection);
    const TString parent = UniqueName(u"parent");
    const TString child = UniqueName(u"child");
    // The child first: it is dropped first.
    tables.Add(u"`" + child + u"`");
    // InnoDB refuses to drop a table that another one still references, so the parent has to come
    // after the child in the drop list.
    tables.Add(u"`" + parent + u"`");
    // The creation order is the reverse of the drop order, since the child's constraint needs an
    // existing parent. InnoDB is named explicitly because an engine without foreign key support
    // would leave nothing to read.
    Execute(*connection, u"CREATE TABLE `" + parent + u"` (id INT PRIMARY KEY) ENGINE=InnoDB");
    Execute(*connection, u"CREATE TABLE `" + child + u"` (id INT, pid INT, CONSTRAINT fk_" + child +
                             u" FOREIGN KEY (pid) REFERENCES `" + parent + u"` (id)) ENGINE=InnoDB");
    MetadataRecordList keys;
    // The protocol is called directly with the child table and its database, and appends one
    // record for the single key column.
    ProtocolOf(*connection)
        .ReadForeignKeys(
            {
                {TString(DataConnection::attrTablename), child                               },
                {TString(DataConnection::attrDatabase),  TString::fromUtf8(Server().database)}
    },
            keys);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].GetClass(), MetadataRecord::MC_FOREIGN_KEY);
    // The record carries the constraint name as its remote name, the referring column as its local
    // name and the referenced column as its parent name. For this key that is child.pid pointing
    // to parent.id, and the ordinal counts from 1.
    EXPECT_EQ(keys[0].GetRemoteName(), u"fk_" + child);
    EXPECT_EQ(keys[0].GetLocalName(), QualifiedName(child, u"pid"));
    EXPECT_EQ(keys[0].GetParentName(), QualifiedName(parent, u"id"));
    EXPECT_EQ(keys[0].GetOrdinal(), 1);
}

// Builds a text column for the table and index tests. A width of 0 leaves the record without one,
// which the index test relies on to make the connector look the width up on the server.
MetadataRecord StringColumn(const TString& name, long remoteType, const Collation& collation,
                            long width = 0) {
    MetadataRecord column(MetadataRecord::MC_COLUMN, name, remoteType, DT_STRING);
    column.SetCollation(collation);
    if (width > 0)
        column.SetWidth(width);
    return column;
}

TEST_F(MySQLServerTest, TemporaryTablesTakeServerCollationsAndIndexesTakePrefixes) {
    RefCntPtr<MySQLBaseConnection> connection = Connect(kMySQL);
    ASSERT_TRUE(connection);
    const MySQLBase41Dialect& d41 = *MySQLBase41Dialect::Singleton(kMySQL);
    const TString name = connection->GenerateTempTableName(u"Extract", false);
    const TString session = connection->GetProtocol()->GetSessionID();
    // The session id is part of the generated name, which is what lets the clean-up find the
    // tables of its own session.
    EXPECT_TRUE(name.startsWith(u"#Veltara_" + session + u"_Extract_"));
    DroppedTables tables(*connection);
    // The name begins with a hash sign, so it must be quoted: unquoted, MySQL would read the rest
    // of the line as a comment.
    tables.Add(d41.QuoteIdentifier(name));

    MetadataRecord id(MetadataRecord::MC_COLUMN, u"id", SQL_BIGINT, DT_INTEGER);
    id.SetNullability(MetadataRecord::NULLABLE_NO);
    // The text columns cover the ways a collation can be resolved: a known server collation, the
    // binary one, one without a match in the column's character set, and none at all.
    const MetadataRecordList columns = {
        id,
        StringColumn(u"german", 129, d41.TranslateCollationName(u"latin1_german1_ci"), 20),
        StringColumn(u"raw", 129, GetBinaryCollation(), 20),
        StringColumn(u"wide", 130, Collation(u"LFR_S2", 0), 40),
        StringColumn(u"plain", 129, GetUnknownCollation()),
        MetadataRecord(MetadataRecord::MC_COLUMN, u"day", 133, DT_DATE),
        MetadataRecord(MetadataRecord::MC_COLUMN, u"ok", 0, DT_BOOLEAN),
    };
    connection->CreateTableImpl(QualifiedName(name), columns, true);
    const auto collations = ColumnCollations(*connection, d41.QuoteIdentifier(name));
    EXPECT_EQ(collations.at(u"german"), TString(u"latin1_german1_ci"));
    // The binary collation becomes the binary collation of the column's own character set, here
    // latin1_bin, so the column remains text.
    EXPECT_EQ(collations.at(u"raw"), TString(u"latin1_bin"));
    // No server collation of the utf8 character set by that name: the set alone, with its default.
    EXPECT_TRUE(collations.at(u"wide").startsWith(u"utf8")) << collations.at(u"wide").toStdString();
    EXPECT_TRUE(collations.at(u"plain").startsWith(u"latin1")) << collations.at(u"plain").toStdString();

    // Rows through the protocol's inserter.
    std::vector<TupleRef> tuples;
    // The values must follow the order of the column list, since they carry no names: id, german,
    // raw, wide, plain, day and ok. The accented letters reveal an encoding mistake on the way in
    // or out, and ok is true only in row 2.
    for (int i = 1; i <= 3; ++i)
        tuples.push_back(MakeRefCnt<Tuple>(std::vector<DataValue>{
            DataValue::MakeInt(i), DataValue::MakeString(u"Stra\u00dfe"), DataValue::MakeString(u"x"),
            DataValue::MakeString(u"caf\u00e9"), DataValue::MakeString(u"plain"),
            DataValue::MakeDate(DateTime(2015, 8, 17)), DataValue::MakeBool(i == 2)}));
    connection->InsertDataImpl(QualifiedName(name), columns, MakeRefCnt<BufferedTupleSource>(columns, tuples),
                               {});
    EXPECT_EQ(Value(*connection, u"SELECT COUNT(*) FROM " + d41.QuoteIdentifier(name)).GetInt(), 3);
    // Reading the accented text back from one utf8 and one latin1 column shows that both character
    // sets survive the round trip.
    EXPECT_EQ(
        Value(*connection, u"SELECT wide FROM " + d41.QuoteIdentifier(name) + u" WHERE id = 1").GetString(),
        TString(u"caf\u00e9"));
    EXPECT_EQ(
        Value(*connection, u"SELECT german FROM " + d41.QuoteIdentifier(name) + u" WHERE id = 1").GetString(),
        TString(u"Stra\u00dfe"));

    // Indexes of text columns take a prefix: the longest one for TEXT and a long VARCHAR, the width of
    // a short VARCHAR (which the server then keeps as an index of the whole column); the listing gives
    // the widths the records lack.
    Execute(*connection, u"ALTER TABLE " + d41.QuoteIdentifier(name) +
                             u" ADD COLUMN notes TEXT, ADD COLUMN longer VARCHAR(100)");
    LogCapture log;
    // The two columns added by ALTER TABLE are unknown to the original column list, and german is
    // passed here without its width of 20. The expected log lines show that notes was recognised
    // as text and that the 20 was recovered from the table listing.
    connection->IndexTableImpl(QualifiedName(name),
                               {StringColumn(u"notes", 129, GetUnknownCollation()),
                                StringColumn(u"longer", 129, GetUnknownCollation()),
                                StringColumn(u"german", 129, GetUnknownCollation()), id});
    EXPECT_TRUE(log.Contains(u"`notes` text"));
    EXPECT_TRUE(log.Contains(u"(`german`(20))"));
    std::map<TString, DataValue> prefixes;
    // In the rows of SHOW INDEX, index 4 is the column name and index 7 the prefix length, which
    // is NULL when the whole column is indexed.
    for (const auto& row : Query(*connection, u"SHOW INDEX FROM " + d41.QuoteIdentifier(name)))
        prefixes[row[4].GetString()] = row[7];
    // The longest prefix is 63 characters. VARCHAR(100) exceeds it and is cut to 63, as is TEXT;
    // german fits with its 20, and a prefix as long as the column is reported as NULL. The integer
    // id takes no prefix.
    EXPECT_EQ(prefixes.at(u"notes").GetInt(), 63);
    EXPECT_EQ(prefixes.at(u"longer").GetInt(), 63);
    EXPECT_TRUE(prefixes.at(u"german").IsNull());
    EXPECT_TRUE(prefixes.at(u"id").IsNull());
}

TEST_F(MySQLServerTest, CleanUpDropsOnlyThisSessionsLeftOverTables) {
    RefCntPtr<MySQLBaseConnection> connection = Connect(kMySQL);
    ASSERT_TRUE(connection);
    MySQLBaseODBCProtocol& protocol = ProtocolOf(*connection);
    const TString session = protocol.GetSessionIdText();
    // With an empty session id the names below would belong to no session, and the test would
    // prove nothing.
    ASSERT_FALSE(session.empty());
    // Another session whose id begins with this one's: its tables must stay.
    const TString mine = u"#Veltara_" + session + u"_left_over";
    // For session 12 the two names are #Veltara_12_left_over and #Veltara_125_live. Both begin
    // with #Veltara_12, so a clean-up that matched the id without the underscore after it would
    // also delete the table of session 125.
    const TString theirs = u"#Veltara_" + session + u"5_live";
    // This session's clean-up must leave the second table alone, so the test has to drop it
    // itself. Dropping the first one again does no harm, thanks to IF EXISTS.
    DroppedTables tables(*connection);
    tables.Add(u"`" + mine + u"`");
    tables.Add(u"`" + theirs + u"`");
    Execute(*connection, u"CREATE TABLE `" + mine + u"` (c INT)");
    Execute(*connection, u"CREATE TABLE `" + theirs + u"` (c INT)");

    LogCapture log;
    protocol.CleanupTempTables();
    EXPECT_TRUE(
        log.Contains(u"MySQLBaseODBCProtocol::CleanupTempTables:  Removing temp table '" + mine + u"'"));
    // The pattern deliberately has no underscore after the session id, so it would find either
    // table. The escaped underscore before the id is literal and not a wildcard.
    const TString like = u"SHOW TABLES LIKE '#Veltara\\_" + session + u"%'";
    std::vector<TString> left;
    for (const auto& row : Query(*connection, like))
        left.push_back(row[0].GetString());
    // Comparing the whole list checks both halves at once: the session's own table is gone and the
    // other one is still there.
    EXPECT_EQ(left, std::vector<TString>{theirs});

    // A MySQL-class session without a database cleans nothing up.
    RefCntPtr<MySQLBaseConnection> noDatabase =
        Connect(kMySQL, {
                            {TString(DataConnection::attrDatabase), u""}
    });
    ASSERT_TRUE(noDatabase);
    // A second capture is needed because the first one already holds the removal message from the
    // clean-up above.
    LogCapture quiet;
    ProtocolOf(*noDatabase).CleanupTempTables();
    EXPECT_FALSE(quiet.Contains(u"Removing temp table"));
}

TEST_F(MySQLServerTest, AQueryIsStreamedThroughTheConnection) {
    RefCntPtr<MySQLBaseConnection> connection = Connect(u"aurora");
    ASSERT_TRUE(connection);
    // The seq_1_to_200000 table is virtual: MariaDB's sequence engine produces the numbers on
    // demand, so a large result needs no stored data.
    TupleSourceRef rows = connection->RunQuery(
        SQLQuery(u"SELECT seq, CONCAT('row ', seq) AS label FROM seq_1_to_200000", false), {});
    ASSERT_TRUE(rows);
    long long count = 0;
    long long sum = 0;
    TString last;
    // Only the running totals and the last label are kept, so the test itself never holds the
    // whole result in memory.
    while (rows->HasMoreTuples()) {
        const TupleRef row = rows->NextTuple();
        ++count;
        sum += row->GetDataValue(0).GetInt();
        last = row->GetDataValue(1).GetString();
    }
    EXPECT_EQ(count, 200000);
    // The numbers from 1 to n add up to n(n+1)/2, here 20000100000, which needs more than 32 bits.
    // Together with the count, the sum exposes a row that was lost and replaced by a repeated one,
    // which the count alone would miss.
    EXPECT_EQ(sum, 200000LL * 200001LL / 2);
    EXPECT_EQ(last, TString(u"row 200000"));
}

TEST_F(MySQLServerTest, DatabasesAreCreatedAndDeletedThroughTheRegisteredCallbacks) {
    // The callbacks are looked up by class attribute. The MySQL class has both of them, while the
    // Cloud SQL class has no registration, which the lookup reports as a null pointer.
    const Protocol::DatabaseRegistration* callbacks = Protocol::FindDatabase(kMySQL);
    ASSERT_TRUE(callbacks && callbacks->create && callbacks->remove);
    EXPECT_EQ(Protocol::FindDatabase(TString(GoogleCloudSQLConstants::valueClassAttr)), nullptr);
    const TString database = UniqueName(u"made");
    // The new database name replaces the fixture's own in the attributes, so create and remove are
    // told which database to act on while the login stays the same.
    const ConnectionAttributes attrs =
        Attributes(kMySQL, {
                               {TString(DataConnection::attrDatabase), database}
    });
    callbacks->create(attrs, GetUnknownCollation());
    // This connection uses the fixture's database, not the new one, so it can list databases
    // before and after the removal without depending on the one being deleted.
    RefCntPtr<MySQLBaseConnection> connection = Connect(kMySQL);
    ASSERT_TRUE(connection);
    EXPECT_EQ(Query(*connection, u"SHOW DATABASES LIKE '" + database + u"'").size(), 1u);
    callbacks->remove(attrs);
    EXPECT_TRUE(Query(*connection, u"SHOW DATABASES LIKE '" + database + u"'").empty());
    try {
        // An empty name must be refused with exactly this one message. The messages are compared
        // for equality and not searched, so additional text, such as an error from the server,
        // would fail the test.
        callbacks->create(Attributes(kMySQL,
                                     {
                                         {TString(DataConnection::attrDatabase), u""}
        }),
                          GetUnknownCollation());
        FAIL() << "made a database without a name";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetConcatenatedMessages(), LookupTStr(6004));
    }
}

} // namespace
