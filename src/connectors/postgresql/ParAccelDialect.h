#pragma once
// The SQL of ParAccel servers before 3.0 and the base of the later ParAccel dialects: a dialect
// detected through generic ODBC with ParAccel's properties record and function table, its own bulk
// insert and sampled SELECT INTO, lower-case names, typed literals, EXPLAIN, and the collation of a
// server locale.

#include "platform/zyncore/Collation.h"
#include "platform/zynmixins/GenericODBCDetectedDialect.h"

#include <memory>
#include <vector>

class ParAccelDialect : public GenericODBCDetectedDialect {
public:
    // Literals: booleans TRUE and FALSE, dates and timestamps as typed literals.
    class ParAccelDataValueFormatter : public DataValueFormatter {
    public:
        using DataValueFormatter::DataValueFormatter;
        void InspectBool(bool value) override;
        void InspectReal(double value, int precision, int scale) override;
        void InspectDate(const DateTime& date) override;
        void InspectDatetime(const DateTime& datetime) override;
    };

    ParAccelDialect();
    ~ParAccelDialect() override;

    static ParAccelDialect* Singleton();
    // The record every ParAccel dialect is built with, built once.
    static const GenericODBC::DialectProperties& DialectPropertiesSingleton();

    // The start of week plus one (Sunday gives 1).
    TString FormatStartOfWeek(Expression::DateStartOfWeek startOfWeek) const override;
    // The generic mangling in lower case.
    TString MangleIdentifier(const TString& name) const override;
    std::unique_ptr<BaseDialect::DataValueFormatter> MakeDataValueFormatter() const override;
    Statements FormatInsert(const char16_t* table, const MetadataRecordList& columns,
                            const Rows& rows) const override;
    // TOP n (PERCENT) for row and percentage limits, random rows ordered by random(); a random percentage
    // samples nothing. The target is a temporary table made by CREATE TEMPORARY TABLE ... AS.
    Statements FormatSelectInto(const char16_t* select, const std::vector<TString>& columnNames,
                                const char16_t* from, const char16_t* where, const char16_t* groupBy,
                                const char16_t* having, const char16_t* orderBy, float limit, SortUnits units,
                                const char16_t* into) const override;
    Statements FormatExplainPlan(const char16_t* statement) const override;
    TString FormatColumnDefinition(const MetadataRecord& column) const override;
    // One INSERT per row with typed NULLs, joined by ";\n" into texts below the maximum length (0: one
    // text), a statement longer than the maximum alone in its text.
    Statements FormatBulkInsert(const char16_t* table, const MetadataRecordList& columns, const Rows& rows,
                                std::size_t maximum) const override;

    TString FormatIntegerPart(const TString& x) const;
    TString FormatFractionalPart(const TString& x) const;
    TString FormatIntervalLiteral(int count, Expression::DatePart part) const;
    // The collation of a server locale such as "en_US.UTF-8" (the part before the dot; en-US when the
    // platform does not know it).
    virtual Collation CollationFromLocale(const TString& locale) const;

protected:
    void DefineIndependentFunctions() override;
};
