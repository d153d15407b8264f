#pragma once
// The SQL of PostgreSQL servers before 7.3 and the base of the later PostgreSQL dialects: the function
// table, literals with backslash escapes, SELECT INTO TEMPORARY TABLE with samples, UNION SELECT bulk
// inserts and the server collation from a locale name.

#include "connectors/postgresql/PostgreSQLFunctionTable.h"
#include "platform/zyncore/Collation.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/SQLDialect.h"

#include <memory>

class PostgreSQLDialect : public SQLDialect {
public:
    // Literals: booleans TRUE and FALSE, dates and timestamps as typed literals.
    class PostgreSQLDataValueFormatter : public DataValueFormatter {
    public:
        using DataValueFormatter::DataValueFormatter;
        void InspectBool(bool value) override;
        void InspectDate(const DateTime& date) override;
        void InspectDatetime(const DateTime& datetime) override;
    };

    PostgreSQLDialect();
    ~PostgreSQLDialect() override;

    static PostgreSQLDialect* Singleton();

    bool HasExtendedStringLiterals() const { return m_extendedStringLiterals; }

    TString FormatDatepart(Expression::DateFunction fn, Expression::DatePart part) const override;
    TString FormatStartOfWeek(Expression::DateStartOfWeek startOfWeek) const override;
    // ICU patterns in TO_CHAR / TO_TIMESTAMP template form, as DATEPARSE takes them.
    std::unique_ptr<ICUDateFormatConverter> MakeDateFormatConverter() const override;
    TString QuoteStringLiteral(const TString& text) const override;
    TString FormatTrueFalse(bool value) const override;
    std::unique_ptr<DataValueFormatter> MakeDataValueFormatter() const override;
    Statements FormatInsert(const char16_t* table, const MetadataRecordList& columns,
                            const Rows& rows) const override;
    Statements FormatSelectInto(const char16_t* select, const std::vector<TString>& columnNames,
                                const char16_t* from, const char16_t* where, const char16_t* groupBy,
                                const char16_t* having, const char16_t* orderBy, float limit, SortUnits units,
                                const char16_t* into) const override;
    Statements FormatExplainPlan(const char16_t* statement) const override;
    TString FormatColumnDefinition(const MetadataRecord& column) const override;
    TString FormatCreateIndex(const QualifiedName& index, const QualifiedName& table,
                              const MetadataRecord& column) const override;
    Statements FormatBulkInsert(const char16_t* table, const MetadataRecordList& columns, const Rows& rows,
                                std::size_t maximum) const override;

    // The collation of a locale name such as lc_collate's "en_US.UTF-8": the part before the first dot
    // names the language and territory; a name the platform does not know gives en-US.
    virtual Collation CollationFromLocale(const TString& locale) const;
    // Turns the locale into a collation, logs it and stores it in `stored` in place of the earlier one.
    void LogServerCollation(const TString& locale, std::unique_ptr<Collation>& stored) const;

protected:
    // What distinguishes one dialect of the family from the one before it.
    struct Traits {
        ConstVersion version;
        // A literal that needed backslash escapes is written E'...'.
        bool extendedStringLiterals;
    };
    void ApplyTraits(const Traits& traits);

private:
    static constexpr Traits kTraits{
        {0, 0, 0},
        false
    };
    bool m_extendedStringLiterals = false;
};
