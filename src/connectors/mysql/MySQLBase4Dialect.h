#pragma once
// The SQL of MySQL servers before 4.1 and the base of every MySQL dialect: backquoted identifiers,
// backslash-escaped literals, CREATE TABLE ... SELECT for SELECT INTO with samples, the function table,
// and the 4.0 character-set names that the server reports instead of collations.

#include "platform/zyncore/Collation.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/SQLDialect.h"

#include <memory>
#include <unordered_map>

class MySQLBase4Dialect : public SQLDialect {
public:
    // Literals: dates and date-times through ADDDATE, NULL of a string typed as CHAR, non-ASCII text
    // as the bytes of its narrow form.
    class MySQLBase4DataValueFormatter : public BaseDialect::DataValueFormatter {
    public:
        explicit MySQLBase4DataValueFormatter(const MySQLBase4Dialect& dialect);
        void InspectSpecial(DataValue::Special special, DataType type) override;
        void InspectDate(const DateTime& date) override;
        void InspectDatetime(const DateTime& datetime) override;
        void InspectString(const Collation& collation, const TString& text) override;

    protected:
        const MySQLBase4Dialect& MySQLDialect() const { return m_mysql; }

    private:
        const MySQLBase4Dialect& m_mysql;
    };

    explicit MySQLBase4Dialect(const TString& name);
    ~MySQLBase4Dialect() override;

    // The process-wide instance, made by the first call with its name; later names are ignored.
    static const MySQLBase4Dialect* Singleton(const TString& name);

    TString FormatDatepart(Expression::DateFunction fn, Expression::DatePart part) const override;
    // MySQL's day number (DAYOFWEEK: 1 is Sunday).
    TString FormatStartOfWeek(Expression::DateStartOfWeek startOfWeek) const override;
    using SQLDialect::QuoteIdentifier;
    TString QuoteIdentifier(const TString& name) const override;
    TString QuoteStringLiteral(const TString& text) const override;
    TString MangleIdentifier(const TString& name) const override;
    TString FormatNULL() const override;
    // "CAST(NULL AS CHAR(1))" for strings, so a column of NULLs keeps a string type.
    TString FormatNULL(DataType type) const;
    TString FormatTrueFalse(bool value) const override;
    TString FormatSetIsolationLevel(int level) const override;
    Statements FormatDropTable(const char16_t* table) const override;
    Statements FormatInsert(const char16_t* table, const MetadataRecordList& columns,
                            const Rows& rows) const override;
    TString FormatIsDistinct(const char16_t* a, const char16_t* b, bool notDistinct) const override;
    // Empty for a full outer join, which MySQL cannot write.
    TString FormatJoin(const char16_t* left, const char16_t* right, SQLJoinType type,
                       const char16_t* condition) const override;
    Statements FormatSelectInto(const char16_t* select, const std::vector<TString>& columnNames,
                                const char16_t* from, const char16_t* where, const char16_t* groupBy,
                                const char16_t* having, const char16_t* orderBy, float limit, SortUnits units,
                                const char16_t* into) const override;
    Statements FormatExplainPlan(const char16_t* statement) const override;
    Statements FormatCreateTable(const QualifiedName& table, bool temporary, bool global,
                                 const MetadataRecordList& columns) const override;
    TString FormatColumnDefinition(const MetadataRecord& column) const override;
    TString FormatCreateIndex(const QualifiedName& index, const QualifiedName& table,
                              const MetadataRecord& column) const override;
    std::unique_ptr<BaseDialect::DataValueFormatter> MakeDataValueFormatter() const override;

    // Empty when the attributes name no database.
    virtual TString FormatCreateDatabase(const ConnectionAttributes& attrs) const;
    virtual TString FormatDropDatabase(const ConnectionAttributes& attrs) const;
    // Empty for an empty session id.
    virtual TString FormatKillSession(const TString& sessionId) const;
    // CREATE TABLE ... SELECT when fromQuery is set; otherwise an invalid-query failure (type 14).
    virtual Statements FormatCreateTableAs(const QualifiedName& table, const MetadataRecordList& columns,
                                           const TString& query, bool fromQuery, bool second,
                                           bool third) const;
    virtual Statements FormatCreateTableFromQuery(const TString& table, const TString& query) const;
    // The collation a 4.0 character set stands for; empty for a name the table lacks.
    virtual TString GetDefaultCollationForCharset(const TString& charset) const;
    // How well a server collation suits a column; 0 is no match. A 4.0 server has no column collations.
    virtual int RateCollationMatch(long remoteType, const Collation& column,
                                   const TString& serverCollation) const;

private:
    std::unordered_map<TString, TString> m_charsets;
};
