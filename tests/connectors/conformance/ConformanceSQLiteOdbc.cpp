// The conformance suite against SQLite ODBC on a fresh database file: no server, no logins.
#include "connectors/conformance/ConformanceTest.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// Runs the suite on a database file in a temporary folder that the backend object creates and
// owns. The constructor makes the folder, ConnectString points the driver at a file in it, and the
// destructor removes it with its contents. An empty folder path is the sign that creation failed,
// and then the tests are skipped. The remaining overrides adapt literals, type names and expected
// errors to SQLite and its driver.
class SQLiteOdbcBackend : public ConformanceBackend {
public:
    SQLiteOdbcBackend() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zyn-conformance-XXXXXX").string();
        // mkdtemp replaces the six X in the buffer itself, so it needs a writable string, and
        // pattern holds the real folder name only after success.
        if (::mkdtemp(pattern.data()))
            m_dir = pattern;
    }
    ~SQLiteOdbcBackend() override {
        // The overload with an error code is used so that a failed removal does not throw out of
        // the destructor.
        std::error_code ec;
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, ec);
    }

    std::string Name() const override { return "SQLiteOdbc"; }
    TString ConnectString(std::string& skipReason) const override {
        if (m_dir.empty()) {
            skipReason = "no temporary folder";
            return {};
        }
        // foreign keys are off by default in SQLite
        return u"DRIVER={SQLite3};FKSupport=1;Database=" +
               TString::fromUtf8((m_dir / "conformance.db").string());
    }

    TString TypeName(Column column) const override {
        switch (column) {
        // One type serves both kinds: an SQLite INTEGER holds 64-bit signed values, so the suite's
        // 9007199254740993 fits.
        case Column::Int:
        case Column::BigInt:
            return u"INTEGER";
        case Column::Double:
            return u"DOUBLE";
        case Column::Decimal:
            return u"NUMERIC(10,2)";
        case Column::VarChar:
            return u"VARCHAR(100)";
        case Column::Text:
            return u"TEXT";
        case Column::Date:
            return u"DATE";
        case Column::Timestamp:
            return u"TIMESTAMP";
        case Column::Bool:
            return u"BOOLEAN";
        }
        return u"TEXT";
    }
    // SQLite has no date type and no DATE '...' literal, so dates and timestamps are written as
    // plain ISO text.
    TString DateLiteral(const TString& isoDate) const override { return u"'" + isoDate + u"'"; }
    TString TimestampLiteral(const TString& isoStamp) const override { return u"'" + isoStamp + u"'"; }
    TString BoolLiteral(bool value) const override { return value ? u"1" : u"0"; }
    TString SeriesSelect(int count) const override {
        // Starts at 1 and adds rows while n is below the count: for 3 it yields 1, then 2, then 3,
        // and stops as 3 < 3 is false.
        return TString::Format(
            u"WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %d) "
            u"SELECT n FROM c",
            count);
    }
    // Makes the suite skip the wrong-password and unknown-host tests, whose connect strings are
    // left empty here.
    bool HasLogin() const override { return false; }
    // The driver reports every SQLite error as HY000.
    DataSourceExceptionType BadSqlType() const override { return DataSourceExceptionType::General; }

private:
    // Empty when the folder could not be created; the destructor and ConnectString both test for
    // that.
    std::filesystem::path m_dir;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Conformance, ConformanceTest, testing::Values(std::make_shared<SQLiteOdbcBackend>()),
                         ConformanceBackendName());
