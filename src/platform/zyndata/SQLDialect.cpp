/*
 * Writes SQL text from logical queries, relations and expressions, and from requests such as
 * creating or filling a table. FormatSubquery is the main path: it renders the clauses through
 * FormatExpression and FormatRelation and hands the pieces to FormatSelect, which puts them in
 * order and adds the limit. Relations are rendered by a visitor that calls back into the dialect,
 * so subqueries, joins and expressions nest to any depth. Function calls are looked up by name and
 * argument types in the dialect's function table, whose formulas are filled with the rendered
 * arguments. Nothing is executed here, and input that cannot be written raises an exception.
 */
#include "platform/zyndata/SQLDialect.h"

#include "platform/zyncore/QuotedText.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/FuncallQueryExpression.h"
#include "platform/zyndata/IdentifierQueryExpression.h"
#include "platform/zyndata/LiteralQueryExpression.h"
#include "platform/zyndata/SQLPivotRelation.h"
#include "platform/zyndata/SQLRelationVisitor.h"
#include "platform/zyndata/SQLStoredProcRelation.h"
#include "platform/zyndata/SQLSubqueryRelation.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zyndata/SQLTextRelation.h"
#include "platform/zyndata/SQLUnionRelation.h"

#include <cmath>
#include <cstdint>

namespace {

// Exactly -1 means no limit. Other negative values and NaN count as a limit, which LimitRows then
// turns into 0 rows.
bool HasLimit(float limit) {
    return limit != -1.0f;
}

// Converts to a whole row count, dropping the fraction: 10.7 becomes 10. Huge values are caught
// before the cast, because converting a float outside the range of long long is undefined
// behaviour.
long long LimitRows(float limit) {
    if (std::isnan(limit) || limit <= 0)
        return 0;
    if (limit >= 9.2e18f)
        return INT64_MAX;
    return static_cast<long long>(limit);
}

// Null leaves the clause out, whereas an empty text would still write the bare keyword. Callers
// therefore pass null for a missing clause, usually through Ptr.
void AppendClause(TString& out, const char16_t* keyword, const char16_t* text) {
    if (!text)
        return;
    out += keyword;
    out += text;
}

// The pointer refers into the given text, so that text must outlive its use; a temporary would
// leave it dangling.
const char16_t* Ptr(const TString& text, bool present) {
    return present ? text.c_str() : nullptr;
}

struct DateFunctionName {
    const char16_t* name;
    Expression::DateFunction fn;
};
// The functions whose first argument is a date part and not a value. FormatFuncall and ResolveType
// both search this list, so a name added here changes how a call is written and how its type is
// found. The comparison is case-sensitive.
constexpr DateFunctionName kDateFunctions[] = {
    {u"DATENAME",  Expression::DF_DATENAME },
    {u"DATEPART",  Expression::DF_DATEPART },
    {u"DATEADD",   Expression::DF_DATEADD  },
    {u"DATEDIFF",  Expression::DF_DATEDIFF },
    {u"DATETRUNC", Expression::DF_DATETRUNC}
};
// DATEPARSE(format, text): its first argument is an ICU date-format pattern, not a value.
constexpr const char16_t* kDateParse = u"DATEPARSE";
// A position in this list is cast straight to Expression::DatePart, so the order must follow that
// enumeration.
constexpr const char16_t* kDatePartNames[Expression::kDatePartCount] = {
    u"year", u"quarter", u"month", u"dayofyear", u"day", u"weekday", u"week", u"hour", u"minute", u"second"};
// Here too the position becomes the enumeration value, this time Expression::DateStartOfWeek:
// "monday" is found at 1.
constexpr const char16_t* kWeekdayNames[7] = {u"sunday",   u"monday", u"tuesday", u"wednesday",
                                              u"thursday", u"friday", u"saturday"};

[[noreturn]] void ThrowInvalidQuery(const TString& text) {
    throw DataSourceException(text, DataSourceExceptionType::InvalidQuery);
}

// The text of a string literal argument, or null when the argument is no such literal.
const TString* LiteralText(const QueryExpressionRef& arg) {
    // The kind is checked first because the static_cast below relies on it. The returned pointer
    // refers into the expression and is valid as long as that expression lives.
    if (!arg || arg->GetKind() != QueryExpression::Literal)
        return nullptr;
    const auto& literal = static_cast<const LiteralQueryExpression&>(*arg);
    if (literal.GetValue().GetType() != DT_STRING || literal.GetValue().IsSpecial())
        return nullptr;
    return &literal.GetValue().GetText();
}

int FindName(const TString& text, const char16_t* const* names, int count) {
    for (int i = 0; i < count; ++i)
        if (text.EqualsIgnoreCase(names[i]))
            return i;
    return -1;
}

// Lists types by number, as in "1, 4", for use in error messages.
TString TypeList(const std::vector<Expression::Type>& types) {
    TString out;
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i)
            out += u", ";
        out += TString::number(static_cast<int>(types[i]));
    }
    return out;
}

// DATEPARSE: %1 is the pattern in the dialect's own date format, as a string literal; %2.. the arguments.
TString FormatDateParseCall(const SQLDialect& dialect, const FuncallQueryExpression& call, int startOfWeek) {
    // Expects arguments already checked for null, as FormatFuncall does. The pattern is left out
    // of the type list but is the first text, so a call with a pattern and one value is looked up
    // with one type and filled with two texts.
    const auto& args = call.GetArgs();
    const TString* pattern = args.empty() ? nullptr : LiteralText(args[0]);
    if (!pattern)
        ThrowInvalidQuery(call.GetName() + u" needs its date format as a text constant");
    std::vector<Expression::Type> types;
    for (std::size_t i = 1; i < args.size(); ++i)
        types.push_back(dialect.ResolveType(*args[i]));
    const DialectFunction* row = dialect.FindFunction(call.GetName(), types);
    if (!row)
        ThrowInvalidQuery(TString::Format(u"The function %s(%s) is not supported by the %s dialect",
                                          call.GetName(), TypeList(types), dialect.GetDialectName()));
    // The converted format goes through the dialect's own quoting like any other text.
    std::vector<TString> texts{dialect.QuoteStringLiteral(dialect.FormatICUDateFormat(*pattern))};
    for (std::size_t i = 1; i < args.size(); ++i)
        texts.push_back(dialect.FormatExpression(*args[i], startOfWeek));
    return row->Format(texts);
}

// Renders one relation into FROM text. A visit leaves its result in m_out, which Format then moves
// out; nested relations get a formatter of their own so that they cannot overwrite the text being
// built.
class RelationFormatter : public SQLRelationVisitor {
public:
    RelationFormatter(const SQLDialect& dialect, int startOfWeek)
        : m_dialect(dialect), m_startOfWeek(startOfWeek) {}

    TString Format(const SQLRelation& relation) {
        relation.Accept(*this);
        return std::move(m_out);
    }

    void VisitSQLJoinRelation(const SQLJoinRelation& r) override {
        if (!r.GetLeftRelation() || !r.GetRightRelation())
            ThrowInvalidQuery(u"A join needs two relations");
        const TString left = RelationFormatter(m_dialect, m_startOfWeek).Format(*r.GetLeftRelation());
        TString right = RelationFormatter(m_dialect, m_startOfWeek).Format(*r.GetRightRelation());
        // A join on the right binds first only inside parentheses.
        if (r.GetRightRelation()->GetKind() == SQLRelation::Join)
            right = u"(" + right + u")";
        // A join without a condition passes null on, which lets FormatJoin choose between a cross
        // join and a constant condition.
        TString condition;
        if (r.GetCondition())
            condition = m_dialect.FormatExpression(*r.GetCondition(), m_startOfWeek);
        m_out = m_dialect.FormatJoin(left.c_str(), right.c_str(), r.GetJoinType(),
                                     Ptr(condition, static_cast<bool>(r.GetCondition())));
        // Empty text is how FormatJoin reports a join type it cannot write.
        if (m_out.empty())
            throw DataSourceException(TString::Format(u"The %s dialect cannot write a join of type %d",
                                                      m_dialect.GetDialectName(),
                                                      static_cast<int>(r.GetJoinType())),
                                      DataSourceExceptionType::UnsupportedOperation);
    }

    void VisitSQLSubqueryRelation(const SQLSubqueryRelation& r) override {
        if (!r.GetSubquery())
            ThrowInvalidQuery(u"A subquery relation without a query");
        // The inner query is rendered with its own start of week, not the one held by this
        // formatter.
        m_out =
            m_dialect.FormatFromClause(u"(" + m_dialect.FormatSubquery(*r.GetSubquery()) + u")", Alias(r));
    }

    void VisitSQLTableRelation(const SQLTableRelation& r) override {
        m_out = m_dialect.FormatFromClause(m_dialect.QuoteIdentifier(r.GetTableName()), Alias(r));
    }

    void VisitSQLStoredProcRelation(const SQLStoredProcRelation& r) override {
        // A delegated relation takes precedence over a temporary table and is written under its
        // own alias. With neither, there is nothing to select from, so the visit throws.
        if (r.GetDelegatedRelation()) {
            m_out = RelationFormatter(m_dialect, m_startOfWeek).Format(*r.GetDelegatedRelation());
            return;
        }
        if (!r.GetTempTableName().empty()) {
            // The temporary table's name is held as one text, so it is parsed back into parts and
            // each part is quoted separately.
            m_out = m_dialect.FormatFromClause(
                m_dialect.QuoteIdentifier(QualifiedName::ParseLocal(r.GetTempTableName())), Alias(r));
            return;
        }
        throw DataSourceException(TString::Format(u"The stored procedure %s has not been run into a table",
                                                  r.GetProcedureName().GetFullValue()),
                                  DataSourceExceptionType::UnsupportedOperation);
    }

    void VisitSQLTextRelation(const SQLTextRelation& r) override {
        // The user's SQL goes in verbatim; the parentheses make it a derived table that can take
        // an alias.
        m_out = m_dialect.FormatFromClause(u"(" + r.GetSQL() + u")", Alias(r));
    }

    // The two sides are FROM texts and not queries, so each is wrapped in SELECT * before the
    // union. Neither select has an ordering or limit, which matters because FormatUnion adds no
    // parentheses.
    void VisitSQLUnionRelation(const SQLUnionRelation& r) override {
        if (!r.GetLeftRelation() || !r.GetRightRelation())
            ThrowInvalidQuery(u"A union needs two relations");
        const TString left = RelationFormatter(m_dialect, m_startOfWeek).Format(*r.GetLeftRelation());
        const TString right = RelationFormatter(m_dialect, m_startOfWeek).Format(*r.GetRightRelation());
        const TString text = m_dialect.FormatUnion(
            m_dialect.FormatSelect(u"*", left.c_str(), nullptr, nullptr, nullptr, nullptr, -1.0f, SU_ROWS),
            m_dialect.FormatSelect(u"*", right.c_str(), nullptr, nullptr, nullptr, nullptr, -1.0f, SU_ROWS),
            r.IsUnionAll());
        m_out = m_dialect.FormatFromClause(u"(" + text + u")", Alias(r));
    }

    // Turns columns into rows with one select per pivoted column. For columns Q1 and Q2 with name
    // column N and value column V, the first select adds 'Q1' AS "N" and "Q1" AS "V", the second
    // does the same for Q2. A source of 10 rows thus gives 20, and the source text appears once
    // per column.
    void VisitSQLPivotRelation(const SQLPivotRelation& r) override {
        if (!r.GetRelation() || r.GetPivotedColumns().empty())
            ThrowInvalidQuery(u"A pivot needs a relation and columns to pivot");
        const TString inner = RelationFormatter(m_dialect, m_startOfWeek).Format(*r.GetRelation());
        TString text;
        for (const TString& column : r.GetPivotedColumns()) {
            const TString select = u"*, " + m_dialect.QuoteStringLiteral(column) + u" AS " +
                                   m_dialect.QuoteIdentifier(r.GetNameColumn()) + u", " +
                                   m_dialect.QuoteIdentifier(column) + u" AS " +
                                   m_dialect.QuoteIdentifier(r.GetValueColumn());
            const TString one = m_dialect.FormatSelect(select.c_str(), inner.c_str(), nullptr, nullptr,
                                                       nullptr, nullptr, -1.0f, SU_ROWS);
            // UNION ALL is needed because equal rows from different columns, or repeated rows in
            // the source, must all be kept.
            text = text.empty() ? one : m_dialect.FormatUnion(text, one, true);
        }
        m_out = m_dialect.FormatFromClause(u"(" + text + u")", Alias(r));
    }

private:
    // An unnamed relation gets an empty alias, which FormatFromClause leaves out instead of
    // writing an empty pair of quotes.
    TString Alias(const SQLRelation& r) const {
        return r.GetName().empty() ? TString() : m_dialect.QuoteIdentifier(r.GetName());
    }

    const SQLDialect& m_dialect;
    int m_startOfWeek;
    TString m_out;
};

} // namespace

SQLDialect::SQLDialect(const TString& name, const VersionNumber& version, bool supportsLimit)
    : BaseDialect(name, version), m_supportsLimit(supportsLimit) {}

TString SQLDialect::QuoteIdentifier(const TString& name) const {
    return EncloseInQuotes(name, u'"');
}

// Quotes part by part and joins with dots, so S and T become "S"."T". A dot inside a part stays
// within its quotes and does not split the name.
TString SQLDialect::QuoteIdentifier(const QualifiedName& name) const {
    TString out;
    for (const TString& part : name.GetParts()) {
        if (!out.empty())
            out += u'.';
        out += QuoteIdentifier(part);
    }
    return out;
}

TString SQLDialect::MangleIdentifier(const TString& name) const {
    return TruncateRemoteAlias(name, m_maxIdentifierLength);
}

// A limit of 0 or less means unlimited. A cut alias ends in an underscore and 8 hex digits, 9
// characters in total, so at a limit of 30 it keeps the first 21. Below 10 there is no room for
// even one character plus the suffix, and the alias is simply cut.
TString SQLDialect::TruncateRemoteAlias(const TString& alias, int limit) {
    if (limit <= 0 || alias.GetLength() <= limit)
        return alias;
    if (limit < 10)
        return alias.left(limit);
    // FNV-1a over the whole alias: two long aliases that share a prefix stay distinct.
    std::uint32_t hash = 2166136261u;
    for (char16_t c : alias.str()) {
        hash ^= c;
        hash *= 16777619u;
    }
    // Padding the hash with zeros to 8 digits keeps the suffix length fixed, so the result is
    // exactly as long as the limit.
    return alias.left(limit - 9) + u"_" + TString::number(static_cast<long long>(hash), 16, 8, u'0');
}

bool SQLDialect::NoCaseAliasLessThan(const TString& a, const TString& b) {
    return a.LessIgnoreCase(b);
}

bool SQLDialect::AliasLessThanOrdinal(const TString& a, const TString& b) {
    return a < b;
}

TString SQLDialect::FormatRandom() const {
    return u"RANDOM()";
}

// Builds the statement in clause order, leaving out clauses passed as null; a null select list
// becomes *. When the dialect does not support limits, the limit and its units are ignored and the
// full query is returned. The recursive calls that build inner queries pass -1, which ends the
// recursion.
TString SQLDialect::FormatSelect(const char16_t* select, const char16_t* from, const char16_t* where,
                                 const char16_t* groupBy, const char16_t* having, const char16_t* orderBy,
                                 float limit, SortUnits units) const {
    const bool limited = HasLimit(limit) && m_supportsLimit;
    if (limited && (units == SU_RANDOM_PERCENT || units == SU_RANDOM_ROWS)) {
        const TString inner = FormatSelect(select, from, where, groupBy, having, orderBy, -1.0f, SU_ROWS);
        if (units == SU_RANDOM_PERCENT) {
            // The query becomes a derived table so that the random filter applies after its own
            // grouping and HAVING. At 25 percent the condition is RANDOM() < (25 / 100.0), tested
            // row by row, so the number of rows kept varies around a quarter. It needs a random
            // value between 0 and 1.
            const TString wrapped = u"(" + inner + u") " + QuoteIdentifier(TString(u"VeltaraSamplePercent"));
            const TString condition =
                TString::Format(u"%s < (%g / 100.0)", FormatRandom(), static_cast<double>(limit));
            return FormatSelect(u"*", wrapped.c_str(), condition.c_str(), nullptr, nullptr, nullptr, -1.0f,
                                SU_ROWS);
        }
        // A fixed number of random rows comes from sorting the derived table randomly and limiting
        // it. The outer call uses SU_ROWS, so it goes straight to the plain LIMIT below.
        const TString wrapped = u"(" + inner + u") " + QuoteIdentifier(TString(u"VeltaraSampleRecords"));
        const TString random = FormatRandom();
        return FormatSelect(u"*", wrapped.c_str(), nullptr, nullptr, nullptr, random.c_str(), limit, SU_ROWS);
    }

    TString out = u"SELECT ";
    out += select ? select : u"*";
    AppendClause(out, u"\nFROM ", from);
    AppendClause(out, u"\nWHERE ", where);
    AppendClause(out, u"\nGROUP BY ", groupBy);
    AppendClause(out, u"\nHAVING ", having);
    AppendClause(out, u"\nORDER BY ", orderBy);
    if (!limited)
        return out;
    if (units == SU_PERCENT) {
        // The rows to keep, counted over the same query: integer ceiling of count * percent / 100.
        const TString inner = FormatSelect(select, from, where, groupBy, having, nullptr, -1.0f, SU_ROWS);
        // Adding 99 before the division rounds up: 20 percent of 7 rows is (7 * 20 + 99) / 100 =
        // 239 / 100, which gives 2. The counted query drops its ORDER BY, as order does not affect
        // the count. NaN is written as 0 percent and keeps no rows.
        out += TString::Format(u"\nLIMIT (SELECT CAST((COUNT(*) * %g + 99) / 100 AS INTEGER) FROM (%s) %s)",
                               std::isnan(limit) ? 0.0 : static_cast<double>(limit), inner,
                               QuoteIdentifier(TString(u"VeltaraPercentCount")));
        return out;
    }
    out += TString::Format(u"\nLIMIT %lld", LimitRows(limit));
    return out;
}

// Without a target this is the plain select. With target "T" and names A and B it gives CREATE
// TABLE "T" ("A", "B") AS followed by the query. The target is inserted as passed, so the caller
// quotes it, whereas the column names are quoted here. With no names the new table takes them from
// the query.
SQLDialect::Statements SQLDialect::FormatSelectInto(const char16_t* select,
                                                    const std::vector<TString>& columnNames,
                                                    const char16_t* from, const char16_t* where,
                                                    const char16_t* groupBy, const char16_t* having,
                                                    const char16_t* orderBy, float limit, SortUnits units,
                                                    const char16_t* into) const {
    const TString query = FormatSelect(select, from, where, groupBy, having, orderBy, limit, units);
    if (!into)
        return {query};
    TString out = u"CREATE TABLE ";
    out += into;
    if (!columnNames.empty()) {
        out += u" (";
        for (std::size_t i = 0; i < columnNames.size(); ++i) {
            if (i)
                out += u", ";
            out += QuoteIdentifier(columnNames[i]);
        }
        out += u")";
    }
    out += u" AS\n";
    out += query;
    return {out};
}

// Appends one sort key to an existing list, so FormatSubquery can feed the result back in for the
// next key: "A" ASC first, then "A" ASC, "B" DESC. The direction is written out even when
// ascending.
TString SQLDialect::FormatOrderBy(const char16_t* orderBy, const char16_t* expression,
                                  SortDirection direction) const {
    TString out = orderBy ? orderBy : u"";
    if (!out.empty())
        out += u", ";
    out += expression ? expression : u"";
    out += direction == SD_DESCENDING ? u" DESC" : u" ASC";
    return out;
}

// An inner join without a condition becomes CROSS JOIN. The outer joins need an ON clause, so a
// missing condition is written as the dialect's constant for true. An unknown type returns empty
// text.
TString SQLDialect::FormatJoin(const char16_t* left, const char16_t* right, SQLJoinType type,
                               const char16_t* condition) const {
    const TString l = left ? left : u"";
    const TString r = right ? right : u"";
    const char16_t* separator = nullptr;
    switch (type) {
    case SQL_JOIN_INNER:
        if (!condition)
            return l + u"\n  CROSS JOIN " + r;
        separator = u"\n  INNER JOIN ";
        break;
    case SQL_JOIN_LEFT:
        separator = u"\n  LEFT JOIN ";
        break;
    case SQL_JOIN_RIGHT:
        separator = u"\n  RIGHT JOIN ";
        break;
    case SQL_JOIN_FULL:
        separator = u"\n  FULL JOIN ";
        break;
    }
    if (!separator)
        return {};
    return l + separator + r + u" ON " + (condition ? TString(condition) : FormatTrueFalse(true));
}

TString SQLDialect::FormatUnion(const TString& first, const TString& second, bool all) const {
    return first + (all ? u"\nUNION ALL\n" : u"\nUNION\n") + second;
}

TString SQLDialect::FormatFromClause(const TString& table, const TString& alias) const {
    return alias.empty() ? table : table + u" " + alias;
}

TString SQLDialect::FormatIsDistinct(const char16_t* a, const char16_t* b, bool notDistinct) const {
    const TString same = TString::Format(u"((%s = %s) OR (%s IS NULL AND %s IS NULL))", a, b, a, b);
    return notDistinct ? same : u"(NOT " + same + u")";
}

// Takes the table text as it stands, already quoted by the caller; the schema methods below take a
// bare name and quote it themselves.
SQLDialect::Statements SQLDialect::FormatDropTable(const char16_t* table) const {
    return {TString(u"DROP TABLE ") + (table ? table : u"")};
}

TString SQLDialect::FormatCreateSchema(const char16_t* schema) const {
    return u"CREATE SCHEMA " + QuoteIdentifier(TString(schema ? schema : u""));
}

TString SQLDialect::FormatDropSchema(const char16_t* schema) const {
    return u"DROP SCHEMA " + QuoteIdentifier(TString(schema ? schema : u""));
}

// The global flag matters just for temporary tables and is ignored otherwise.
SQLDialect::Statements SQLDialect::FormatCreateTable(const QualifiedName& table, bool temporary, bool global,
                                                     const MetadataRecordList& columns) const {
    TString definitions;
    for (const MetadataRecord& column : columns) {
        const TString definition = FormatColumnDefinition(column);
        // An empty definition drops the column. The separator depends on the text gathered so far
        // and not on the column index, so a dropped first column leaves no stray comma.
        if (definition.empty())
            continue;
        if (!definitions.empty())
            definitions += u",\n\t";
        definitions += definition;
    }
    const TString kind = temporary ? (global ? u"GLOBAL TEMPORARY " : u"TEMPORARY ") : u"";
    return {TString::Format(u"CREATE %sTABLE %s (\n\t%s\n\t)", kind, QuoteIdentifier(table), definitions)};
}

// The local type decides the column type; remote type, precision, scale and width refine it. A
// real column with remote type 131, precision 12 and scale 2 becomes NUMERIC(12,2), while one with
// another remote type becomes DOUBLE PRECISION.
TString SQLDialect::FormatColumnType(const MetadataRecord& column) const {
    switch (column.GetLocalType()) {
    case DT_INTEGER:
        return u"BIGINT";
    case DT_REAL:
        // DBTYPE_DECIMAL and DBTYPE_NUMERIC keep their declared size.
        if ((column.GetRemoteType() == 14 || column.GetRemoteType() == 131) && column.HasPrecision() &&
            column.GetPrecision() > 0)
            return TString::Format(u"NUMERIC(%d,%d)", column.GetPrecision(), column.GetScale());
        return u"DOUBLE PRECISION";
    case DT_STRING:
        // A missing or zero width says nothing about the length, so the column falls back to
        // unbounded TEXT.
        if (column.HasWidth() && column.GetWidth() > 0)
            return TString::Format(u"VARCHAR(%ld)", column.GetWidth());
        return u"TEXT";
    case DT_DATETIME:
        return u"TIMESTAMP";
    case DT_BOOLEAN:
        return u"BOOLEAN";
    case DT_DATE:
        return u"DATE";
    case DT_UNKNOWN:
        return u"TEXT";
    }
    // Reached for a type value that none of the cases names.
    return u"TEXT";
}

TString SQLDialect::FormatColumnDefinition(const MetadataRecord& column) const {
    TString out = QuoteIdentifier(column.GetRemoteName()) + u" " + FormatColumnType(column);
    if (!column.IsNullable())
        out += u" NOT NULL";
    return out;
}

TString SQLDialect::FormatCreateIndex(const QualifiedName& index, const QualifiedName& table,
                                      const MetadataRecord& column) const {
    return TString::Format(u"CREATE INDEX %s ON %s (%s)", QuoteIdentifier(index), QuoteIdentifier(table),
                           QuoteIdentifier(column.GetRemoteName()));
}

// Writes one statement per row by passing single-row batches with a maximum of 0, which turns
// splitting off. No rows gives an empty list here, while FormatBulkInsert throws on them.
SQLDialect::Statements SQLDialect::FormatInsert(const char16_t* table, const MetadataRecordList& columns,
                                                const Rows& rows) const {
    Statements out;
    out.reserve(rows.size());
    for (const auto& row : rows) {
        Statements one = FormatBulkInsert(table, columns, Rows{row}, 0);
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

// Writes multi-row INSERT statements, each starting with the full header, so each can run by
// itself. Values are written in row order and must match the order of the columns; SplitBulkInsert
// checks the count but not the types. A maximum of 0 puts the rows into a single statement.
SQLDialect::Statements SQLDialect::FormatBulkInsert(const char16_t* table, const MetadataRecordList& columns,
                                                    const Rows& rows, std::size_t maximum) const {
    if (rows.empty())
        ThrowLogicException(u"SQLDialect", __LINE__, u"!tuples.empty()");
    if (columns.empty())
        ThrowLogicException(u"SQLDialect", __LINE__, u"nCols > 0");
    const TString header =
        TString(u"INSERT INTO ") + (table ? table : u"") + u" (" + FormatColumnList(columns) + u")\nVALUES ";
    return SplitBulkInsert(
        header, u",\n       ", rows, columns.size(), maximum,
        [this](const std::vector<DataValue>& values) {
            TString row = u"(";
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (i)
                    row += u", ";
                row += FormatDataValue(values[i]);
            }
            return row + u")";
        },
        u"SQLDialect");
}

TString SQLDialect::FormatColumnList(const MetadataRecordList& columns) const {
    TString out;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i)
            out += u", ";
        out += QuoteIdentifier(columns[i].GetRemoteName());
    }
    return out;
}

// Fills a buffer row by row and starts a new statement when the text reaches the maximum. With a
// maximum of 100, a header of 40, a separator of 9 and rows of 30, the first row gives 70 and the
// second would give 109, so the first 70 go out and the second row starts a new statement.
// writeRow runs twice for a row moved on this way.
SQLDialect::Statements SQLDialect::SplitBulkInsert(const TString& header, const TString& rowSeparator,
                                                   const Rows& rows, std::size_t columnCount,
                                                   std::size_t maximum, const RowWriter& writeRow,
                                                   const char16_t* source) {
    Statements out;
    TString buffer;
    buffer.reserve(65536);
    // Length of the buffer up to the last row that fitted; 0 means the row just added is the first
    // in its statement.
    std::size_t lastGood = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        buffer += buffer.empty() ? header : rowSeparator;
        // A row of the wrong width would put values under the wrong columns or make an invalid
        // statement, so it stops the whole operation.
        if (rows[r].size() != columnCount)
            ThrowLogicException(source, __LINE__, u"values.size() == nCols");
        buffer += writeRow(rows[r]);
        if (maximum == 0)
            continue;
        if (buffer.size() < maximum) {
            lastGood = buffer.size();
            continue;
        }
        if (lastGood > 0) {
            // This row overflowed: emit the rows before it and start again with this row.
            out.push_back(buffer.left(static_cast<int>(lastGood)));
            // Cancels the loop's increment so that the same row is written again after a fresh
            // header. It cannot go below 0, since a nonzero lastGood means an earlier row is in
            // the buffer.
            --r;
        } else {
            // A single row that reaches the maximum by itself is sent whole, as it cannot be
            // split; without this branch the loop would retry it forever.
            out.push_back(buffer);
        }
        buffer.clear();
        lastGood = 0;
    }
    if (!buffer.empty())
        out.push_back(buffer);
    return out;
}

SQLDialect::Statements SQLDialect::FormatExplainPlan(const char16_t* statement) const {
    return {TString(u"EXPLAIN ") + (statement ? statement : u"")};
}

TString SQLDialect::FormatSetIsolationLevel(int level) const {
    // Unspecified itself is outside the accepted range. A level the dialect has no words for gives
    // empty text, which means there is no statement to run.
    if (level <= Unspecified || level > Serializable)
        ThrowLogicException(u"SQLDialect", __LINE__, u"il > Unspecified && il <= Serializable");
    const TString words = GetIsolationLevelString(level);
    return words.empty() ? TString() : u"SET TRANSACTION ISOLATION LEVEL " + words;
}

// Renders the clauses separately and leaves their assembly to FormatSelect. The query's own start
// of week goes into its expressions and its FROM tree, but a subquery inside that tree uses its
// own. An empty select list becomes *, also after DISTINCT.
TString SQLDialect::FormatSubquery(const SQLSubquery& q) const {
    const int sow = q.GetStartOfWeek();
    TString select = q.IsDistinct() ? u"DISTINCT " : u"";
    if (q.GetSelectList().empty())
        select += u"*";
    for (std::size_t i = 0; i < q.GetSelectList().size(); ++i) {
        const auto& item = q.GetSelectList()[i];
        if (!item.expression)
            ThrowInvalidQuery(u"A select item without an expression");
        if (i)
            select += u",\n  ";
        select += FormatExpression(*item.expression, sow);
        if (!item.alias.empty())
            select += u" AS " + QuoteIdentifier(item.alias);
    }
    const TString from = q.GetFrom() ? FormatRelation(*q.GetFrom(), sow) : TString();
    const TString where = q.GetWhere() ? FormatExpression(*q.GetWhere(), sow) : TString();
    TString groupBy;
    for (const auto& g : q.GetGroupBy()) {
        if (!g)
            ThrowInvalidQuery(u"A grouping without an expression");
        if (!groupBy.empty())
            groupBy += u", ";
        groupBy += FormatExpression(*g, sow);
    }
    const TString having = q.GetHaving() ? FormatExpression(*q.GetHaving(), sow) : TString();
    TString orderBy;
    for (const auto& o : q.GetOrderBy()) {
        if (!o.expression)
            ThrowInvalidQuery(u"An ordering without an expression");
        orderBy = FormatOrderBy(orderBy.c_str(), FormatExpression(*o.expression, sow).c_str(), o.direction);
    }
    // Nested row limits are written like plain ones here.
    const SortUnits units = q.GetLimitUnits() == SU_ROWS_NESTED ? SU_ROWS : q.GetLimitUnits();
    // Whether a clause is present is decided by the query and not by its text being empty. The
    // pointers refer to the local strings above, which live until the call returns.
    return FormatSelect(select.c_str(), Ptr(from, static_cast<bool>(q.GetFrom())),
                        Ptr(where, static_cast<bool>(q.GetWhere())), Ptr(groupBy, !q.GetGroupBy().empty()),
                        Ptr(having, static_cast<bool>(q.GetHaving())), Ptr(orderBy, !q.GetOrderBy().empty()),
                        static_cast<float>(q.GetLimit()), units);
}

TString SQLDialect::FormatRelation(const SQLRelation& relation, int startOfWeek) const {
    return RelationFormatter(*this, startOfWeek).Format(relation);
}

// Dispatches on the kind of expression and recurses through FormatFuncall for nested calls. A raw
// SQL literal is written verbatim, while other literals go through FormatDataValue to become
// proper SQL constants.
TString SQLDialect::FormatExpression(const QueryExpression& e, int startOfWeek) const {
    switch (e.GetKind()) {
    case QueryExpression::Literal: {
        const auto& literal = static_cast<const LiteralQueryExpression&>(e);
        if (e.GetExprType() == Expression::ET_RAWSQL)
            return literal.GetValue().GetString();
        return FormatDataValue(literal.GetValue());
    }
    case QueryExpression::Identifier:
        return QuoteIdentifier(static_cast<const IdentifierQueryExpression&>(e).GetName());
    case QueryExpression::Funcall:
        return FormatFuncall(static_cast<const FuncallQueryExpression&>(e), startOfWeek);
    }
    return {};
}

// Raw SQL, date part calls and DATEPARSE are handled before the general lookup, because their
// first argument is a template, a keyword or a pattern that must not be rendered as an ordinary
// value. The null check comes first since the paths below dereference the arguments without
// testing them.
TString SQLDialect::FormatFuncall(const FuncallQueryExpression& call, int startOfWeek) const {
    const auto& args = call.GetArgs();
    for (const auto& a : args)
        if (!a)
            ThrowInvalidQuery(u"The function " + call.GetName() + u" has an empty argument");

    if (call.IsRawSQL()) {
        // Pass-through SQL by design: the template is the user's own SQL, as in custom SQL.
        const TString* sqlTemplate = args.empty() ? nullptr : LiteralText(args[0]);
        if (!sqlTemplate)
            ThrowInvalidQuery(call.GetName() + u" needs its SQL template as the first argument");
        // Texts start after the template, so %1 stands for the call's second argument: template
        // F(%1) with column A gives F("A").
        std::vector<TString> texts;
        for (std::size_t i = 1; i < args.size(); ++i)
            texts.push_back(FormatExpression(*args[i], startOfWeek));
        return DialectFunction::Substitute(*sqlTemplate, texts);
    }
    for (const DateFunctionName& d : kDateFunctions)
        if (call.GetName() == d.name)
            return FormatDatepartCall(call, d.fn, startOfWeek);
    if (call.GetName() == kDateParse)
        return FormatDateParseCall(*this, call, startOfWeek);

    std::vector<Expression::Type> types;
    std::vector<TString> texts;
    for (const auto& a : args) {
        types.push_back(ResolveType(*a));
        texts.push_back(FormatExpression(*a, startOfWeek));
    }
    // The types select among functions of the same name, so the lookup needs them in argument
    // order.
    const DialectFunction* row = FindFunction(call.GetName(), types);
    if (!row)
        ThrowInvalidQuery(TString::Format(u"The function %s(%s) is not supported by the %s dialect",
                                          call.GetName(), TypeList(types), GetDialectName()));
    return row->Format(texts);
}

// Finds the function by the types of the arguments after the date part, then picks the most
// specific formula: one for a custom start of week, one for this date part, or the general formula
// of the function.
TString SQLDialect::FormatDatepartCall(const FuncallQueryExpression& call, Expression::DateFunction fn,
                                       int startOfWeek) const {
    const auto& args = call.GetArgs();
    const TString* partName = args.empty() ? nullptr : LiteralText(args[0]);
    const int part = partName ? FindName(*partName, kDatePartNames, Expression::kDatePartCount) : -1;
    if (part < 0)
        ThrowInvalidQuery(call.GetName() + u" needs a date part as its first argument");

    // Skipping the first argument is valid because a recognized part name means there is at least
    // one.
    std::vector<QueryExpressionRef> dateArgs(args.begin() + 1, args.end());
    std::vector<Expression::Type> types;
    for (const auto& a : dateArgs)
        types.push_back(ResolveType(*a));
    const DialectFunction* row = FindFunction(call.GetName(), types);
    if (!row && !dateArgs.empty()) {
        // A trailing weekday name chooses the start of the week.
        const TString* day = LiteralText(dateArgs.back());
        // Tried after the full argument list has found no function, so a function that really
        // takes a trailing string wins. In DATETRUNC('week', D, 'monday') the name is found at 1,
        // the argument is removed, and the lookup is repeated with the type of D alone.
        const int sow = day ? FindName(*day, kWeekdayNames, 7) : -1;
        if (sow >= 0) {
            dateArgs.pop_back();
            types.pop_back();
            startOfWeek = sow;
            row = FindFunction(call.GetName(), types);
        }
    }
    if (!row)
        ThrowInvalidQuery(TString::Format(u"The function %s(%s) is not supported by the %s dialect",
                                          call.GetName(), TypeList(types), GetDialectName()));

    const auto datePart = static_cast<Expression::DatePart>(part);
    const bool customWeek = startOfWeek != Expression::DSW_DEFAULT;
    const TString* formula =
        customWeek ? GetFunctionTable().FindDatepartFormulaForCustomSOW(fn, datePart) : nullptr;
    // Recorded before the fallbacks replace formula, because just the custom-week formulas expect
    // the start of week as an extra text.
    const bool usesStartOfWeek = formula != nullptr;
    if (!formula)
        formula = GetFunctionTable().FindDatepartFormula(fn, datePart);
    if (!formula)
        formula = &row->GetFormula();

    // The date part is %1 and the dates follow; for DATEDIFF with two dates they are %2 and %3,
    // and a start of week would be %4. A weekday taken from the argument list also applies to date
    // calls nested in the arguments.
    std::vector<TString> texts{FormatDatepart(fn, datePart)};
    for (const auto& a : dateArgs)
        texts.push_back(FormatExpression(*a, startOfWeek));
    if (usesStartOfWeek)
        texts.push_back(FormatStartOfWeek(static_cast<Expression::DateStartOfWeek>(startOfWeek)));
    return DialectFunction::Substitute(*formula, texts);
}

// An expression's own type is used when known. For a call of unknown type it comes from the
// matching function's result type, working inwards through nested calls, so that the outer lookup
// sees real types. Unlike FormatFuncall it does not throw: a null argument or an unmatched
// function gives ET_UNKNOWN.
Expression::Type SQLDialect::ResolveType(const QueryExpression& e) const {
    if (e.GetExprType() != Expression::ET_UNKNOWN || e.GetKind() != QueryExpression::Funcall)
        return e.GetExprType();
    const auto& call = static_cast<const FuncallQueryExpression&>(e);
    std::vector<Expression::Type> types;
    // The leading date part or pattern is skipped, in line with the lookups that write these
    // calls.
    std::size_t first = call.GetName() == kDateParse ? 1 : 0;
    for (const DateFunctionName& d : kDateFunctions)
        if (call.GetName() == d.name)
            first = 1;
    for (std::size_t i = first; i < call.GetArgs().size(); ++i)
        types.push_back(call.GetArgs()[i] ? ResolveType(*call.GetArgs()[i]) : Expression::ET_UNKNOWN);
    const DialectFunction* row = FindFunction(call.GetName(), types);
    return row ? row->GetResultType() : Expression::ET_UNKNOWN;
}
