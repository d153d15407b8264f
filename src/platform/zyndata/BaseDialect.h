#pragma once
// Base of every dialect: its name and version, the function table that turns the calculation
// language into the database's SQL, the aggregations it supports and the writing of literals. A
// dialect fills its table while it is built (under sm_critsec, through Singleton) and is read-only
// afterwards, so any thread may use it.

#include "platform/zyncore/DataValue.h"
#include "platform/zyncore/DataValueFormatter.h"
#include "platform/zyncore/TString.h"
#include "platform/zyncore/VeltaraCS.h"
#include "platform/zyncore/VersionNumber.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/DialectFunctionTable.h"
#include "platform/zyndata/Expression.h"
#include "platform/zyndata/FunctionRow.h"
#include "platform/zyndata/ICUDateFormatConverter.h"

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

class BaseDialect {
public:
    // The one lock of every dialect singleton accessor and properties builder; recursive, so a
    // dialect built under it may ask for another dialect.
    static VeltaraCS sm_critsec;

    // Writes a data value as a literal of the dialect's SQL: the standard forms of ::DataValueFormatter,
    // with the dialect's NULL, booleans and string literals. Dialects derive their own and hand them
    // out through MakeDataValueFormatter; each formatter writes one value.
    class DataValueFormatter : public ::DataValueFormatter {
    public:
        explicit DataValueFormatter(const BaseDialect& dialect) : m_dialect(dialect) {}

        // FormatNULL for every special value.
        void InspectSpecial(DataValue::Special special, DataType type) override;
        // FormatTrueFalse.
        void InspectBool(bool value) override;
        // Fixed with scale decimals whenever the scale is known, else 17 significant digits ("%.17g");
        // NaN and infinities as FormatNULL.
        void InspectReal(double value, int precision, int scale) override;

    protected:
        const BaseDialect& Dialect() const { return m_dialect; }
        // Replaces the text written so far with the literal.
        void SetResult(TString text) { m_result = std::move(text); }
        // The dialect's QuoteStringLiteral.
        TString QuoteStringLiteral(const TString& text) const override;

    private:
        const BaseDialect& m_dialect;
    };

    // Transaction isolation levels, as the connectors pass them (1 to 8).
    enum IsolationLevel : int {
        Unspecified = 0,
        ReadUncommitted = 1,
        ReadCommitted = 2,
        RepeatableRead = 4,
        Serializable = 8,
    };
    // The SQL words of a level ("READ COMMITTED"); empty for a level without a name.
    static TString GetIsolationLevelString(int level);

    BaseDialect(const TString& name, const VersionNumber& version);
    virtual ~BaseDialect();
    BaseDialect(const BaseDialect&) = delete;
    BaseDialect& operator=(const BaseDialect&) = delete;

    const TString& GetDialectName() const { return m_name; }
    const VersionNumber& GetVersion() const { return m_version; }

    // The function table: the last argument of each row is the replace flag (a row with the same name
    // and argument types replaces the earlier one only when it is set).
    void AddFunction0(const TString& name, std::uint32_t categories, Expression::Type result,
                      const TString& formula, bool replace);
    void AddFunction1(const TString& name, std::uint32_t categories, Expression::Type result,
                      const TString& formula, Expression::Type a1, bool replace);
    void AddFunction2(const TString& name, std::uint32_t categories, Expression::Type result,
                      const TString& formula, Expression::Type a1, Expression::Type a2, bool replace);
    void AddFunction3(const TString& name, std::uint32_t categories, Expression::Type result,
                      const TString& formula, Expression::Type a1, Expression::Type a2, Expression::Type a3,
                      bool replace);
    void AddFunction4(const TString& name, std::uint32_t categories, Expression::Type result,
                      const TString& formula, Expression::Type a1, Expression::Type a2, Expression::Type a3,
                      Expression::Type a4, bool replace);
    // Result and every argument real, or integer.
    void AddFunctionReal0(const TString& name, std::uint32_t categories, const TString& formula,
                          bool replace);
    void AddFunctionReal1(const TString& name, std::uint32_t categories, const TString& formula,
                          bool replace);
    void AddFunctionReal2(const TString& name, std::uint32_t categories, const TString& formula,
                          bool replace);
    void AddFunctionInt1(const TString& name, std::uint32_t categories, const TString& formula, bool replace);
    void AddFunctionInt2(const TString& name, std::uint32_t categories, const TString& formula, bool replace);
    // An aggregate; singleRow is its value over one row.
    void AddFunctionAgg(const TString& name, std::uint32_t categories, Expression::Type result,
                        const TString& formula, const TString& singleRow, Expression::Type arg, bool replace);
    void AddFunctionAgg2(const TString& name, std::uint32_t categories, Expression::Type result,
                         const TString& formula, const TString& singleRow, Expression::Type a1,
                         Expression::Type a2, bool replace);
    // A function whose first, implicit argument is a date part (or a format): %1 is the word that
    // FormatDatepart gives, %2.. the arguments.
    void AddDatepartFunction1(const TString& name, Expression::Type result, const TString& formula,
                              Expression::Type a1, bool replace);
    void AddDatepartFunction2(const TString& name, Expression::Type result, const TString& formula,
                              Expression::Type a1, Expression::Type a2, bool replace);
    // Overrides the date-part function's formula for one function and part; an empty formula
    // removes the override. The custom start-of-week form receives FormatStartOfWeek as the next
    // placeholder after the date arguments.
    void AddDatepartFormula(Expression::DateFunction fn, Expression::DatePart part, const TString& formula);
    void AddDatepartFormula(int fn, int part, const TString& formula);
    void AddDatepartFormulaForCustomSOW(Expression::DateFunction fn, Expression::DatePart part,
                                        const TString& formula);
    void AddDatepartFormulaForCustomSOW(int fn, int part, const TString& formula);
    // A ready-made function object (a split function); the dialect keeps it.
    void AddFunction(RefCntPtr<DialectFunction> function, bool replace);
    // A whole static table, in its order.
    void AddFunctionRows(FunctionRows rows);
    void AddSupportedAgg(int aggType);
    bool IsAggSupported(int aggType) const { return m_supportedAggs.count(aggType) != 0; }
    const std::set<int>& GetSupportedAggs() const { return m_supportedAggs; }

    // The SQL that converts an expression of one type to another, from the table's conversion rows
    // (STR, INT, FLOAT, DATETIME, DATE); the expression unchanged when the types agree or no row
    // exists. Dialects override it with their own casts.
    virtual TString AddVeltaraTypeConversion(const TString& expression, Expression::Type from,
                                             Expression::Type to) const;
    bool HasVeltaraTypeConversion(Expression::Type from, Expression::Type to) const;

    const DialectFunctionTable& GetFunctionTable() const { return m_functions; }
    const DialectFunction* FindFunction(const TString& name,
                                        const std::vector<Expression::Type>& args) const {
        return m_functions.Find(name, args);
    }

    // The word of a date part, inserted as %1 of the date-part formulas.
    virtual TString FormatDatepart(Expression::DateFunction fn, Expression::DatePart part) const;
    // The decimal text of the start of week; the invalid value is refused.
    virtual TString FormatStartOfWeek(Expression::DateStartOfWeek startOfWeek) const;
    virtual TString QuoteStringLiteral(const TString& text) const;
    virtual TString FormatTrueFalse(bool value) const;
    virtual TString FormatNULL() const;
    // A new literal writer for this dialect, owned by the caller.
    virtual std::unique_ptr<DataValueFormatter> MakeDataValueFormatter() const;
    TString FormatDataValue(const DataValue& value) const;
    // A new converter from ICU date-format patterns to the dialect's date formats, owned by the caller;
    // null (the default) when the dialect has none.
    virtual std::unique_ptr<ICUDateFormatConverter> MakeDateFormatConverter() const;
    // The dialect's form of an ICU date-format pattern, as DATEPARSE takes it (not yet a literal). A
    // dialect without a converter, or a pattern that does not convert, throws a DataSourceException
    // naming the pattern and the reason: an unsupported operation, or an invalid query for an open quote.
    TString FormatICUDateFormat(const TString& pattern) const;

    // The dialect the registry selects for a connection of the attributes' class; the fallback
    // (usually the connection's own dialect) when no selector is registered or it answers null.
    static const BaseDialect* GetDialect(const ConnectionAttributes& attrs,
                                         const VersionNumber& serverVersion,
                                         const VersionNumber* driverVersion,
                                         const BaseDialect* fallback = nullptr);

protected:
    void SetVersion(const VersionNumber& version) { m_version = version; }

private:
    void Add(const TString& name, std::uint32_t categories, Expression::Type result, const TString& formula,
             std::vector<Expression::Type> args, bool replace, FunctionRow::Kind kind = FunctionRow::Plain,
             const TString& singleRow = {});

    TString m_name;
    VersionNumber m_version;
    DialectFunctionTable m_functions;
    std::set<int> m_supportedAggs;
};
