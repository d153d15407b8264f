#include "connectors/postgresql/PostgreSQLDialect.h"

#include "connectors/common/LogServerCollation.h"
#include "connectors/postgresql/PostgreSQLDateFormat.h"
#include "platform/zyncore/CollationAdapter.h"
#include "platform/zyncore/ICUUtils.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/DialectFunction.h"
#include "platform/zyndata/Singleton.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr const char16_t* kSource = u"PostgreSQLDialect";

// The aggregations every PostgreSQL dialect declares, in this order.
constexpr int kSupportedAggs[] = {8,  9,  0,  1,  2,  3,  4,  5,  6,  7,  39, 14, 15, 16, 17,
                                  21, 22, 23, 24, 18, 19, 20, 26, 27, 28, 30, 29, 31, 32, 33};

// The bulk insert's literals: a typed NULL, so that a column of nulls in a UNION ALL SELECT still has the
// column's type; a null string is the base's NULL.
class InsertDataFormatter : public PostgreSQLDialect::PostgreSQLDataValueFormatter {
public:
    using PostgreSQLDataValueFormatter::PostgreSQLDataValueFormatter;

    void InspectSpecial(DataValue::Special special, DataType type) override {
        const char16_t* sqlType = nullptr;
        switch (type) {
        case DT_INTEGER:
            sqlType = u"INTEGER";
            break;
        case DT_REAL:
            sqlType = u"DOUBLE PRECISION";
            break;
        case DT_DATETIME:
            sqlType = u"TIMESTAMP";
            break;
        case DT_BOOLEAN:
            sqlType = u"BOOLEAN";
            break;
        case DT_DATE:
            sqlType = u"DATE";
            break;
        case DT_STRING:
        case DT_UNKNOWN:
            break;
        }
        if (sqlType)
            SetResult(TString::Format(u"CAST(NULL AS %s)", sqlType));
        else
            PostgreSQLDataValueFormatter::InspectSpecial(special, type);
    }
};

// The fields of an ICU pattern through PostgreSQL's template patterns, its literal text quoted so that
// TO_CHAR and TO_TIMESTAMP copy it; a field without a template pattern makes the pattern unconvertible.
class PostgresSQLDateFormatConverter : public ICUDateFormatConverter {
public:
    bool InspectField(const TString& field) override {
        return !PostgreSQLDateFormat::AppendField(m_output, field);
    }

    bool InspectLiteral(const TString& text) override {
        PostgreSQLDateFormat::AppendLiteral(m_output, text);
        return false;
    }
};

// The limit of a LIMIT clause, truncated toward zero; a NaN limit keeps no row.
long long TruncatedLimit(float limit) {
    if (std::isnan(limit))
        return 0;
    const double value = std::trunc(static_cast<double>(limit));
    if (value >= static_cast<double>(std::numeric_limits<long long>::max()))
        return std::numeric_limits<long long>::max();
    if (value <= static_cast<double>(std::numeric_limits<long long>::min()))
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

// The letter of a backslash escape: \b \t \n \f \r and the backslash itself; 0 for any other code unit.
char16_t EscapeLetter(char16_t c) {
    switch (c) {
    case 8:
        return u'b';
    case 9:
        return u't';
    case 10:
        return u'n';
    case 12:
        return u'f';
    case 13:
        return u'r';
    case u'\\':
        return u'\\';
    default:
        return 0;
    }
}

void AppendClause(TString& out, const char16_t* keyword, const char16_t* text) {
    if (!text)
        return;
    out += keyword;
    out += text;
}

} // namespace

PostgreSQLDialect::PostgreSQLDialect()
    : SQLDialect(TString(PostgreSQLConstants::valueClassAttr), VersionNumber(0, 0, 0), true) {
    ApplyTraits(kTraits);
    SetMaxIdentifierLength(63);
    AddFunctionTableEntries(*this, GetPostgreSQLFunctions());
    for (int agg : kSupportedAggs)
        AddSupportedAgg(agg);
}

PostgreSQLDialect::~PostgreSQLDialect() = default;

PostgreSQLDialect* PostgreSQLDialect::Singleton() {
    return ::Singleton<PostgreSQLDialect>::Instance();
}

void PostgreSQLDialect::ApplyTraits(const Traits& traits) {
    SetVersion(traits.version);
    m_extendedStringLiterals = traits.extendedStringLiterals;
}

TString PostgreSQLDialect::FormatDatepart(Expression::DateFunction fn, Expression::DatePart part) const {
    // TO_CHAR patterns for names; EXTRACT and AGE fields for parts and differences; interval units for
    // adding and truncating, where a quarter is added in months and a weekday or day of year in days.
    static constexpr const char16_t* kNames[Expression::kDatePartCount] = {
        u"YYYY", u"Q", u"FMMonth", u"FMDDD", u"FMDD", u"FMDay", u"FMD", u"FMHH24", u"FMMI", u"FMSS"};
    static constexpr const char16_t* kFields[Expression::kDatePartCount] = {
        u"YEAR", u"QUARTER", u"MONTH", u"DOY", u"DAY", u"DOW", u"WEEK", u"HOUR", u"MINUTE", u"SECOND"};
    static constexpr const char16_t* kUnits[Expression::kDatePartCount] = {
        u"YEAR", u"MONTH", u"MONTH", u"DAY", u"DAY", u"DAY", u"WEEK", u"HOUR", u"MINUTE", u"SECOND"};
    if (part < 0 || part >= Expression::kDatePartCount)
        ThrowLogicException(kSource, __LINE__, u"part < Expression::kDatePartCount");
    switch (fn) {
    case Expression::DF_DATENAME:
        return kNames[part];
    case Expression::DF_DATEPART:
    case Expression::DF_DATEDIFF:
        return kFields[part];
    case Expression::DF_DATEADD:
    case Expression::DF_DATETRUNC:
        return kUnits[part];
    }
    ThrowLogicException(kSource, __LINE__, u"0");
}

TString PostgreSQLDialect::FormatStartOfWeek(Expression::DateStartOfWeek startOfWeek) const {
    if (startOfWeek == Expression::DSW_INVALID)
        ThrowAbortException(kSource, __LINE__, u"sow != Expression::DSW_INVALID");
    // The value itself: the custom start-of-week formulas compare it with EXTRACT(DOW ...), Sunday 0.
    return TString::number(static_cast<int>(startOfWeek));
}

std::unique_ptr<ICUDateFormatConverter> PostgreSQLDialect::MakeDateFormatConverter() const {
    return std::make_unique<PostgresSQLDateFormatConverter>();
}

TString PostgreSQLDialect::QuoteStringLiteral(const TString& text) const {
    TString out = u"E'";
    out.reserve(text.size() + 8);
    bool escaped = false;
    for (char16_t c : text.str()) {
        if (c == u'\'') {
            out += u"''";
            continue;
        }
        const char16_t letter = EscapeLetter(c);
        if (letter) {
            out += u'\\';
            out += letter;
        } else if (c < 32) {
            out += u'\\';
            out += static_cast<char16_t>(u'0' + ((c >> 6) & 7));
            out += static_cast<char16_t>(u'0' + ((c >> 3) & 7));
            out += static_cast<char16_t>(u'0' + (c & 7));
        } else {
            out += c;
            continue;
        }
        escaped = true;
    }
    out += u'\'';
    // Before 8.2 a plain literal reads backslash escapes; from 8.2 on only an E'...' literal is sure to.
    if (m_extendedStringLiterals && escaped)
        return out;
    return out.mid(1);
}

TString PostgreSQLDialect::FormatTrueFalse(bool value) const {
    return value ? u"TRUE" : u"FALSE";
}

std::unique_ptr<BaseDialect::DataValueFormatter> PostgreSQLDialect::MakeDataValueFormatter() const {
    return std::make_unique<PostgreSQLDataValueFormatter>(*this);
}

SQLDialect::Statements PostgreSQLDialect::FormatInsert(const char16_t* table,
                                                       const MetadataRecordList& columns,
                                                       const Rows& rows) const {
    return FormatBulkInsert(table, columns, rows, 32768);
}

SQLDialect::Statements PostgreSQLDialect::FormatSelectInto(const char16_t* select,
                                                           const std::vector<TString>& columnNames,
                                                           const char16_t* from, const char16_t* where,
                                                           const char16_t* groupBy, const char16_t* having,
                                                           const char16_t* orderBy, float limit,
                                                           SortUnits units, const char16_t* into) const {
    // A NaN limit counts as given.
    const bool limited = limit != -1.0f;
    if (limited && units == SU_RANDOM_PERCENT) {
        const TString inner = FormatSelect(select, from, where, groupBy, having, orderBy, -1.0f, SU_ROWS);
        const TString wrapped = TString::Format(u"(%s) AS \"VeltaraSamplePercent\"", inner);
        const TString condition = TString::Format(u"random() < (%g / 100.0)", static_cast<double>(limit));
        return FormatSelectInto(u"*", columnNames, wrapped.c_str(), condition.c_str(), nullptr, nullptr,
                                nullptr, -1.0f, SU_ROWS, into);
    }
    if (limited && units == SU_RANDOM_ROWS) {
        const TString inner = FormatSelect(select, from, where, groupBy, having, orderBy, -1.0f, SU_ROWS);
        const TString wrapped = TString::Format(u"(%s) AS \"VeltaraSampleRecords\"", inner);
        return FormatSelectInto(u"*", columnNames, wrapped.c_str(), nullptr, nullptr, nullptr, u"random()",
                                limit, SU_ROWS, into);
    }
    TString out;
    if (select) {
        if (into)
            out += u"-- statement does not return rows\n";
        out += u"SELECT ";
        out += select;
    }
    AppendClause(out, u"\nINTO TEMPORARY TABLE ", into);
    AppendClause(out, u"\nFROM ", from);
    AppendClause(out, u"\nWHERE ", where);
    AppendClause(out, u"\nGROUP BY ", groupBy);
    AppendClause(out, u"\nHAVING ", having);
    AppendClause(out, u"\nORDER BY ", orderBy);
    // A percentage limit is written as a number of rows too.
    if (limited)
        out += TString::Format(u"\nLIMIT %lld", TruncatedLimit(limit));
    return {out};
}

SQLDialect::Statements PostgreSQLDialect::FormatExplainPlan(const char16_t* statement) const {
    return {TString(u"EXPLAIN VERBOSE ") + (statement ? statement : u"")};
}

TString PostgreSQLDialect::FormatColumnDefinition(const MetadataRecord& column) const {
    MetadataRecord copy = column;
    if (copy.GetLocalType() == DT_STRING)
        copy.SetRemoteType(129); // DBTYPE_STR
    return SQLDialect::FormatColumnDefinition(copy);
}

TString PostgreSQLDialect::FormatCreateIndex(const QualifiedName& index, const QualifiedName& table,
                                             const MetadataRecord& column) const {
    // An index lives in its table's schema: CREATE INDEX takes no schema for the index name.
    return SQLDialect::FormatCreateIndex(QualifiedName(index.GetLeafValue()), table, column);
}

SQLDialect::Statements PostgreSQLDialect::FormatBulkInsert(const char16_t* table,
                                                           const MetadataRecordList& columns,
                                                           const Rows& rows, std::size_t maximum) const {
    if (rows.empty())
        ThrowLogicException(kSource, __LINE__, u"!tuples.empty()");
    if (columns.empty())
        ThrowLogicException(kSource, __LINE__, u"nCols > 0");
    // Servers before 8.2 have no multi-row VALUES: the rows are joined with UNION ALL SELECT. ALL keeps
    // equal rows; a plain UNION would insert each distinct row once.
    const TString header = TString::Format(u"INSERT INTO %s (%s)\n      SELECT ", table ? table : u"",
                                           FormatColumnList(columns));
    return SplitBulkInsert(
        header, u"\nUNION ALL SELECT ", rows, columns.size(), maximum,
        [this](const std::vector<DataValue>& values) {
            TString row;
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (i)
                    row += u", ";
                InsertDataFormatter formatter(*this);
                values[i].Accept(formatter);
                row += formatter.GetResult();
            }
            return row;
        },
        kSource);
}

Collation PostgreSQLDialect::CollationFromLocale(const TString& locale) const {
    // lc_collate names a code set after the dot ("en_US.UTF-8"); the collation needs only what is before.
    const std::vector<TString> parts = SplitString(locale, u".");
    const TString name = parts.empty() ? TString() : parts.front();
    std::uint32_t fallback = ICUUtils::GetLCID(u"en_US");
    fallback = CollationAdapter::LCIDFromLocale(u"en-US", fallback);
    const std::uint32_t lcid = CollationAdapter::LCIDFromLocale(name, fallback);
    return CollationAdapter::GetCollation(lcid, 0, 0);
}

void PostgreSQLDialect::LogServerCollation(const TString& locale, std::unique_ptr<Collation>& stored) const {
    ::LogServerCollation([this](const TString& name) { return CollationFromLocale(name); }, locale, stored);
}

void PostgreSQLDialect::PostgreSQLDataValueFormatter::InspectBool(bool value) {
    SetResult(value ? u"TRUE" : u"FALSE");
}

void PostgreSQLDialect::PostgreSQLDataValueFormatter::InspectDate(const DateTime& date) {
    SetResult(u"(DATE '" + date.Format(LookupDateTimeParsingFormatString(DTPF_DATE)) + u"')");
}

void PostgreSQLDialect::PostgreSQLDataValueFormatter::InspectDatetime(const DateTime& datetime) {
    SetResult(u"(TIMESTAMP '" +
              datetime.Format(LookupDateTimeParsingFormatString(DTPF_DATETIME_MICROSECONDS)) + u"')");
}
