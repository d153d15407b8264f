// The conformance suite against the throwaway PostgreSQL server, through psqlODBC.
#include "connectors/conformance/ConformanceServer.h"
#include "connectors/conformance/ConformanceTest.h"
#include "platform/zynmixins/ODBCConnectString.h"

namespace {

// Supplies the suite with what it needs to run on PostgreSQL: connect strings for a good login, a
// wrong password and an unknown host, and the SQL snippets in this server's dialect. All three
// connect strings go through the private Text, so they differ only in host or password. The two
// failing ones use the server facts unchecked, which holds because the suite's SetUp calls
// ConnectString first and skips the test when it is empty.
class PostgreSQLBackend : public ConformanceBackend {
public:
    std::string Name() const override { return "PostgreSQL"; }

    TString ConnectString(std::string& skipReason) const override {
        const auto server = ConformanceServer("ZYN_TEST_PG_ENV", skipReason);
        // Without a server the empty string is returned and skipReason has been filled, which is
        // what SetUp turns into a skip.
        return server ? Text(TString::fromUtf8(server->host), *server, server->password) : TString();
    }
    TString WrongPasswordConnectString() const override {
        std::string reason;
        const auto server = ConformanceServer("ZYN_TEST_PG_ENV", reason);
        // A prefix makes the password differ from the right one whatever that is, while host, user
        // and database stay valid, so only the password can be refused.
        return Text(TString::fromUtf8(server->host), *server, "wrong-" + server->password);
    }
    TString UnknownHostConnectString() const override {
        std::string reason;
        const auto server = ConformanceServer("ZYN_TEST_PG_ENV", reason);
        // The .invalid top-level domain is reserved and does not resolve, so the failure does not
        // depend on the network the test runs in.
        return Text(u"zyn-no-such-host.invalid", *server, server->password);
    }

    TString TypeName(Column column) const override {
        switch (column) {
        case Column::Int:
            return u"integer";
        case Column::BigInt:
            return u"bigint";
        case Column::Double:
            return u"double precision";
        case Column::Decimal:
            return u"numeric(10,2)";
        case Column::VarChar:
            return u"varchar(100)";
        case Column::Text:
            return u"text";
        case Column::Date:
            return u"date";
        case Column::Timestamp:
            return u"timestamp";
        case Column::Bool:
            return u"boolean";
        }
        // Reached only by a value outside the enumeration, as the switch returns for each of its
        // members.
        return u"text";
    }
    TString SeriesSelect(int count) const override {
        // Both bounds are inclusive: a count of 3 gives 1, 2 and 3. The alias g(n) names the
        // column n, as the suite expects.
        return TString::Format(u"SELECT n FROM generate_series(1, %d) AS g(n)", count);
    }
    // The suite creates its tables without a schema, and public is where the server puts them by
    // default.
    std::optional<TString> CatalogSchema() const override { return TString(u"public"); }
    // psqlODBC reports a refused password as 08001.
    DataSourceExceptionType WrongPasswordType() const override {
        return DataSourceExceptionType::UnableToConnect;
    }
    TString CreateProcedureSql(const TString& name) const override {
        // Creates a function and not a procedure, so the dropping statement has to say FUNCTION as
        // well.
        return u"CREATE FUNCTION " + name +
               u"(p_in integer) RETURNS integer LANGUAGE sql AS 'SELECT p_in + 1'";
    }
    TString DropProcedureSql(const TString& name) const override { return u"DROP FUNCTION " + name; }
    TString SessionIdSql() const override { return u"SELECT pg_backend_pid()"; }
    TString KillSessionSql(const TString& id) const override {
        // The id is spliced in as a bare number, in the form that the query of SessionIdSql
        // returns it.
        return u"SELECT pg_terminate_backend(" + id + u")";
    }

private:
    // The driver options the PostgreSQL protocol uses: booleans as bits, fetching through cursors.
    static TString Text(const TString& host, const ServerInfo& s, const std::string& password) {
        // Used for host, port and database. User and password are given another set of special
        // characters, made of the quotes, the semicolon and the percent sign.
        const TString special = u"[]{}(),;?*=!@ ";
        return JoinString(
            {u"DRIVER={PostgreSQL Unicode}",
             ODBCConnectString::FormatKeyValuePair(u"DATABASE", TString::fromUtf8(s.database), special,
                                                   false),
             ODBCConnectString::FormatKeyValuePair(u"SERVER", host, special, false),
             ODBCConnectString::FormatKeyValuePair(u"UID", TString::fromUtf8(s.user), u"\"';%", false),
             ODBCConnectString::FormatKeyValuePair(u"PWD", TString::fromUtf8(password), u"\"';%", false),
             ODBCConnectString::FormatKeyValuePair(u"PORT", TString::fromUtf8(s.port), special, false),
             u"BOOLSASCHAR=0", u"LFCONVERSION=0", u"UseDeclareFetch=1"},
            u";");
    }
};

} // namespace

// Binds the shared tests to this backend; without this line the executable would have the test
// bodies but nothing to run them on.
INSTANTIATE_TEST_SUITE_P(Conformance, ConformanceTest, testing::Values(std::make_shared<PostgreSQLBackend>()),
                         ConformanceBackendName());
