#pragma once
// The SQL of Amazon Redshift, for every server version: backslash-escaped string literals, lower-case
// mangled names, Redshift's datepart words, temporary tables for SELECT INTO and CREATE TABLE, its
// column types, typed date literals and 1/0 booleans. Its function table is the PostgreSQL one with
// Redshift's delta.

#include "platform/zyndata/SQLDialect.h"

#include <memory>
#include <vector>

class RedShiftDialect : public SQLDialect {
public:
    // Literals: booleans 1 and 0, dates and timestamps as typed literals.
    class RedShiftDataValueFormatter : public DataValueFormatter {
    public:
        using DataValueFormatter::DataValueFormatter;
        void InspectBool(bool value) override;
        void InspectDate(const DateTime& date) override;
        void InspectDatetime(const DateTime& datetime) override;
    };

    RedShiftDialect();
    ~RedShiftDialect() override;

    static RedShiftDialect* Singleton();

    // The CASE form of an if-then-else of the type; empty for booleans (and any other type).
    TString GetIfThenElseFormula(Expression::Type type) const;
    // A condition as a value: 1, 0, or NULL when the condition is unknown.
    TString FormatBoolAsValue(const TString& condition) const;
    // The name with every double quote doubled, between double quotes.
    virtual TString QuoteIdentifierText(const char16_t* name) const;

    TString FormatDatepart(Expression::DateFunction fn, Expression::DatePart part) const override;
    // The start of week itself (Sunday 0), as the custom start-of-week formulas compare it with DOW.
    TString FormatStartOfWeek(Expression::DateStartOfWeek startOfWeek) const override;
    TString QuoteStringLiteral(const TString& text) const override;
    // Cut to the identifier limit, non-ASCII names hex-encoded, other characters an identifier cannot
    // hold replaced by "_", all in lower case: Redshift folds names to lower case.
    TString MangleIdentifier(const TString& name) const override;
    TString FormatTrueFalse(bool value) const override;
    std::unique_ptr<BaseDialect::DataValueFormatter> MakeDataValueFormatter() const override;
    Statements FormatDropTable(const char16_t* table) const override;
    Statements FormatInsert(const char16_t* table, const MetadataRecordList& columns,
                            const Rows& rows) const override;
    // The target of SELECT INTO is always a temporary table.
    Statements FormatSelectInto(const char16_t* select, const std::vector<TString>& columnNames,
                                const char16_t* from, const char16_t* where, const char16_t* groupBy,
                                const char16_t* having, const char16_t* orderBy, float limit, SortUnits units,
                                const char16_t* into) const override;
    // TEMP when temporary and global, LOCAL TEMP when only temporary; a column without a type is left out.
    Statements FormatCreateTable(const QualifiedName& table, bool temporary, bool global,
                                 const MetadataRecordList& columns) const override;
    TString FormatColumnDefinition(const MetadataRecord& column) const override;
    Statements FormatBulkInsert(const char16_t* table, const MetadataRecordList& columns, const Rows& rows,
                                std::size_t maximum) const override;
};
