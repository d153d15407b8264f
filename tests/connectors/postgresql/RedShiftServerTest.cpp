// The Redshift connector against the PostgreSQL server of the pg fixture. Each test's login sees a
// small Redshift catalogue of its own (stv_slices, pg_table_def and the + operator on texts, in a
// schema on its search path), so the cluster probe, its recognised errors and the catalogue queries run
// for real; psqlODBC stands in for the PostgreSQL and the Amazon driver.
#include "FamilyServerFixture.h"
#include "connectors/postgresql/PostgreSQLODBCProtocol.h"
#include "connectors/postgresql/RedShiftConnection.h"
#include "connectors/postgresql/RedShiftDialect.h"
#include "connectors/postgresql/RedShiftDriverResolver.h"
#include "connectors/postgresql/RedShiftProtocol.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/DialectFunction.h"
#include "platform/zyndata/SQLTableRelation.h"

namespace {

// The value tests put in the class attribute. Prepare registers the RedShift callbacks under it,
// so the attributes built by LoginAttributes and that registration have to keep using the same
// constant.
const TString kClass(RedShiftConstants::valueClassAttr);
const TString kSingleNode(RedShiftConstants::attrSingleNode);
// These two names decide which driver a test works with: Prepare installs whatever is listed under
// them, and a test that lists kAmazon as well expects the resolver to prefer it.
const TString kUnicode(PostgreSQLConstants::sDriverNameUnicode);
const TString kAmazon(RedShiftConstants::sAmazonDriver64);

// A login whose search path starts with a schema holding the Redshift catalogue objects.
class RedshiftLogin {
public:
    // Two and Four set how many rows stv_slices returns. FetchError also returns two rows, but
    // raises an error when the reading statement fetches 10000 rows at a time. NoCatalogue creates
    // the role and its schema and nothing else.
    enum Slices { Two, Four, FetchError, NoCatalogue };

    // Every statement runs in the admin session, and the order matters: the role has to exist
    // before it can be granted rights or own a schema, and the view on the slices needs its
    // function first. The name serves as both role and schema name, so it has to be unique on the
    // server.
    RedshiftLogin(IProtocol& admin, const TString& name, Slices slices) : m_admin(admin), m_name(name) {
        const TString schema = Quoted();
        Run(u"CREATE ROLE " + schema + u" LOGIN PASSWORD 'rs-pw'");
        Run(u"GRANT ALL ON DATABASE zyntest TO " + schema);
        Run(u"CREATE SCHEMA " + schema + u" AUTHORIZATION " + schema);
        // A role's search_path setting applies to sessions that start afterwards, so it has to be
        // in place before the test connects as this login. With the login's schema first, an
        // unqualified stv_slices or pg_table_def resolves to the views made below.
        Run(u"ALTER ROLE " + schema + u" SET search_path = " + schema + u", public");
        // The role, schema and search path already exist here, so such a login can connect, but
        // queries on stv_slices or pg_table_def fail because the names resolve to nothing.
        if (slices == NoCatalogue)
            return;
        // The FetchError body looks at current_query(), the statement the client sent. A cursor
        // read such as "FETCH 10000 IN ..." matches the ILIKE pattern in either letter case and
        // raises the error; a read with another fetch size gets the two rows.
        const TString body =
            slices == Four ? u"RETURN QUERY SELECT generate_series(1, 4);"
            : slices == Two
                ? u"RETURN QUERY SELECT generate_series(1, 2);"
                : u"IF current_query() ILIKE '%fetch 10000 in%' THEN RAISE EXCEPTION 'Fetch size 10000 "
                  u"exceeds the limit of 1000 for a single node configuration.'; END IF; RETURN QUERY "
                  u"SELECT generate_series(1, 2);";
        // The body needs plpgsql for IF and RAISE. The $$ quoting lets it hold single quotes
        // without doubling them.
        Run(u"CREATE FUNCTION " + schema + u".zyn_slices() RETURNS SETOF int LANGUAGE plpgsql AS $$ BEGIN " +
            body + u" END $$");
        // A function that returns a plain int set gives its single column the alias as name, so
        // the view has one column called slice. The function runs when the view is read, not when
        // it is created, which is what lets FetchError fail in the middle of a probe.
        Run(u"CREATE VIEW " + schema + u".stv_slices AS SELECT * FROM " + schema + u".zyn_slices() AS slice");
        // Lists ordinary tables and views of the whole database, not just those of the login's
        // schema, so a test can find a table it made in another schema. The name columns are cast
        // to text, the type the + operator below is defined for.
        Run(u"CREATE VIEW " + schema +
            u".pg_table_def AS SELECT DISTINCT n.nspname::text AS schemaname, c.relname::text AS tablename "
            u"FROM "
            u"pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'v')");
        // Joins with ||, so a null on either side makes the result null.
        Run(u"CREATE FUNCTION " + schema +
            u".zyn_plus(text, text) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT $1 || $2'");
        // PostgreSQL has no + for two texts of its own. Operators are looked up along the search
        // path like tables, so only sessions with this schema on their path can use it
        // unqualified.
        Run(u"CREATE OPERATOR " + schema + u".+ (LEFTARG = text, RIGHTARG = text, FUNCTION = " + schema +
            u".zyn_plus)");
        // Has to come last: ALL TABLES covers the relations that exist at this moment, views
        // included. The admin session created the views, so owning the schema alone would not let
        // the login read them.
        Run(u"GRANT ALL ON ALL TABLES IN SCHEMA " + schema + u" TO " + schema);
    }
    // Sessions of the role are ended first, because their locks could hold up the drops. DROP
    // OWNED then takes away remaining grants, such as the one on the database, since a role that
    // still holds privileges cannot be dropped. Exceptions stop here because one leaving a
    // destructor ends the process; the first failure skips the remaining statements.
    ~RedshiftLogin() {
        try {
            Run(u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = '" + m_name + u"'");
            Run(u"DROP SCHEMA " + Quoted() + u" CASCADE");
            Run(u"DROP OWNED BY " + Quoted() + u" CASCADE");
            Run(u"DROP ROLE " + Quoted());
        } catch (const VeltaraException&) {
        }
    }

    const TString& Name() const { return m_name; }
    // Puts the name in double quotes without doubling any inside it, so names must not contain a
    // double quote. Use this form for identifiers and Name() where the bare name is wanted, as in
    // attributes and QualifiedName.
    TString Quoted() const { return u"\"" + m_name + u"\""; }
    // Runs as the admin, not as this login. Whatever a test creates through it belongs to the
    // admin unless the statement says AUTHORIZATION, which is why the tests follow CREATE TABLE
    // with a GRANT.
    void Run(const TString& sql) { m_admin.ExecuteSQLImmediate(sql); }

private:
    // Only a reference, used again by the destructor, so the admin protocol has to outlive the
    // login.
    IProtocol& m_admin;
    TString m_name;
};

// Each test runs its body through InChild and calls Prepare first; m_admin is set only there, and
// both RedshiftLogin and RunningStatement depend on it.
class RedShiftServerTest : public FamilyServerTest {
protected:
    // Inside the child: drivers, the admin session and the resolver's first search.
    void Prepare(std::vector<FamilyDriver> drivers) {
        // Comes before the admin protocol is made, since that protocol already needs an installed
        // driver to connect through.
        m_drivers.Install(drivers);
        // The admin session uses the PostgreSQL class rather than kClass, so it works as an
        // ordinary PostgreSQL connection beside the Redshift one under test.
        ConnectionAttributes admin = ServerAttributes(TString(PostgreSQLConstants::valueClassAttr));
        m_admin = MakeRefCnt<PostgreSQLODBCProtocol>(admin);
        Protocol::RegisterProtocol(
            kClass, RedShiftProtocol::NewProtocol, RedShiftProtocol::NormalizeConnectionInfo,
            RedShiftDriverResolver::GetDriverBitness, RedShiftProtocol::MatchesConnectionAttr);
    }

    // Starts from the fixture's server attributes and replaces the user and password. The password
    // has to match the one in the CREATE ROLE statement of RedshiftLogin; change both together.
    ConnectionAttributes LoginAttributes(const RedshiftLogin& login) const {
        ConnectionAttributes attrs = ServerAttributes(kClass);
        attrs[TString(DataConnection::attrUsername)] = login.Name();
        attrs[TString(DataConnection::attrPassword)] = u"rs-pw";
        return attrs;
    }

    // The statement the protocol's session runs now, as the admin session sees it.
    TString RunningStatement(IProtocol& protocol) {
        // The process id is read before the large query starts. Asked for afterwards, this SELECT
        // would itself be the latest statement of the session and hide the one of interest.
        const std::int64_t pid = Value(protocol, u"SELECT pg_backend_pid()").GetInt();
        // 50000 rows are more than one fetch of 10000, so the result is still unfinished when the
        // admin session looks.
        SQLQuery query(u"SELECT g FROM generate_series(1, 50000) AS g", false);
        TupleSourceRef rows = protocol.RunQuery(query, {});
        // Called for its effect: asking for the first row makes the driver fetch, so the session's
        // latest statement shows the fetch size in use.
        rows->HasMoreTuples();
        const TString statement =
            Value(*m_admin, TString::Format(u"SELECT query FROM pg_stat_activity WHERE pid = %lld",
                                            static_cast<long long>(pid)))
                .GetString()
                .toLower();
        // The result is closed only after the admin session has read the statement, because
        // closing it may send another statement and replace the text in pg_stat_activity.
        rows->Shutdown();
        return statement;
    }

    ProtocolRef m_admin;
};

// Each case connects with a different catalogue and checks two things: the single-node attribute
// the protocol ends up with, and the fetch size its session really uses. Four slices give "no" and
// fetches of 10000 rows; two slices, a missing catalogue or the fetch-size error give "yes".
TEST_F(RedShiftServerTest, TheProbeTunesTheFetchSizeToTheClusterShape) {
    InChild([&] {
        Prepare({
            {kUnicode, "13.02.0000", true}
        });
        // Here given is the single-node attribute supplied before connecting, shape the value
        // expected afterwards, and largeFetch whether the running statement should fetch 10000
        // rows. In "said multi-node" the two differ: "no" goes in, the fetch error contradicts it,
        // and "yes" comes out.
        struct Case {
            const char* name;
            RedshiftLogin::Slices slices;
            const char16_t* given;
            const char16_t* shape;
            bool largeFetch;
        };
        const Case cases[] = {
            {"two slices",          RedshiftLogin::Two,         u"",   u"yes", false},
            {"four slices",         RedshiftLogin::Four,        u"",   u"no",  true },
            {"said multi-node",     RedshiftLogin::FetchError,  u"no", u"yes", false},
            {"no catalogue",        RedshiftLogin::NoCatalogue, u"",   u"yes", false},
            {"kept when it agrees", RedshiftLogin::Four,        u"no", u"no",  true },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // A new login for each case keeps the catalogues apart. Declared before the protocol,
            // it is destroyed after it, so the session is released before its role and schema are
            // dropped.
            RedshiftLogin login(*m_admin, UniqueName(u"zyn_rs"), c.slices);
            ConnectionAttributes attrs = LoginAttributes(login);
            // The attribute is left out altogether unless the case supplies one, so that the probe
            // also runs with no earlier answer to start from.
            if (*c.given)
                attrs[kSingleNode] = c.given;
            // Starts before NewProtocol because the probe runs while the protocol is being made,
            // and its message would otherwise be missed.
            LogCapture log;
            ProtocolRef protocol = RedShiftProtocol::NewProtocol(attrs);
            EXPECT_EQ(protocol->GetConnectionAttribute(kSingleNode), TString(c.shape));
            const TString statement = RunningStatement(*protocol);
            // The driver fetches 10000 rows at a time only on a multi-node cluster.
            EXPECT_EQ(statement.contains(u"fetch 10000 in"), c.largeFetch) << statement.toStdString();
            EXPECT_TRUE(protocol->HasCapability(240));
            // The "yes" of this case could also come from the two slices, so the log line is what
            // shows that the server's error was recognised. The loop looks through all the lines
            // because others may be logged at the same level.
            if (c.slices == RedshiftLogin::FetchError) {
                bool recognised = false;
                for (const auto& line : log.LinesAt(3))
                    recognised =
                        recognised ||
                        line.text == u"RedShiftProtocol::IsSingleNode: Detected single-node instance.";
                EXPECT_TRUE(recognised);
            }
        }
    });
}

// One table is looked up twice: by a login that has the Redshift catalogue, and by one that lacks
// it and has to get the same single table through ODBC.
TEST_F(RedShiftServerTest, SchemasAndTablesComeFromRedshiftsCatalogueWithTheODBCFallBack) {
    InChild([&] {
        Prepare({
            {kUnicode, "13.02.0000", true}
        });
        RedshiftLogin login(*m_admin, UniqueName(u"zyn_rs"), RedshiftLogin::Two);
        // The apostrophe in the schema name is deliberate: the name has to survive both as an
        // identifier and as a string literal in the catalogue query.
        const TString quotedSchema = u"\"" + UniqueName(u"zyn_o'brien") + u"\"";
        // Removes the surrounding double quotes: a quoted name of 12 characters gives mid(1, 10),
        // the 10 between them. The bare form is what the catalogue reports and what the filter
        // needs.
        const TString schema = quotedSchema.mid(1, quotedSchema.GetLength() - 2);
        login.Run(u"CREATE SCHEMA " + quotedSchema + u" AUTHORIZATION " + login.Quoted());
        login.Run(u"CREATE TABLE " + quotedSchema + u".sales (id INTEGER)");
        login.Run(u"GRANT SELECT ON " + quotedSchema + u".sales TO " + login.Quoted());
        // Removes the extra schema, which lies outside the login's own. Locals are destroyed in
        // reverse order, so this runs after the protocols declared below are released and while
        // login, which it uses, still exists. As in ~RedshiftLogin, no exception may leave the
        // destructor.
        struct Drop {
            RedshiftLogin& l;
            TString s;
            ~Drop() {
                try {
                    l.Run(u"DROP SCHEMA " + s + u" CASCADE");
                } catch (const VeltaraException&) {
                }
            }
        } drop{login, quotedSchema};

        ProtocolRef ref = RedShiftProtocol::NewProtocol(LoginAttributes(login));
        // The reference cast throws std::bad_cast if the factory returned some other protocol, so
        // the test cannot go on with the wrong class.
        auto& protocol = dynamic_cast<RedShiftProtocol&>(*ref);
        std::vector<TString> schemas;
        protocol.EnumerateSchemas({}, schemas);
        EXPECT_NE(std::find(schemas.begin(), schemas.end(), schema), schemas.end());
        EXPECT_NE(std::find(schemas.begin(), schemas.end(), TString(u"public")), schemas.end());

        // Begins after the schema listing, so the log checks that follow see only what
        // EnumerateTables writes.
        LogCapture log;
        const ConnectionAttributes filter = {
            {TString(DataConnection::attrSchema),    schema  },
            {TString(DataConnection::attrTablename), u"sales"}
        };
        std::vector<QualifiedName> names;
        protocol.EnumerateTables(filter, names, false);
        EXPECT_EQ(names, (std::vector<QualifiedName>{QualifiedName(schema, u"sales")}));
        // An empty list shows that the catalogue query succeeded and the ODBC fallback was not
        // used. The streamed text is evaluated only when the check fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(log.LinesAt(3).empty()) << log.LinesAt(3).front().text.toStdString();
        // Checks that the filter reached the query as a literal quoted by the dialect, apostrophe
        // included.
        EXPECT_TRUE(
            log.Contains(u"td.schemaname = " + RedShiftDialect::Singleton()->QuoteStringLiteral(schema)));
        // The search path was set from the schema list, public first.
        EXPECT_TRUE(Value(protocol, u"SHOW search_path").GetString().startsWith(u"public, "));

        // Without Redshift's catalogue the ODBC catalogue answers, after a warning.
        RedshiftLogin plain(*m_admin, UniqueName(u"zyn_rs"), RedshiftLogin::NoCatalogue);
        // The second login needs USAGE on the schema as well as SELECT on the table. Its
        // destructor runs before that of drop and removes these grants with DROP OWNED.
        login.Run(u"GRANT USAGE ON SCHEMA " + quotedSchema + u" TO " + plain.Quoted());
        login.Run(u"GRANT SELECT ON " + quotedSchema + u".sales TO " + plain.Quoted());
        ProtocolRef other = RedShiftProtocol::NewProtocol(LoginAttributes(plain));
        // Clearing after the connection is made discards what the probe logged for the missing
        // catalogue, so the first line found below belongs to EnumerateTables. The names are
        // emptied so that the size counts this call's result alone.
        log.Clear();
        names.clear();
        dynamic_cast<RedShiftProtocol&>(*other).EnumerateTables(filter, names, false);
        EXPECT_EQ(names.size(), 1u);
        ASSERT_FALSE(log.LinesAt(3).empty());
        EXPECT_TRUE(log.LinesAt(3).front().text.startsWith(
            u"RedShiftProtocol::EnumerateTables: Warning. Query failed"));
    });
}

// Follows a connection from Connect through column metadata to reading a large result, using a
// login with four slices so that the multi-node fetch size is in effect.
TEST_F(RedShiftServerTest, TheConnectionConnectsDescribesAndStreams) {
    InChild([&] {
        Prepare({
            {kUnicode, "13.02.0000", true}
        });
        RedshiftLogin login(*m_admin, UniqueName(u"zyn_rs"), RedshiftLogin::Four);
        login.Run(u"CREATE TABLE " + login.Quoted() + u".facts (n INTEGER, s VARCHAR(20), d DATE)");
        login.Run(u"GRANT ALL ON " + login.Quoted() + u".facts TO " + login.Quoted());
        // Row g holds the number g, the text 'r' followed by g, and the date g days after
        // 2021-01-01; row 1 is therefore 1, 'r1', 2021-01-02.
        login.Run(u"INSERT INTO " + login.Quoted() +
                  u".facts SELECT g, 'r' || g, DATE '2021-01-01' + g FROM "
                  u"generate_series(1, 30000) AS g");

        auto connection = MakeRefCnt<RedShiftConnection>(LoginAttributes(login));
        LogCapture log;
        connection->Connect();
        EXPECT_TRUE(
            log.Contains(u"Connected to RedShift version \"" + connection->GetServerVersionString() + u"\""));
        EXPECT_EQ(connection->GetBaseDialect(), RedShiftDialect::Singleton());
        EXPECT_TRUE(connection->HasCapability(CAP_CREATE_TEMP_TABLES));
        // With "no" here, the 30000 rows below arrive in several fetches of 10000, so the reading
        // loop crosses fetch boundaries.
        EXPECT_EQ(connection->GetProtocol()->GetConnectionAttribute(kSingleNode), TString(u"no"));

        connection->SetRelation(MakeRefCnt<SQLTableRelation>(u"F", QualifiedName(login.Name(), u"facts")));
        MetadataRecordList columns;
        connection->LoadMetadata(columns);
        // ASSERT rather than EXPECT, because the lines below index the three columns. They are
        // expected in table order: n, s, d.
        ASSERT_EQ(columns.size(), 3u);
        EXPECT_EQ(columns[0].GetLocalType(), DT_INTEGER);
        EXPECT_EQ(columns[1].GetLocalType(), DT_STRING);
        EXPECT_EQ(columns[2].GetLocalType(), DT_DATE);
        EXPECT_EQ(connection->GetCollation(), GetBinaryCollation());

        SQLQuery query(u"SELECT n, s FROM " + login.Quoted() + u".facts ORDER BY n", false);
        TupleSourceRef rows = connection->GetProtocol()->RunQuery(query, {});
        // The count alone would miss one row lost and another delivered twice; the sum catches
        // that. For 1 to 30000 it is 30000 * 30001 / 2 = 450015000.
        std::int64_t count = 0, sum = 0;
        while (rows->HasMoreTuples()) {
            TupleRef row = rows->NextTuple();
            ++count;
            sum += row->GetDataValue(0).GetInt();
            // A spot check well past the first 10000 rows, where text and number must still belong
            // to the same row. It relies on the ORDER BY n of the query.
            if (count == 12345) {
                EXPECT_EQ(row->GetDataValue(1).GetString(), TString(u"r12345"));
            }
        }
        EXPECT_EQ(count, 30000);
        EXPECT_EQ(sum, 30000LL * 30001 / 2);
    });
}

// Installs version 9.3.300, just below the 9.3.400 the error message has to name. The connection
// object is created outside the try block, so it is Connect that is expected to refuse.
TEST_F(RedShiftServerTest, AnOldPostgreSQLDriverIsRefused) {
    InChild([&] {
        Prepare({
            {kUnicode, "9.3.300", true}
        });
        RedshiftLogin login(*m_admin, UniqueName(u"zyn_rs"), RedshiftLogin::Two);
        auto connection = MakeRefCnt<RedShiftConnection>(LoginAttributes(login));
        try {
            connection->Connect();
            // Reached only when Connect returns normally. It records a failure without throwing,
            // so the handler below does not swallow it; an exception of another type is not caught
            // here either.
            ADD_FAILURE() << "connected with a driver below the minimum";
        } catch (const DataSourceException& e) {
            EXPECT_EQ(e.GetType(), DataSourceExceptionType::NoDriver);
            EXPECT_TRUE(e.GetConcatenatedMessages().contains(u"9.3.400"))
                << e.GetConcatenatedMessages().toStdString();
        }
    });
}

// Installs both drivers, checks that the Amazon one is chosen, and then that the connection has
// the capabilities set for it and really logs in.
TEST_F(RedShiftServerTest, TheAmazonDriverGetsItsKeysAndCapabilities) {
    InChild([&] {
        Prepare({
            {kUnicode, "13.02.0000", true},
            {kAmazon,  "1.4.0",      true}
        });
        // Everything below describes the Amazon driver, so the test stops here if the other one
        // was picked.
        ASSERT_TRUE(RedShiftDriverResolver::IsAmazonDriver());
        // A password with connect-string delimiters reaches the server in the braces the Amazon form always
        // uses.
        ASSERT_FALSE(m_server.logins.empty());
        // Takes a login of the fixture's server instead of a RedshiftLogin, whose fixed password
        // contains no connect-string delimiters.
        const auto& [role, password] = m_server.logins.front();
        ConnectionAttributes attrs = ServerAttributes(kClass);
        attrs[TString(DataConnection::attrUsername)] = TString::fromUtf8(role);
        attrs[TString(DataConnection::attrPassword)] = TString::fromUtf8(password);
        auto connection = MakeRefCnt<RedShiftConnection>(attrs);
        connection->Connect();
        ProtocolRef protocol = connection->GetProtocol();
        EXPECT_TRUE(protocol->HasCapability(RedShiftProtocol::kCapabilityAmazonDriver));
        // Checked together with the next line, this tells a capability explicitly set to false
        // from one that was never set.
        EXPECT_TRUE(protocol->IsCapabilityDefined(240));
        EXPECT_FALSE(protocol->HasCapability(240));
        EXPECT_FALSE(protocol->HasCapability(237));
        // Asks the server itself who is logged in, which shows that both user name and password
        // arrived intact.
        EXPECT_EQ(Value(*connection, u"SELECT current_user").GetString(), TString::fromUtf8(role));
    });
}

// Reads the same foreign key in two ways: first with the catalogue query failing and the ODBC call
// taking over, then with the catalogue query switched off by the capability.
TEST_F(RedShiftServerTest, ForeignKeysThroughTheTriggerCatalogueOrTheODBCCall) {
    InChild([&] {
        Prepare({
            {kUnicode, "13.02.0000", true}
        });
        RedshiftLogin login(*m_admin, UniqueName(u"zyn_rs"), RedshiftLogin::Two);
        login.Run(u"CREATE TABLE " + login.Quoted() + u".parents (id INTEGER PRIMARY KEY)");
        login.Run(u"CREATE TABLE " + login.Quoted() + u".children (id INTEGER, parent INTEGER REFERENCES " +
                  login.Quoted() + u".parents(id))");
        // Granted after both tables exist, since ALL TABLES does not cover tables created later.
        login.Run(u"GRANT ALL ON ALL TABLES IN SCHEMA " + login.Quoted() + u" TO " + login.Quoted());
        ProtocolRef ref = RedShiftProtocol::NewProtocol(LoginAttributes(login));
        auto& protocol = dynamic_cast<RedShiftProtocol&>(*ref);
        const ConnectionAttributes table = {
            {TString(DataConnection::attrSchema),    login.Name()},
            {TString(DataConnection::attrTablename), u"children" }
        };
        // This server's trigger catalogue is not Redshift's (no tgconstrname): the ODBC call answers.
        LogCapture log;
        MetadataRecordList records;
        protocol.ReadForeignKeys(table, records);
        EXPECT_TRUE(log.Contains(u"RedShiftProtocol::ReadForeignKeys begin"));
        const auto warnings = log.LinesAt(3);
        // The order of the two lines matters: first the exception that was caught, then the notice
        // of the second try. ASSERT protects the indexing.
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_TRUE(warnings[0].text.startsWith(u"RedShiftProtocol::ReadForeignKeys Received exception:"));
        EXPECT_EQ(warnings[1].text, TString(u"RedShiftProtocol::ReadForeignKeys System catalog query failed. "
                                            u"Trying again using ODBC API call."));
        ASSERT_EQ(records.size(), 1u);
        // The constraint was created without a name, so PostgreSQL built one from table, column
        // and "fkey": children, parent, children_parent_fkey.
        EXPECT_EQ(records[0].GetRemoteName(), TString(u"children_parent_fkey"));
        EXPECT_EQ(records[0].GetLocalName().GetLeafValue(), TString(u"parent"));
        EXPECT_EQ(records[0].GetParentName().GetLeafValue(), TString(u"id"));

        // Without the capability (the Amazon driver) the ODBC call is the only one.
        protocol.SetCapability(240, false);
        // Both are emptied so that the checks below see the second call alone: no logged line
        // means the catalogue query was not tried, and one record means the ODBC call delivered
        // the key.
        log.Clear();
        records.clear();
        protocol.ReadForeignKeys(table, records);
        EXPECT_TRUE(log.LinesAt(3).empty());
        EXPECT_EQ(records.size(), 1u);
    });
}

} // namespace

namespace {

// This helper and the four below turn a short text into a typed SQL operand for kServerRows. The
// explicit type lets the server choose the right function or operator, and the enclosing CAST or
// parentheses keep it one operand wherever a formula puts it; R("-1") gives CAST(-1 AS DOUBLE
// PRECISION).
TString R(const char* v) {
    return u"CAST(" + TString::fromUtf8(v) + u" AS DOUBLE PRECISION)";
}
TString I(const char* v) {
    return u"CAST(" + TString::fromUtf8(v) + u" AS BIGINT)";
}
// The text goes between single quotes unescaped, so it must not contain one itself.
TString S(const char* v) {
    return u"CAST('" + TString::fromUtf8(v) + u"' AS TEXT)";
}
TString T(const char* v) {
    return u"(TIMESTAMP '" + TString::fromUtf8(v) + u"')";
}
TString D(const char* v) {
    return u"(DATE '" + TString::fromUtf8(v) + u"')";
}
// kNullB is a typed argument for conditions, while kNull as an expected value is a marker the test
// compares against to switch to IS NULL. They stand before kServerRows because that table copies
// them during start-up, and objects in one source file are initialised in the order of definition.
const TString kTrue = u"TRUE", kFalse = u"FALSE", kNullB = u"CAST(NULL AS BOOLEAN)", kNull = u"NULL";

// One formula of the dialect with its arguments and the value it must compute; the server does
// both the calculation and the comparison.
struct ServerRow {
    // A function and its argument types, or a date-part formula ("DATEDIFF.weekday", "/sow" for the custom
    // start of week); a date-part function gets the word of `part` first.
    const char16_t* key;
    // Chooses the overload through FindExact, so it has to match the registered argument types
    // exactly. Date-part formula rows leave it empty because they are found by key alone.
    std::vector<Expression::Type> types;
    std::vector<TString> args;
    // SQL text, not a plain value: strings carry their own quotes, as in u"'abc'", and dates are
    // written with T or D.
    TString expected;
    // An E::DatePart value, or -1 for rows that need no date-part word.
    int part = -1;
};

using E = Expression;

// The Redshift rows whose SQL this server also runs (no DATEADD, DATEDIFF, SYSDATE or DATETIME type).
// 2021-03-04 is a Thursday, the 63rd day of the year; 2021-01-01 a Friday. Monday (1) starts the week.
// clang-format off
const std::vector<ServerRow> kServerRows = {
    {u"LN", {E::ET_REAL}, {R("1")}, u"0"},
    {u"LN", {E::ET_REAL}, {R("0")}, kNull},
    {u"LOG", {E::ET_REAL}, {R("100")}, u"2"},
    {u"LOG", {E::ET_REAL, E::ET_REAL}, {R("8"), R("2")}, u"3"},
    {u"LOG", {E::ET_REAL, E::ET_REAL}, {R("8"), R("1")}, kNull},
    {u"DATETIME", {E::ET_STRING}, {S("2021-03-04 05:06:07")}, T("2021-03-04 05:06:07")},
    {u"DATETIME", {E::ET_DATETIME}, {T("2021-03-04 05:06:07")}, T("2021-03-04 05:06:07")},
    {u"DATETIME", {E::ET_REAL}, {R("1.5")}, T("1900-01-02 12:00:00")},
    {u"LEFT", {E::ET_STRING, E::ET_REAL}, {S("abcdef"), R("3")}, u"'abc'"},
    {u"LEFT", {E::ET_STRING, E::ET_REAL}, {S("abcdef"), R("-1")}, kNull},
    {u"RIGHT", {E::ET_STRING, E::ET_REAL}, {S("abcdef"), R("2")}, u"'ef'"},
    {u"MID", {E::ET_STRING, E::ET_REAL, E::ET_REAL}, {S("abcdef"), R("2"), R("3")}, u"'bcd'"},
    {u"MID", {E::ET_STRING, E::ET_REAL, E::ET_REAL}, {S("abcdef"), R("0"), R("2")}, u"'ab'"},
    {u"MID", {E::ET_STRING, E::ET_REAL}, {S("abcdef"), R("3")}, u"'cdef'"},
    {u"FIND", {E::ET_STRING, E::ET_STRING}, {S("abcabc"), S("c")}, u"3"},
    {u"FIND", {E::ET_STRING, E::ET_STRING, E::ET_REAL}, {S("abcabc"), S("c"), R("4")}, u"6"},
    {u"FIND", {E::ET_STRING, E::ET_STRING, E::ET_REAL}, {S("abcabc"), S("c"), R("7")}, u"0"},
    {u"REPLACE", {E::ET_STRING, E::ET_STRING, E::ET_STRING}, {S("aXbX"), S("X"), S("y")}, u"'ayby'"},
    {u"UPPER", {E::ET_STRING}, {S("abC")}, u"'ABC'"},
    {u"LOWER", {E::ET_STRING}, {S("AbC")}, u"'abc'"},
    {u"LEN", {E::ET_STRING}, {S("abc")}, u"3"},
    {u"LTRIM", {E::ET_STRING}, {S("  a ")}, u"'a '"},
    {u"RTRIM", {E::ET_STRING}, {S("  a ")}, u"'  a'"},
    {u"TRIM", {E::ET_STRING}, {S("  a ")}, u"'a'"},
    {u"STARTSWITH", {E::ET_STRING, E::ET_STRING}, {S("abcdef"), S("abc")}, kTrue},
    {u"ENDSWITH", {E::ET_STRING, E::ET_STRING}, {S("abcdef  "), S("ef")}, kTrue},
    {u"ENDSWITH", {E::ET_STRING, E::ET_STRING}, {S("ab"), S("abc")}, kFalse},
    {u"CONTAINS", {E::ET_STRING, E::ET_STRING}, {S("abcdef"), S("cd")}, kTrue},
    {u"IIF", {E::ET_BOOL, E::ET_REAL, E::ET_REAL}, {kTrue, R("1.5"), R("2.5")}, u"1.5"},
    {u"IIF", {E::ET_BOOL, E::ET_INT, E::ET_INT}, {kFalse, I("1"), I("2")}, u"2"},
    {u"IIF", {E::ET_BOOL, E::ET_STRING, E::ET_STRING}, {kTrue, S("a"), S("b")}, u"'a'"},
    {u"IIF", {E::ET_BOOL, E::ET_DATETIME, E::ET_DATETIME}, {kNullB, T("2021-03-04 00:00:00"), T("2021-03-05 00:00:00")}, kNull},
    {u"IIF", {E::ET_BOOL, E::ET_DATE, E::ET_DATE}, {kFalse, D("2021-03-04"), D("2021-03-05")}, D("2021-03-05")},
    {u"IIF", {E::ET_BOOL, E::ET_REAL, E::ET_REAL, E::ET_REAL}, {kNullB, R("1"), R("2"), R("3")}, u"3"},
    {u"IIF", {E::ET_BOOL, E::ET_INT, E::ET_INT, E::ET_INT}, {kNullB, I("1"), I("2"), I("3")}, u"3"},
    {u"IIF", {E::ET_BOOL, E::ET_STRING, E::ET_STRING, E::ET_STRING}, {kFalse, S("a"), S("b"), S("c")}, u"'b'"},
    {u"IIF", {E::ET_BOOL, E::ET_DATETIME, E::ET_DATETIME, E::ET_DATETIME}, {kNullB, T("2021-03-04 00:00:00"), T("2021-03-05 00:00:00"), T("2000-01-01 00:00:00")}, T("2000-01-01 00:00:00")},
    {u"IIF", {E::ET_BOOL, E::ET_DATE, E::ET_DATE, E::ET_DATE}, {kTrue, D("2021-03-04"), D("2021-03-05"), D("2021-03-06")}, D("2021-03-04")},
    {u"ISDATE", {E::ET_STRING}, {S("2021-03-04")}, kTrue},
    {u"YEAR", {E::ET_DATETIME}, {T("2021-03-04 05:06:07")}, u"2021"},
    {u"MONTH", {E::ET_DATETIME}, {T("2021-03-04 05:06:07")}, u"3"},
    {u"DAY", {E::ET_DATETIME}, {T("2021-03-04 05:06:07")}, u"4"},
    {u"DATEPART", {E::ET_DATETIME}, {T("2021-03-04 05:06:07")}, u"63", E::DP_DAYOFYEAR},
    {u"DATEPART", {E::ET_DATETIME}, {T("2021-03-04 05:06:07")}, u"1", E::DP_QUARTER},
    {u"DATETRUNC", {E::ET_DATETIME}, {T("2021-05-17 08:00:00")}, T("2021-04-01 00:00:00"), E::DP_QUARTER},
    {u"DATETRUNC", {E::ET_DATETIME}, {T("2021-03-04 05:06:07")}, T("2021-03-04 05:00:00"), E::DP_HOUR},
    {u"DATENAME.week", {}, {T("2021-03-04 05:06:07")}, u"'10'"},
    {u"DATENAME.week/sow", {}, {T("2021-01-03 00:00:00"), u"1"}, u"'1'"},
    {u"DATEPART.weekday", {}, {T("2021-03-04 05:06:07")}, u"5", E::DP_WEEKDAY},
    {u"DATEPART.week", {}, {T("2021-01-03 00:00:00")}, u"2"},
    {u"DATEPART.week/sow", {}, {T("2021-01-04 00:00:00"), u"1"}, u"2"},
    {u"DATEDIFF.weekday", {}, {T("2021-03-04 23:00:00"), T("2021-03-10 01:00:00")}, u"6"},
    {u"DATEDIFF.dayofyear", {}, {T("2020-12-31 00:00:00"), T("2021-01-02 00:00:00")}, u"2"},
    {u"DATEDIFF.week", {}, {T("2021-03-06 00:00:00"), T("2021-03-07 00:00:00")}, u"1"},
    {u"DATEDIFF.week/sow", {}, {T("2021-03-07 00:00:00"), T("2021-03-08 00:00:00"), u"1"}, u"1"},
    {u"DATETRUNC.week", {}, {T("2021-03-04 05:06:07")}, T("2021-02-28 00:00:00")},
    {u"DATETRUNC.week/sow", {}, {T("2021-03-04 05:06:07"), u"1"}, T("2021-03-01 00:00:00")},
};
// clang-format on

const char16_t* const kDateFunctions[] = {u"DATENAME", u"DATEPART", u"DATEADD", u"DATEDIFF", u"DATETRUNC"};
// FindFormula casts positions in this array and in kDateFunctions straight to E::DatePart and
// E::DateFunction, so the order of both has to follow those enums.
const char16_t* const kParts[] = {u"year",    u"quarter", u"month", u"dayofyear", u"day",
                                  u"weekday", u"week",    u"hour",  u"minute",    u"second"};

// The formula of a "DATEDIFF.week/sow" key.
const TString* FindFormula(const DialectFunctionTable& table, const TString& key) {
    // Tries each function with each part until the key matches: "DATEDIFF.week/sow" is found at
    // function 3, part 6. The limits 5 and 10 are the lengths of the two arrays and have to change
    // with them.
    for (int fn = 0; fn < 5; ++fn)
        for (int part = 0; part < 10; ++part) {
            const TString base = TString(kDateFunctions[fn]) + u"." + kParts[part];
            if (key == base)
                return table.FindDatepartFormula(static_cast<E::DateFunction>(fn),
                                                 static_cast<E::DatePart>(part));
            // The custom formulas take the first day of the week as an extra argument. For
            // Thursday 2021-03-04, DATETRUNC.week goes back to Sunday 2021-02-28, while the "/sow"
            // form with 1 goes back to Monday 2021-03-01.
            if (key == base + u"/sow")
                return table.FindDatepartFormulaForCustomSOW(static_cast<E::DateFunction>(fn),
                                                             static_cast<E::DatePart>(part));
        }
    // The result for keys without a part, such as "LN" or plain "DATEPART"; the caller then looks
    // them up by name and argument types.
    return nullptr;
}

// For each row the test finds the formula, fills in the arguments and lets the server decide in a
// single SELECT whether the result matches. The statements run in the admin session, without any
// Redshift catalogue.
TEST_F(RedShiftServerTest, TheRowsThisServerCanRunComputeTheirValues) {
    InChild([&] {
        Prepare({
            {kUnicode, "13.02.0000", true}
        });
        const RedShiftDialect& dialect = *RedShiftDialect::Singleton();
        const DialectFunctionTable& table = dialect.GetFunctionTable();
        for (const ServerRow& row : kServerRows) {
            SCOPED_TRACE(TString(row.key).toStdString());
            TString formula;
            E::Type result = E::ET_UNKNOWN;
            std::vector<TString> texts;
            // Date-part formulas take the part word as their first text, so the arguments start at
            // the second position. Where a row names no part, a filler holds that place:
            // "DATEPART.week" gets "unused" and then the timestamp.
            if (const TString* datepart = FindFormula(table, row.key)) {
                formula = *datepart;
                texts.push_back(
                    row.part >= 0 ? dialect.FormatDatepart(E::DF_DATEPART, static_cast<E::DatePart>(row.part))
                                  : TString(u"unused"));
            } else {
                const DialectFunction* fn = table.FindExact(row.key, row.types);
                // A missing function ends the whole lambda, so later rows are not run. A wrong
                // value or rejected SQL further down is only recorded, and the loop goes on.
                ASSERT_NE(fn, nullptr);
                formula = fn->GetFormula();
                result = fn->GetResultType();
                if (fn->IsDatepart()) {
                    // The word for a part is formatted for the function it goes into, so DATETRUNC
                    // rows ask for their own form and the other date-part rows for that of
                    // DATEPART.
                    const E::DateFunction dateFunction =
                        TString(row.key) == u"DATETRUNC" ? E::DF_DATETRUNC : E::DF_DATEPART;
                    texts.push_back(dialect.FormatDatepart(dateFunction, static_cast<E::DatePart>(row.part)));
                }
            }
            texts.insert(texts.end(), row.args.begin(), row.args.end());
            const TString sql = DialectFunction::Substitute(formula, texts);
            // Comparing with = NULL would yield null, so an expected null is tested with IS NULL.
            // Real results may differ by less than 1e-9: LOG of 8 to base 2 need only come that
            // close to 3. Everything else has to be equal, including date-part formulas, whose
            // result type stays ET_UNKNOWN.
            const TString test = row.expected == kNull ? u"(" + sql + u") IS NULL"
                                 : result == E::ET_REAL
                                     ? u"ABS(CAST((" + sql + u") AS DOUBLE PRECISION) - CAST((" +
                                           row.expected + u") AS DOUBLE PRECISION)) < 1e-9"
                                     : u"(" + sql + u") = (" + row.expected + u")";
            try {
                // The first column is the computed value as text, for the failure message; the
                // second is the verdict. An unexpected null makes the comparison null, which
                // COALESCE turns into FALSE so that it counts as a failure.
                const auto rows =
                    Rows(*m_admin, u"SELECT COALESCE(CAST((" + sql + u") AS TEXT), '<null>'), COALESCE(" +
                                       test + u", FALSE)");
                ASSERT_EQ(rows.size(), 1u);
                EXPECT_TRUE(rows[0][1].GetBool())
                    << sql.toStdString() << " gave " << rows[0][0].GetString().toStdString();
            } catch (const VeltaraException& e) {
                ADD_FAILURE() << sql.toStdString() << ": " << e.GetConcatenatedMessages().toStdString();
            }
        }
        // AVG over several rows and over one.
        const DialectFunction* avg = table.FindExact(u"AVG", {E::ET_REAL});
        // The values add up to 7, so the average is 7 / 3, about 2.333; a result cut to the whole
        // number 2 would miss the tolerance.
        EXPECT_NEAR(
            Value(*m_admin, u"SELECT " + avg->Format({u"x"}) + u" FROM (VALUES (1), (2), (4)) AS t(x)")
                .GetReal(),
            7.0 / 3, 1e-9);
    });
}

// Runs the SQL the dialect writes for literals, table creation, inserts, select-into and drop. All
// of it goes through the one admin session, because the SET statements and temporary tables last
// only within their session.
TEST_F(RedShiftServerTest, TablesLiteralsAndInsertsOfTheDialectRunOnTheServer) {
    InChild([&] {
        Prepare({
            {kUnicode, "13.02.0000", true}
        });
        const RedShiftDialect& dialect = *RedShiftDialect::Singleton();
        // Redshift reads backslash escapes in plain literals, as this server does with standard strings off.
        // (Its boolean literals 1 and 0 are Redshift's own: this server does not take them for booleans.)
        m_admin->ExecuteSQLImmediate(u"SET standard_conforming_strings = off");
        // With standard strings off, the server would otherwise warn about each backslash in a
        // plain literal.
        m_admin->ExecuteSQLImmediate(u"SET escape_string_warning = off");
        // Each text has to come back unchanged. The list covers a quote, a line break and tab, a
        // backslash, control characters and non-ASCII letters.
        for (const char16_t* text : {u"", u"it's", u"a\nb\tc", u"back\\slash", u"\x01\x1f", u"\u00e9\u5e74"})
            EXPECT_EQ(Value(*m_admin, u"SELECT " + dialect.QuoteStringLiteral(text)).GetString(),
                      TString(text));
        EXPECT_EQ(
            Value(*m_admin, u"SELECT " + dialect.FormatDataValue(DataValue::MakeDate(DateTime(2021, 3, 4))))
                .GetString(),
            TString(u"2021-03-04"));

        // The order n, s, d is also the order of the values in each row built below, and the two
        // have to stay in step.
        const MetadataRecordList columns = {MetadataRecord(MetadataRecord::MC_COLUMN, u"n", 3, DT_INTEGER),
                                            MetadataRecord(MetadataRecord::MC_COLUMN, u"s", 129, DT_STRING),
                                            MetadataRecord(MetadataRecord::MC_COLUMN, u"d", 133, DT_DATE)};
        const QualifiedName table(UniqueName(u"zyn_rs_tmp"));
        for (const TString& statement : dialect.FormatCreateTable(table, true, false, columns))
            m_admin->ExecuteSQLImmediate(statement);
        SQLDialect::Rows rows;
        // The day is 1 + i % 28, so it runs from 1 to 28 and starts again, which is valid in
        // January. Each text contains quotes and ends in a backslash, so escaping is tested
        // throughout the insert as well.
        for (int i = 0; i < 500; ++i)
            rows.push_back({DataValue::MakeInt(i),
                            DataValue::MakeString(TString::Format(u"row %d 'q' \\", i)),
                            DataValue::MakeDate(DateTime(2021, 1, 1 + i % 28))});
        const TString quoted = dialect.QuoteIdentifier(table);
        // The dialect may spread the rows over several statements; the count of 500 afterwards
        // shows that none was lost between them.
        for (const TString& statement : dialect.FormatInsert(quoted.c_str(), columns, rows))
            m_admin->ExecuteSQLImmediate(statement);
        EXPECT_EQ(Value(*m_admin, u"SELECT COUNT(*) FROM " + quoted).GetInt(), 500);
        EXPECT_EQ(Value(*m_admin, u"SELECT s FROM " + quoted + u" WHERE n = 7").GetString(),
                  TString(u"row 7 'q' \\"));

        // Copies the rows with n below 10, which are 0 to 9, so the new table must hold exactly
        // ten.
        const QualifiedName copy(UniqueName(u"zyn_rs_into"));
        const TString into = dialect.QuoteIdentifier(copy);
        for (const TString& statement :
             dialect.FormatSelectInto(u"n, s", {}, quoted.c_str(), u"n < 10", nullptr, nullptr, nullptr,
                                      -1.0f, SU_ROWS, into.c_str()))
            m_admin->ExecuteSQLImmediate(statement);
        EXPECT_EQ(Value(*m_admin, u"SELECT COUNT(*) FROM " + into).GetInt(), 10);
        // In pg_class a relpersistence of 't' marks a temporary table. The visibility condition
        // keeps the lookup to the table the session itself would reach under this name.
        EXPECT_EQ(Value(*m_admin, u"SELECT relpersistence FROM pg_class WHERE relname = " +
                                      dialect.QuoteStringLiteral(copy.GetLeafValue()) +
                                      u" AND pg_table_is_visible(oid)")
                      .GetString(),
                  TString(u"t"));
        for (const TString& statement : dialect.FormatDropTable(into.c_str()))
            m_admin->ExecuteSQLImmediate(statement);
    });
}

} // namespace
