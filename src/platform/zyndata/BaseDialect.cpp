/*
 * Implements the shared half of a SQL dialect: filling the function table and writing expressions
 * and literals from it. The AddFunction helpers funnel through Add into AddFunction, which stores
 * the row and logs rejected duplicates. Later, conversions look rows up in that table, while
 * literals go through a formatter that calls back into the dialect's virtual Format methods, so an
 * override in a derived dialect changes its literals too. Nothing here takes sm_critsec, so the
 * code that builds a dialect must hold it while rows are added.
 */
#include "platform/zyndata/BaseDialect.h"

#include "platform/zyncore/Log.h"
#include "platform/zyncore/QuotedText.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/RegisterDataSources.h"

#include <cmath>

// One lock for all dialects rather than one each, so building a dialect from within another can't
// take two locks in opposite orders.
VeltaraCS BaseDialect::sm_critsec;

namespace {

// Indexed directly by the DatePart value, so the words must stay in the enum's order. A part added
// to the enum without a word here would leave a null pointer at the end.
const char16_t* const kDatepartWords[Expression::kDatePartCount] = {
    u"YEAR", u"QUARTER", u"MONTH", u"DAYOFYEAR", u"DAY", u"WEEKDAY", u"WEEK", u"HOUR", u"MINUTE", u"SECOND"};

// Gives the function name under which conversions to a type are registered in the table. Null
// means the type can't be a conversion target, and both callers check for it before the lookup.
const char16_t* ConversionFunctionName(Expression::Type to) {
    switch (to) {
    case Expression::ET_STRING:
        return u"STR";
    case Expression::ET_INT:
        return u"INT";
    case Expression::ET_REAL:
        return u"FLOAT";
    case Expression::ET_DATETIME:
        return u"DATETIME";
    case Expression::ET_DATE:
        return u"DATE";
    default:
        return nullptr;
    }
}

} // namespace

// The levels are separate values 1, 2, 4 and 8, not a continuous range, so 3 gives the empty text
// just as Unspecified does.
TString BaseDialect::GetIsolationLevelString(int level) {
    switch (level) {
    case ReadUncommitted:
        return u"READ UNCOMMITTED";
    case ReadCommitted:
        return u"READ COMMITTED";
    case RepeatableRead:
        return u"REPEATABLE READ";
    case Serializable:
        return u"SERIALIZABLE";
    default:
        return {};
    }
}

// The function table and the aggregation set start empty; a derived dialect adds its rows
// afterwards.
BaseDialect::BaseDialect(const TString& name, const VersionNumber& version)
    : m_name(name), m_version(version) {}

BaseDialect::~BaseDialect() = default;

// Common end of the typed helpers: packs their arguments into one DialectFunction. Helpers that
// leave out kind and singleRow get a plain function with no single-row formula.
void BaseDialect::Add(const TString& name, std::uint32_t categories, Expression::Type result,
                      const TString& formula, std::vector<Expression::Type> args, bool replace,
                      FunctionRow::Kind kind, const TString& singleRow) {
    AddFunction(
        MakeRefCnt<DialectFunction>(name, categories, result, std::move(args), formula, kind, singleRow),
        replace);
}

// In this helper and the ones below, the braced list becomes the row's argument types. Its length
// and order matter, because rows with the same name are told apart by these types.
void BaseDialect::AddFunction0(const TString& name, std::uint32_t categories, Expression::Type result,
                               const TString& formula, bool replace) {
    Add(name, categories, result, formula, {}, replace);
}
void BaseDialect::AddFunction1(const TString& name, std::uint32_t categories, Expression::Type result,
                               const TString& formula, Expression::Type a1, bool replace) {
    Add(name, categories, result, formula, {a1}, replace);
}
void BaseDialect::AddFunction2(const TString& name, std::uint32_t categories, Expression::Type result,
                               const TString& formula, Expression::Type a1, Expression::Type a2,
                               bool replace) {
    Add(name, categories, result, formula, {a1, a2}, replace);
}
void BaseDialect::AddFunction3(const TString& name, std::uint32_t categories, Expression::Type result,
                               const TString& formula, Expression::Type a1, Expression::Type a2,
                               Expression::Type a3, bool replace) {
    Add(name, categories, result, formula, {a1, a2, a3}, replace);
}
void BaseDialect::AddFunction4(const TString& name, std::uint32_t categories, Expression::Type result,
                               const TString& formula, Expression::Type a1, Expression::Type a2,
                               Expression::Type a3, Expression::Type a4, bool replace) {
    Add(name, categories, result, formula, {a1, a2, a3, a4}, replace);
}
void BaseDialect::AddFunctionReal0(const TString& name, std::uint32_t categories, const TString& formula,
                                   bool replace) {
    Add(name, categories, Expression::ET_REAL, formula, {}, replace);
}
void BaseDialect::AddFunctionReal1(const TString& name, std::uint32_t categories, const TString& formula,
                                   bool replace) {
    Add(name, categories, Expression::ET_REAL, formula, {Expression::ET_REAL}, replace);
}
void BaseDialect::AddFunctionReal2(const TString& name, std::uint32_t categories, const TString& formula,
                                   bool replace) {
    Add(name, categories, Expression::ET_REAL, formula, {Expression::ET_REAL, Expression::ET_REAL}, replace);
}
void BaseDialect::AddFunctionInt1(const TString& name, std::uint32_t categories, const TString& formula,
                                  bool replace) {
    Add(name, categories, Expression::ET_INT, formula, {Expression::ET_INT}, replace);
}
void BaseDialect::AddFunctionInt2(const TString& name, std::uint32_t categories, const TString& formula,
                                  bool replace) {
    Add(name, categories, Expression::ET_INT, formula, {Expression::ET_INT, Expression::ET_INT}, replace);
}
// Differs from the plain helpers by the Aggregate kind and by carrying a second formula for the
// single-row case.
void BaseDialect::AddFunctionAgg(const TString& name, std::uint32_t categories, Expression::Type result,
                                 const TString& formula, const TString& singleRow, Expression::Type arg,
                                 bool replace) {
    Add(name, categories, result, formula, {arg}, replace, FunctionRow::Aggregate, singleRow);
}
void BaseDialect::AddFunctionAgg2(const TString& name, std::uint32_t categories, Expression::Type result,
                                  const TString& formula, const TString& singleRow, Expression::Type a1,
                                  Expression::Type a2, bool replace) {
    Add(name, categories, result, formula, {a1, a2}, replace, FunctionRow::Aggregate, singleRow);
}
// Only the explicit argument is listed: the date part takes %1 without appearing in the types, so
// a1 is %2 in the formula. Date-part rows are registered with no category bits.
void BaseDialect::AddDatepartFunction1(const TString& name, Expression::Type result, const TString& formula,
                                       Expression::Type a1, bool replace) {
    Add(name, 0, result, formula, {a1}, replace, FunctionRow::Datepart);
}
void BaseDialect::AddDatepartFunction2(const TString& name, Expression::Type result, const TString& formula,
                                       Expression::Type a1, Expression::Type a2, bool replace) {
    Add(name, 0, result, formula, {a1, a2}, replace, FunctionRow::Datepart);
}
void BaseDialect::AddDatepartFormula(Expression::DateFunction fn, Expression::DatePart part,
                                     const TString& formula) {
    m_functions.SetDatepartFormula(fn, part, formula);
}
// The casts select the enum overload; passing the plain ints on would make this method call itself
// without end.
void BaseDialect::AddDatepartFormula(int fn, int part, const TString& formula) {
    AddDatepartFormula(static_cast<Expression::DateFunction>(fn), static_cast<Expression::DatePart>(part),
                       formula);
}
void BaseDialect::AddDatepartFormulaForCustomSOW(Expression::DateFunction fn, Expression::DatePart part,
                                                 const TString& formula) {
    m_functions.SetDatepartFormulaForCustomSOW(fn, part, formula);
}
void BaseDialect::AddDatepartFormulaForCustomSOW(int fn, int part, const TString& formula) {
    AddDatepartFormulaForCustomSOW(static_cast<Expression::DateFunction>(fn),
                                   static_cast<Expression::DatePart>(part), formula);
}

// Every row reaches the table through here, whether from a helper, a static table or a ready-made
// object. A null function is ignored.
void BaseDialect::AddFunction(RefCntPtr<DialectFunction> function, bool replace) {
    if (!function)
        return;
    // A duplicate without the replace flag is only logged, so building the dialect goes on with
    // the earlier row in force.
    if (m_functions.Add(function, replace) == DialectFunctionTable::AddResult::DuplicateKept)
        LogMessage(3,
                   TString::Format(u"%s: function %s registered twice without replace; the first row is kept",
                                   m_name, function->GetName()));
}

// Order counts: a row with its replace flag set overrides an equal one added before it, so
// overrides must come after the rows they replace.
void BaseDialect::AddFunctionRows(FunctionRows rows) {
    for (const FunctionRow& row : rows)
        AddFunction(MakeRefCnt<DialectFunction>(row), row.replace);
}

// Kept in a set, so adding the same aggregation twice has no effect.
void BaseDialect::AddSupportedAgg(int aggType) {
    m_supportedAggs.insert(aggType);
}

// For an integer to string conversion this looks up STR with the single argument type ET_INT and
// puts the expression into that row's formula. A target without a conversion name or a missing row
// isn't an error; callers that need to know ask HasVeltaraTypeConversion first.
TString BaseDialect::AddVeltaraTypeConversion(const TString& expression, Expression::Type from,
                                              Expression::Type to) const {
    if (from == to)
        return expression;
    const char16_t* name = ConversionFunctionName(to);
    if (!name)
        return expression;
    const DialectFunction* row = m_functions.FindExact(name, {from});
    return row ? row->Format({expression}) : expression;
}

// Follows the same lookup as AddVeltaraTypeConversion but answers from the table alone. It isn't
// virtual, so casts that a dialect writes in its own override don't count here.
bool BaseDialect::HasVeltaraTypeConversion(Expression::Type from, Expression::Type to) const {
    if (from == to)
        return true;
    const char16_t* name = ConversionFunctionName(to);
    return name && m_functions.FindExact(name, {from}) != nullptr;
}

// The default word depends on the part alone; the unnamed date function is there for overrides
// that need different words per function.
TString BaseDialect::FormatDatepart(Expression::DateFunction, Expression::DatePart part) const {
    // Both bounds are checked before the array access, since the integer overloads can cast any
    // number to a DatePart.
    if (part < 0 || part >= Expression::kDatePartCount)
        ThrowLogicException(u"BaseDialect", __LINE__, u"part < Expression::kDatePartCount");
    return kDatepartWords[part];
}

TString BaseDialect::FormatStartOfWeek(Expression::DateStartOfWeek startOfWeek) const {
    if (startOfWeek == Expression::DSW_INVALID)
        ThrowAbortException(u"BaseDialect", u"sow != Expression::DSW_INVALID");
    return TString::number(static_cast<int>(startOfWeek));
}

TString BaseDialect::QuoteStringLiteral(const TString& text) const {
    return EncloseInQuotes(text, u'\'');
}

// Written as a comparison, so the database needs no boolean literal. The parentheses keep it a
// single operand inside a larger condition, as in NOT (1=0).
TString BaseDialect::FormatTrueFalse(bool value) const {
    return value ? u"(1=1)" : u"(1=0)";
}

TString BaseDialect::FormatNULL() const {
    return u"NULL";
}

// The formatter keeps a reference to this dialect and must not outlive it.
std::unique_ptr<BaseDialect::DataValueFormatter> BaseDialect::MakeDataValueFormatter() const {
    return std::make_unique<DataValueFormatter>(*this);
}

// Accept calls the Inspect method that fits the value, and the formatter collects the text. A new
// formatter is made per call because the result builds up inside it; getting it from the virtual
// factory brings in a derived dialect's own literals.
TString BaseDialect::FormatDataValue(const DataValue& value) const {
    std::unique_ptr<DataValueFormatter> formatter = MakeDataValueFormatter();
    value.Accept(*formatter);
    return formatter->GetResult();
}

std::unique_ptr<ICUDateFormatConverter> BaseDialect::MakeDateFormatConverter() const {
    return nullptr;
}

// A converter is made for each call, and its output is read only after the whole pattern has
// converted.
TString BaseDialect::FormatICUDateFormat(const TString& pattern) const {
    const std::unique_ptr<ICUDateFormatConverter> converter = MakeDateFormatConverter();
    if (!converter)
        throw DataSourceException(
            TString::Format(u"The %s dialect cannot write the date format \"%s\": it has no date formats",
                            m_name, pattern),
            DataSourceExceptionType::UnsupportedOperation);
    // Both tests are needed: the pattern must pass inspection and the conversion must also be
    // complete. InspectPattern has to run first, as IsComplete reports on its outcome.
    if (converter->InspectPattern(pattern) && converter->IsComplete())
        return converter->GetOutput();
    // The converter may fail without giving a reason, so a general one keeps the message a full
    // sentence.
    const TString failure =
        converter->GetFailure().empty() ? TString(u"it does not convert") : converter->GetFailure();
    // An open quote is a malformed pattern; anything else is a format the database cannot express.
    const bool malformed = converter->GetFailureKind() == ICUDateFormatInspector::Failure::UnclosedQuote;
    throw DataSourceException(
        TString::Format(u"The %s dialect cannot write the date format \"%s\": %s", m_name, pattern, failure),
        malformed ? DataSourceExceptionType::InvalidQuery : DataSourceExceptionType::UnsupportedOperation);
}

// The result can still be null when the registry selects nothing and the caller gave no fallback.
const BaseDialect* BaseDialect::GetDialect(const ConnectionAttributes& attrs,
                                           const VersionNumber& serverVersion,
                                           const VersionNumber* driverVersion, const BaseDialect* fallback) {
    const BaseDialect* selected = RegisterDataSources::SelectDialect(attrs, serverVersion, driverVersion);
    return selected ? selected : fallback;
}

// The kind of special value and its type are ignored, so a missing date and a missing number are
// written alike.
void BaseDialect::DataValueFormatter::InspectSpecial(DataValue::Special, DataType) {
    Write(m_dialect.FormatNULL());
}

void BaseDialect::DataValueFormatter::InspectBool(bool value) {
    Write(m_dialect.FormatTrueFalse(value));
}

// A scale of 0 counts as known: 2.5 with scale 2 gives 2.50, while a negative scale falls through
// to 17 significant digits, enough for a double to read back unchanged. The precision plays no
// part.
void BaseDialect::DataValueFormatter::InspectReal(double value, int, int scale) {
    // Neither NaN nor an infinity has a literal: the value is unknown to SQL.
    if (!std::isfinite(value))
        Write(m_dialect.FormatNULL());
    else if (scale >= 0)
        Write(TString::number(value, 'f', scale));
    else
        Write(TString::number(value, 'g', 17));
}

// Overrides the hook of the general formatter, so strings it quotes follow the dialect's rules.
TString BaseDialect::DataValueFormatter::QuoteStringLiteral(const TString& text) const {
    return m_dialect.QuoteStringLiteral(text);
}
