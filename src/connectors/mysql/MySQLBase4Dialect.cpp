/*
 * Builds the SQL text that the MySQL dialects start from: identifiers, literals, table and column
 * definitions, SELECT INTO, indexes and session statements. The constructor sets the identifier
 * limit and fills the function, aggregation and character-set tables; the methods after it are
 * const and keep no state between calls. FormatSelectInto rewrites a random sample as a nested
 * query, calls itself once more and, given a target, ends in FormatCreateTableFromQuery, which
 * FormatCreateTableAs also uses. Values go through a formatter that refers back to the dialect for
 * quoting and NULL, so the dialect must outlive it.
 */
#include "connectors/mysql/MySQLBase4Dialect.h"

#include "connectors/mysql/MySQLCollationTables.h"
#include "connectors/mysql/MySQLDialectInstance.h"
#include "connectors/mysql/MySQLFunctionTable.h"
#include "connectors/mysql/MySQLRemoteTypes.h"
#include "platform/zyncore/AppConfig.h"
#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/DateTime.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceException.h"

#include <cmath>

namespace {

constexpr const char16_t* kSource = u"MySQLBase4Dialect";

// The aggregations every MySQL dialect declares, in this order.
constexpr int kSupportedAggs[] = {8,  9,  0,  1,  2,  3,  4,  5,  6,  7,  39, 14, 15, 16, 17,
                                  21, 22, 23, 24, 18, 19, 20, 26, 27, 28, 30, 29, 31, 32, 33};

// 64 less two: room for the quotes.
constexpr int kMaxIdentifierLength = 62;
// The longest statement FormatInsert writes.
constexpr std::size_t kInsertStatementLimit = 0x8000;
// The longest index prefix of a text column.
constexpr long kMaxIndexPrefix = 63;

// Characters no file name may hold (the Windows set): MySQL keeps a table in files named after it.
bool IsInvalidFilenameChar(char16_t c) {
    switch (c) {
    case u'<':
    case u'>':
    case u':':
    case u'"':
    case u'/':
    case u'\\':
    case u'|':
    case u'?':
    case u'*':
        return true;
    default:
        // Control codes below 32 are refused along with the listed characters.
        return c < 32;
    }
}

// Code 127 counts as outside ASCII here, while control codes pass and are left to
// QuoteStringLiteral.
bool IsAscii(const TString& text) {
    for (char16_t c : text.str())
        if (c >= 127)
            return false;
    return true;
}

} // namespace

// Runs before the constructor of a derived dialect, which can then raise the version and add
// functions. A character set listed twice keeps its first collation, because emplace does not
// overwrite.
MySQLBase4Dialect::MySQLBase4Dialect(const TString& name)
    : SQLDialect(name, MySQLConstants::sVersion40, true) {
    SetMaxIdentifierLength(kMaxIdentifierLength);
    AddFunctionTableEntries(*this, GetMySQLFunctions());
    for (int agg : kSupportedAggs)
        AddSupportedAgg(agg);
    for (const MySQLCharsetRow& row : GetMySQLCharsets())
        m_charsets.emplace(TString(row.charset), TString(row.collation));
}

MySQLBase4Dialect::~MySQLBase4Dialect() = default;

const MySQLBase4Dialect* MySQLBase4Dialect::Singleton(const TString& name) {
    return MySQLDialectInstance<MySQLBase4Dialect>(name);
}

// The four tables are indexed directly by DatePart, so their entries must stay in the order of
// that enum. The result is only a word or pattern: adding a quarter gives "MONTH" and adding a
// week gives "DAY", so the factor of 3 or 7 has to come from the formula that uses it.
TString MySQLBase4Dialect::FormatDatepart(Expression::DateFunction fn, Expression::DatePart part) const {
    // Function names for names, parts and differences; interval units for adding, where a quarter is
    // added in months and a week in days; DATE_FORMAT patterns for truncating (a quarter only writes
    // the year, its formula adds the month; a week has its own formula).
    static constexpr const char16_t* kNames[Expression::kDatePartCount] = {
        u"YEAR",    u"QUARTER", u"MONTHNAME", u"DAYOFYEAR", u"DAYOFMONTH",
        u"DAYNAME", u"WEEK",    u"HOUR",      u"MINUTE",    u"SECOND"};
    static constexpr const char16_t* kParts[Expression::kDatePartCount] = {
        u"YEAR",      u"QUARTER", u"MONTH", u"DAYOFYEAR", u"DAYOFMONTH",
        u"DAYOFWEEK", u"WEEK",    u"HOUR",  u"MINUTE",    u"SECOND"};
    static constexpr const char16_t* kUnits[Expression::kDatePartCount] = {
        u"YEAR", u"MONTH", u"MONTH", u"DAY", u"DAY", u"DAY", u"DAY", u"HOUR", u"MINUTE", u"SECOND"};
    static constexpr const char16_t* kTruncations[Expression::kDatePartCount] = {
        u"%Y-01-01 00:00:00", u"%Y-",  u"%Y-%m-01 00:00:00", u"%Y-%m-%d 00:00:00", u"%Y-%m-%d 00:00:00",
        u"%Y-%m-%d 00:00:00", u"WEEK", u"%Y-%m-%d %H:00:00", u"%Y-%m-%d %H:%i:00", u"%Y-%m-%d %H:%i:%s"};
    // Checked before any table is read; a negative part is refused too, although the message names
    // only the upper bound.
    if (part < 0 || part >= Expression::kDatePartCount)
        ThrowLogicException(kSource, __LINE__, u"part < Expression::kDatePartCount");
    switch (fn) {
    case Expression::DF_DATENAME:
        return kNames[part];
    case Expression::DF_DATEPART:
    case Expression::DF_DATEDIFF:
        return kParts[part];
    case Expression::DF_DATEADD:
        return kUnits[part];
    case Expression::DF_DATETRUNC:
        return kTruncations[part];
    }
    // Reached only by a function value outside the cases above, since each of them returns.
    ThrowLogicException(kSource, __LINE__, u"0");
}

TString MySQLBase4Dialect::FormatStartOfWeek(Expression::DateStartOfWeek startOfWeek) const {
    if (startOfWeek == Expression::DSW_INVALID)
        ThrowAbortException(kSource, __LINE__, u"sow != Expression::DSW_INVALID");
    // Shifts a day counted from 0 to MySQL's count from 1, so the enum value 0 becomes "1",
    // Sunday.
    return TString::number(static_cast<int>(startOfWeek) + 1);
}

// Doubling an inner backquote keeps it from ending the identifier: a`b is written as `a``b`.
TString MySQLBase4Dialect::QuoteIdentifier(const TString& name) const {
    TString out = u"`";
    out += name.replaced(u"`", u"``");
    out += u'`';
    return out;
}

// Writes a quote as two quotes and a backslash as two backslashes, so it's becomes 'it''s'. The
// backslash forms stand for single characters only while the server reads backslash as an escape,
// which the SQL mode NO_BACKSLASH_ESCAPES turns off.
TString MySQLBase4Dialect::QuoteStringLiteral(const TString& text) const {
    TString out = u"'";
    // Room for the two quotes and a few escapes; a text with more of them just grows the buffer.
    out.reserve(text.size() + 8);
    for (char16_t c : text.str()) {
        switch (c) {
        case 8:
            out += u"\\b";
            break;
        case 9:
            out += u"\\t";
            break;
        case 10:
            out += u"\\n";
            break;
        case 13:
            out += u"\\r";
            break;
        case 26:
            out += u"\\Z";
            break;
        case u'\'':
            out += u"''";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        default:
            out += c;
            break;
        }
    }
    out += u'\'';
    return out;
}

TString MySQLBase4Dialect::MangleIdentifier(const TString& name) const {
    // The general mangling runs first, so characters it leaves or brings in are still checked
    // here. Each replacement is one for one: a/b becomes a_b, and so would a:b.
    TString out = SQLDialect::MangleIdentifier(name);
    for (char16_t& c : out.str())
        if (c == u'`' || IsInvalidFilenameChar(c))
            c = u'_';
    // Only what survives the narrow form stays as it was.
    return TString::fromLocal8Bit(out.toStdString());
}

TString MySQLBase4Dialect::FormatNULL() const {
    return u"NULL";
}

TString MySQLBase4Dialect::FormatNULL(DataType type) const {
    // Only a string needs the cast; a NULL of another type is written bare.
    return type == DT_STRING ? TString(u"CAST(NULL AS CHAR(1))") : TString(u"NULL");
}

TString MySQLBase4Dialect::FormatTrueFalse(bool value) const {
    return value ? u"1" : u"0";
}

TString MySQLBase4Dialect::FormatSetIsolationLevel(int level) const {
    // Unspecified itself is refused because it has no level to name in the statement.
    if (level <= Unspecified || level > Serializable)
        ThrowLogicException(kSource, __LINE__, u"il > Unspecified && il <= Serializable");
    return u"SET SESSION TRANSACTION ISOLATION LEVEL " + GetIsolationLevelString(level);
}

SQLDialect::Statements MySQLBase4Dialect::FormatDropTable(const char16_t* table) const {
    // A null name is replaced by an empty text before it is appended, since a string cannot be
    // built from a null pointer.
    return {TString(u"DROP TABLE IF EXISTS ") + (table ? table : u"")};
}

SQLDialect::Statements MySQLBase4Dialect::FormatInsert(const char16_t* table,
                                                       const MetadataRecordList& columns,
                                                       const Rows& rows) const {
    return FormatBulkInsert(table, columns, rows, kInsertStatementLimit);
}

TString MySQLBase4Dialect::FormatIsDistinct(const char16_t* a, const char16_t* b, bool notDistinct) const {
    // <=> is MySQL's NULL-safe equality: NULL <=> NULL is 1 and 1 <=> NULL is 0, so the result is
    // never NULL. That is why plain negation is enough for the "distinct" form.
    return TString::Format(notDistinct ? u"(%s <=> %s)" : u"(NOT (%s <=> %s))", a ? a : u"", b ? b : u"");
}

TString MySQLBase4Dialect::FormatJoin(const char16_t* left, const char16_t* right, SQLJoinType type,
                                      const char16_t* condition) const {
    // The empty text is the signal that this join cannot be written, so a caller has to test for
    // it before placing the result in a statement.
    if (type == SQL_JOIN_FULL)
        return {};
    return SQLDialect::FormatJoin(left, right, type, condition);
}

SQLDialect::Statements MySQLBase4Dialect::FormatSelectInto(const char16_t* select,
                                                           const std::vector<TString>& columnNames,
                                                           const char16_t* from, const char16_t* where,
                                                           const char16_t* groupBy, const char16_t* having,
                                                           const char16_t* orderBy, float limit,
                                                           SortUnits units, const char16_t* into) const {
    // A NaN limit counts as given.
    const bool limited = limit != -1.0f;
    if (limited && units == SU_RANDOM_PERCENT) {
        // The whole query, with its grouping and order, goes inside without a limit, so the sample
        // is drawn from finished rows. A limit of 10 adds rand() < (10 / 100) outside, tested row
        // by row: about a tenth of the rows remain, not an exact count. The nested call passes -1
        // and SU_ROWS, so it does not come back here.
        const TString inner = FormatSelect(select, from, where, groupBy, having, orderBy, -1.0f, SU_ROWS);
        const TString wrapped = u"(" + inner + u") AS `VeltaraSamplePercent`";
        const TString condition = TString::Format(u"rand() < (%g / 100)", static_cast<double>(limit));
        return FormatSelectInto(u"*", columnNames, wrapped.c_str(), condition.c_str(), nullptr, nullptr,
                                nullptr, -1.0f, SU_ROWS, into);
    }
    if (limited && units == SU_RANDOM_ROWS) {
        // Here the count is a fixed maximum: the finished rows are shuffled by rand() and the
        // nested call keeps the first ones, up to the limit. The alias is required, because MySQL
        // accepts no derived table without a name.
        const TString inner = FormatSelect(select, from, where, groupBy, having, orderBy, -1.0f, SU_ROWS);
        const TString wrapped = u"(" + inner + u") AS `VeltaraSampleRecords`";
        return FormatSelectInto(u"*", columnNames, wrapped.c_str(), nullptr, nullptr, nullptr, u"rand()",
                                limit, SU_ROWS, into);
    }
    TString text;
    // Only the from part is used in this form; the other clauses are not added. The limit is cut
    // to a whole number, so 10.7 gives LIMIT 10. NaN becomes 0 before the cast, because converting
    // NaN to an integer is undefined in C++.
    if (limited && units == SU_ROWS_NESTED) {
        // The from part is a whole query already: only the row limit is added (a NaN limit keeps none).
        text = TString(from ? from : u"") +
               TString::Format(u"\nLIMIT %lld",
                               static_cast<long long>(std::isnan(limit) ? 0.0f : std::trunc(limit)));
    } else {
        // Any limit is a number of rows here; percentages and samples were written above.
        text = FormatSelect(select, from, where, groupBy, having, orderBy, limited ? limit : -1.0f, SU_ROWS);
    }
    // Without a target the query itself is the result; with one it becomes the body of a CREATE
    // TABLE.
    if (into)
        return FormatCreateTableFromQuery(into, text);
    return {text};
}

SQLDialect::Statements MySQLBase4Dialect::FormatExplainPlan(const char16_t* statement) const {
    return {TString(u"EXPLAIN ") + (statement ? statement : u"")};
}

SQLDialect::Statements MySQLBase4Dialect::FormatCreateTable(const QualifiedName& table, bool, bool,
                                                            const MetadataRecordList& columns) const {
    // Temporary tables are ordinary tables with a temporary name: the session that made them, or the
    // next one with its id, drops them.
    return SQLDialect::FormatCreateTable(table, false, false, columns);
}

// Text, numbers and unknown types go to the general dialect; dates, date-times and booleans are
// written here because the remote type can override the local one or MySQL needs its own word.
TString MySQLBase4Dialect::FormatColumnDefinition(const MetadataRecord& column) const {
    TString type;
    switch (column.GetLocalType()) {
    case DT_STRING: {
        // The remote type is changed on a copy, so the caller's record keeps its own. Every string
        // becomes narrow, as a 4.0 server has no character set per column.
        MetadataRecord narrow = column;
        narrow.SetRemoteType(MySQLRemoteTypes::kNarrowString);
        return SQLDialect::FormatColumnDefinition(narrow);
    }
    case DT_DATETIME:
        // A date-time column keeps the narrower DATE or TIME when its remote type says so, and
        // DATETIME is the default.
        type = MySQLRemoteTypes::IsDate(column.GetRemoteType())   ? u"DATE"
               : MySQLRemoteTypes::IsTime(column.GetRemoteType()) ? u"TIME"
                                                                  : u"DATETIME";
        break;
    case DT_BOOLEAN:
        // Matches FormatTrueFalse, which writes booleans as 1 and 0.
        type = u"TINYINT";
        break;
    case DT_DATE:
        // The reverse case: a local date whose remote type is a date-time keeps DATETIME.
        type = MySQLRemoteTypes::IsDateTime(column.GetRemoteType()) ? u"DATETIME" : u"DATE";
        break;
    case DT_INTEGER:
    case DT_REAL:
    case DT_UNKNOWN:
        return SQLDialect::FormatColumnDefinition(column);
    }
    TString out = QuoteIdentifier(column.GetRemoteName()) + u" " + type;
    if (!column.IsNullable())
        out += u" NOT NULL";
    return out;
}

TString MySQLBase4Dialect::FormatCreateIndex(const QualifiedName& index, const QualifiedName& table,
                                             const MetadataRecord& column) const {
    // Only text columns take a prefix length, and must when they are TEXT or BLOB.
    TString prefix;
    if (column.GetLocalType() == DT_STRING &&
        (column.IsAttributeTrue(TString(MySQLConstants::attrMySQLBlobText)) || column.HasWidth())) {
        // A width from 1 to 62 is used as it is; a missing, zero, negative or larger one gives 63.
        // So a width of 20 gives (20) and 200 gives (63). A text column with neither a width nor
        // the blob attribute gets no prefix at all.
        const long width = column.HasWidth() && column.GetWidth() > 0 && column.GetWidth() < kMaxIndexPrefix
                               ? column.GetWidth()
                               : kMaxIndexPrefix;
        prefix = TString::Format(u"(%ld)", width);
    }
    // An index belongs to its table: CREATE INDEX takes no database for the index name.
    return TString::Format(u"CREATE INDEX %s ON %s (%s%s)", QuoteIdentifier(index.GetLeafValue()),
                           QuoteIdentifier(table), QuoteIdentifier(column.GetRemoteName()), prefix);
}

std::unique_ptr<BaseDialect::DataValueFormatter> MySQLBase4Dialect::MakeDataValueFormatter() const {
    return std::make_unique<MySQLBase4DataValueFormatter>(*this);
}

TString MySQLBase4Dialect::FormatCreateDatabase(const ConnectionAttributes& attrs) const {
    const TString database = LookupString(attrs, TString(DataConnection::attrDatabase));
    return database.empty() ? TString() : u"CREATE DATABASE " + QuoteIdentifier(database);
}

TString MySQLBase4Dialect::FormatDropDatabase(const ConnectionAttributes& attrs) const {
    const TString database = LookupString(attrs, TString(DataConnection::attrDatabase));
    return database.empty() ? TString() : u"DROP DATABASE " + QuoteIdentifier(database);
}

TString MySQLBase4Dialect::FormatKillSession(const TString& sessionId) const {
    return sessionId.empty() ? TString() : u"KILL " + sessionId;
}

SQLDialect::Statements MySQLBase4Dialect::FormatCreateTableAs(const QualifiedName& table,
                                                              const MetadataRecordList&, const TString& query,
                                                              bool fromQuery, bool, bool) const {
    // MySQL's CREATE TABLE ... SELECT takes a query, so the other form is refused before any text
    // is built.
    if (!fromQuery)
        throw DataSourceException(LookupTFmtStr(3653).arg(AppConfig::GetInstance().GetAppTitle()).ToString(),
                                  DataSourceExceptionType::InvalidQuery);
    return FormatCreateTableFromQuery(QuoteIdentifier(table), query);
}

// Places the table text unchanged, so it must already be SQL: FormatCreateTableAs quotes the name
// first, and FormatSelectInto passes on its target as given.
SQLDialect::Statements MySQLBase4Dialect::FormatCreateTableFromQuery(const TString& table,
                                                                     const TString& query) const {
    return {TString::Format(u"CREATE TABLE %s\n%s", table, query)};
}

TString MySQLBase4Dialect::GetDefaultCollationForCharset(const TString& charset) const {
    const auto it = m_charsets.find(charset);
    return it == m_charsets.end() ? TString() : it->second;
}

int MySQLBase4Dialect::RateCollationMatch(long, const Collation&, const TString&) const {
    return 0;
}

MySQLBase4Dialect::MySQLBase4DataValueFormatter::MySQLBase4DataValueFormatter(
    const MySQLBase4Dialect& dialect)
    : BaseDialect::DataValueFormatter(dialect), m_mysql(dialect) {}

// The kind of special value makes no difference: each is written as NULL, and only the data type
// decides whether it is cast.
void MySQLBase4Dialect::MySQLBase4DataValueFormatter::InspectSpecial(DataValue::Special, DataType type) {
    SetResult(m_mysql.FormatNULL(type));
}

// Adding an interval of zero leaves the date as it is and only wraps the text in a date function.
void MySQLBase4Dialect::MySQLBase4DataValueFormatter::InspectDate(const DateTime& date) {
    SetResult(u"ADDDATE('" + date.Format(LookupDateTimeParsingFormatString(DTPF_DATE)) +
              u"', INTERVAL 0 DAY)");
}

void MySQLBase4Dialect::MySQLBase4DataValueFormatter::InspectDatetime(const DateTime& datetime) {
    // The pattern with microseconds is used even when the fraction is zero.
    SetResult(u"ADDDATE('" + datetime.Format(LookupDateTimeParsingFormatString(DTPF_DATETIME_MICROSECONDS)) +
              u"', INTERVAL 0 SECOND)");
}

void MySQLBase4Dialect::MySQLBase4DataValueFormatter::InspectString(const Collation&, const TString& text) {
    if (IsAscii(text)) {
        SetResult(m_mysql.QuoteStringLiteral(text));
        return;
    }
    // A 4.0 server stores bytes: each byte of the narrow form becomes one character of its code.
    const std::string bytes = text.toStdString();
    TString latin;
    latin.reserve(bytes.size());
    for (unsigned char byte : bytes)
        latin += static_cast<char16_t>(byte);
    SetResult(m_mysql.QuoteStringLiteral(latin));
}
