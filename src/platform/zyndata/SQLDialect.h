#pragma once
// A SQL dialect: the base writes ANSI-style SQL through overridable Format* slots (quoting, select,
// joins, ordering, limits and samples, DDL and inserts) and turns a logical select (SQLSubquery) with
// its relation tree and expressions into one statement through the function table. A dialect for a
// database overrides only the slots where its SQL differs; every slot is called through the object.

#include "platform/zyncore/QualifiedName.h"
#include "platform/zyndata/BaseDialect.h"
#include "platform/zyndata/MetadataRecord.h"
#include "platform/zyndata/QueryExpression.h"
#include "platform/zyndata/SQLJoinRelation.h"
#include "platform/zyndata/SQLRelation.h"
#include "platform/zyndata/SQLSubquery.h"

#include <functional>
#include <vector>

class SQLDialect : public BaseDialect {
public:
    using Rows = std::vector<std::vector<DataValue>>;
    using Statements = std::vector<TString>;
    using AliasLessThan = bool (*)(const TString&, const TString&);

    // `supportsLimit` false: the database has no row-limit clause, and FormatSelect leaves limits out
    // (the caller stops reading).
    SQLDialect(const TString& name, const VersionNumber& version, bool supportsLimit);

    int GetMaxIdentifierLength() const { return m_maxIdentifierLength; }
    void SetMaxIdentifierLength(int length) { m_maxIdentifierLength = length; }
    bool SupportsLimit() const { return m_supportsLimit; }

    // Double quotes, an embedded one doubled; the qualified form quotes each part and joins with ".".
    virtual TString QuoteIdentifier(const TString& name) const;
    virtual TString QuoteIdentifier(const QualifiedName& name) const;
    // The name cut to the identifier limit (TruncateRemoteAlias).
    virtual TString MangleIdentifier(const TString& name) const;
    // A name no longer than the limit: cut, with a hash suffix that keeps cut names distinct.
    static TString TruncateRemoteAlias(const TString& alias, int limit);
    static bool NoCaseAliasLessThan(const TString& a, const TString& b);
    static bool AliasLessThanOrdinal(const TString& a, const TString& b);
    virtual AliasLessThan GetAliasLessThanFunc() const { return &AliasLessThanOrdinal; }

    // Clauses are left out when their text pointer is null (an empty text still writes the keyword).
    // A limit of -1 means none; the units say how it is read (SortUnits).
    virtual TString FormatSelect(const char16_t* select, const char16_t* from, const char16_t* where,
                                 const char16_t* groupBy, const char16_t* having, const char16_t* orderBy,
                                 float limit, SortUnits units) const;
    virtual Statements FormatSelectInto(const char16_t* select, const std::vector<TString>& columnNames,
                                        const char16_t* from, const char16_t* where, const char16_t* groupBy,
                                        const char16_t* having, const char16_t* orderBy, float limit,
                                        SortUnits units, const char16_t* into) const;
    // Appends one ORDER BY item to the text so far ("" for the first).
    virtual TString FormatOrderBy(const char16_t* orderBy, const char16_t* expression,
                                  SortDirection direction) const;
    // An empty result means the dialect cannot write this join.
    virtual TString FormatJoin(const char16_t* left, const char16_t* right, SQLJoinType type,
                               const char16_t* condition) const;
    virtual TString FormatUnion(const TString& first, const TString& second, bool all) const;
    // The table text (already quoted) and its alias.
    virtual TString FormatFromClause(const TString& table, const TString& alias) const;
    // Null-safe equality, or its negation.
    virtual TString FormatIsDistinct(const char16_t* a, const char16_t* b, bool notDistinct) const;
    virtual TString FormatRandom() const;

    virtual Statements FormatDropTable(const char16_t* table) const;
    virtual TString FormatCreateSchema(const char16_t* schema) const;
    virtual TString FormatDropSchema(const char16_t* schema) const;
    virtual Statements FormatCreateTable(const QualifiedName& table, bool temporary, bool global,
                                         const MetadataRecordList& columns) const;
    virtual TString FormatColumnDefinition(const MetadataRecord& column) const;
    // The SQL type of a column by its local type.
    virtual TString FormatColumnType(const MetadataRecord& column) const;
    virtual TString FormatCreateIndex(const QualifiedName& index, const QualifiedName& table,
                                      const MetadataRecord& column) const;
    // The table text is used as given: callers pass a name this dialect quoted.
    virtual Statements FormatInsert(const char16_t* table, const MetadataRecordList& columns,
                                    const Rows& rows) const;
    // Multi-row INSERT ... VALUES statements, each at most `maximum` characters unless one row alone
    // is longer (0: one statement for all rows).
    virtual Statements FormatBulkInsert(const char16_t* table, const MetadataRecordList& columns,
                                        const Rows& rows, std::size_t maximum) const;
    virtual Statements FormatExplainPlan(const char16_t* statement) const;
    // "SET TRANSACTION ISOLATION LEVEL ..."; a level outside 1..8 is a logic error.
    virtual TString FormatSetIsolationLevel(int level) const;

    // The whole logical select as one statement.
    virtual TString FormatSubquery(const SQLSubquery& query) const;
    // A relation as the text of a FROM clause.
    virtual TString FormatRelation(const SQLRelation& relation,
                                   int startOfWeek = Expression::DSW_DEFAULT) const;
    // An expression through the function table; a function the table lacks is an invalid query.
    virtual TString FormatExpression(const QueryExpression& expression,
                                     int startOfWeek = Expression::DSW_DEFAULT) const;
    // The expression type, taken from the function table for a call whose type was not set.
    Expression::Type ResolveType(const QueryExpression& expression) const;

protected:
    // The columns' remote names, each quoted by QuoteIdentifier, joined by ", ".
    TString FormatColumnList(const MetadataRecordList& columns) const;
    using RowWriter = std::function<TString(const std::vector<DataValue>& values)>;
    // The splitting of a multi-row insert, for the base and for dialects with their own row form: the
    // header starts each statement, rowSeparator joins rows within one, each row's text comes from
    // writeRow; statements stay below `maximum` characters unless one row alone reaches it (0: one
    // statement). A row of the wrong width is a logic error reported with `source`.
    static Statements SplitBulkInsert(const TString& header, const TString& rowSeparator, const Rows& rows,
                                      std::size_t columnCount, std::size_t maximum, const RowWriter& writeRow,
                                      const char16_t* source);

    TString FormatFuncall(const class FuncallQueryExpression& call, int startOfWeek) const;
    TString FormatDatepartCall(const class FuncallQueryExpression& call, Expression::DateFunction fn,
                               int startOfWeek) const;

private:
    int m_maxIdentifierLength = 128;
    bool m_supportsLimit;
};
