/*
 * Builds SQL text for ParAccel and holds the behaviour that the later version dialects inherit.
 * Construction hands a shared properties record to the generic ODBC base, and the function table
 * is filled in layers, later rows after earlier ones. Statement methods return lists of texts, and
 * values become literals through formatter objects that are handed to DataValue::Accept.
 * FormatInsert relies on the virtual FormatBulkInsert, so a derived dialect changes both by
 * overriding one.
 */
#include "connectors/postgresql/ParAccelDialect.h"

#include "connectors/postgresql/ParAccelFunctionTable.h"
#include "connectors/postgresql/PostgreSQLDialect.h"
#include "connectors/postgresql/PostgreSQLFamilyHelpers.h"
#include "platform/zyncore/AutoSynchronize.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/Singleton.h"

#include <cmath>
#include <limits>

namespace {

constexpr const char16_t* kSource = u"modules/connectors/zynmixinspro/main/db/ParAccelDialect";

// The bulk insert's literals: a typed NULL for the types that have a SQL name here.
class InsertDataFormatter : public ParAccelDialect::ParAccelDataValueFormatter {
public:
    using ParAccelDataValueFormatter::ParAccelDataValueFormatter;

    // The choice depends on the type alone: whichever special value arrives, a type with a SQL
    // name is written as a cast NULL, and the rest fall back to the ordinary formatter.
    void InspectSpecial(DataValue::Special special, DataType type) override {
        if (const char16_t* sqlType = TypedNullSQLType(type))
            SetResult(TString::Format(u"CAST(NULL AS %s)", sqlType));
        else
            ParAccelDataValueFormatter::InspectSpecial(special, type);
    }
};

// TOP takes whole rows: the limit truncated toward zero (a NaN keeps none).
long long TopRows(float limit) {
    // A NaN fails every comparison below and would reach the integer cast, whose result is then
    // undefined.
    if (std::isnan(limit))
        return 0;
    const double value = std::trunc(static_cast<double>(limit));
    // The largest long long rounds up to 2^63 as a double, which no longer fits, so the test must
    // include equality. Limits inside the range just lose their fraction: 10.9 gives 10 and -2.5
    // gives -2.
    if (value >= static_cast<double>(std::numeric_limits<long long>::max()))
        return std::numeric_limits<long long>::max();
    if (value <= static_cast<double>(std::numeric_limits<long long>::min()))
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

void Fill(GenericODBC::DialectProperties& p) {
    // The family codes go in first, so that the assignments below win wherever both write the same
    // field.
    SetFamilyCommonCodes(p);
    p.code = 1;
    p.flag = true;
    p.limit = 126;
    p.quoteText = u"\"";
    p.identifierChars = u"_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    p.flagByte1 = true;
    p.flagByte4 = false;
    p.set12 = {2401, 2402, 2404, 2405, 2406, 2407, 2411, 2413, 2414, 2426, 2428, 2447, 2448, 2449,
               2450, 2457, 2461, 2463, 2464, 2465, 2480, 2482, 2483, 2484, 2487, 2494, 2495, 2497};
    p.set14 = {0, 1, 2, 4, 5, 6, 7, 8, 11, 13, 14, 15, 17, 18, 19, 24};
    p.count = 1;
}

} // namespace

ParAccelDialect::ParAccelDialect()
    : GenericODBCDetectedDialect(TString(ParAccelConstants::valueClassAttr), VersionNumber(0, 0, 0),
                                 DialectPropertiesSingleton()) {
    SetDatabaseName(u"ParAccel");
    // Virtual functions called from here resolve to this class's versions even when a later
    // dialect is being built. That is why the 3.5 and 4.0 constructors add their own rows
    // afterwards.
    InitDialect();
}

ParAccelDialect::~ParAccelDialect() = default;

ParAccelDialect* ParAccelDialect::Singleton() {
    return ::Singleton<ParAccelDialect>::Instance();
}

const GenericODBC::DialectProperties& ParAccelDialect::DialectPropertiesSingleton() {
    // The lock covers the first call, which builds the record, as well as later reads. The record
    // is never deleted, so the reference handed to the dialects stays valid until the process
    // ends.
    AutoSynchronize lock(BaseDialect::sm_critsec, 14, u"ParAccelDialect", u"DialectPropertiesSingleton");
    static const GenericODBC::DialectProperties* record = [] {
        auto* p = new GenericODBC::DialectProperties();
        Fill(*p);
        return p;
    }();
    return *record;
}

void ParAccelDialect::DefineIndependentFunctions() {
    // The order is part of the result: generic rows, ParAccel's replacements, INT of a string,
    // then the remaining rows.
    GenericODBCDetectedDialect::DefineIndependentFunctions();
    AddFunctionTableEntries(*this, GetParAccelFunctions());
    // INT of a string: the string read as a real, then the real as an integer, by the dialect's casts.
    const TString asReal = AddVeltaraTypeConversion(u"%1", Expression::ET_STRING, Expression::ET_REAL);
    // The text of the first conversion becomes the operand of the second, so the finished formula
    // has the string-to-real cast nested inside the real-to-integer one.
    AddFunction1(u"INT", Expression::FC_TYPE_CONVERSION, Expression::ET_INT,
                 AddVeltaraTypeConversion(asReal, Expression::ET_REAL, Expression::ET_INT),
                 Expression::ET_STRING, true);
    AddFunctionTableEntries(*this, GetParAccelFunctionsAfterIntOfString());
}

TString ParAccelDialect::FormatStartOfWeek(Expression::DateStartOfWeek startOfWeek) const {
    // The invalid marker is refused here because it would otherwise be printed as a number like a
    // real weekday.
    if (startOfWeek == Expression::DSW_INVALID)
        ThrowAbortException(kSource, __LINE__, u"sow != Expression::DSW_INVALID");
    return TString::number(static_cast<int>(startOfWeek) + 1);
}

TString ParAccelDialect::MangleIdentifier(const TString& name) const {
    // Lower-casing comes after the generic mangling, so text added by that step is lowered as
    // well. Names that differ only in case, such as Sales and SALES, can therefore come out the
    // same.
    TString mangled = GenericODBCDetectedDialect::MangleIdentifier(name);
    return mangled.MakeLower();
}

std::unique_ptr<BaseDialect::DataValueFormatter> ParAccelDialect::MakeDataValueFormatter() const {
    return std::make_unique<ParAccelDataValueFormatter>(*this);
}

SQLDialect::Statements ParAccelDialect::FormatInsert(const char16_t* table, const MetadataRecordList& columns,
                                                     const Rows& rows) const {
    // Texts are split at 32768 characters. An empty row list is an error in this class's bulk
    // insert, so callers need at least one row.
    return FormatBulkInsert(table, columns, rows, 32768);
}

SQLDialect::Statements ParAccelDialect::FormatSelectInto(const char16_t* select, const std::vector<TString>&,
                                                         const char16_t* from, const char16_t* where,
                                                         const char16_t* groupBy, const char16_t* having,
                                                         const char16_t* orderBy, float limit,
                                                         SortUnits units, const char16_t* into) const {
    // Held as a copy because random row sampling replaces the caller's order below.
    TString order = orderBy ? orderBy : u"";
    TString out;
    if (select) {
        // For select "a", from "t", a limit of 5 rows and into "x", the result is CREATE TEMPORARY
        // TABLE x AS SELECT TOP 5 a, then FROM t on a new line.
        out += u"SELECT ";
        // Exactly -1 is no limit; any other value, a NaN included, is one.
        if (limit != -1.0f) {
            switch (units) {
            case SU_PERCENT:
                // Percentages keep their fraction, so 12.5 gives TOP 12.5 PERCENT, while row
                // limits go through TopRows.
                out += TString::Format(u"TOP %g PERCENT ", static_cast<double>(limit));
                break;
            case SU_ROWS:
            case SU_ROWS_NESTED:
                out += TString::Format(u"TOP %lld ", TopRows(limit));
                break;
            case SU_RANDOM_ROWS:
                out += TString::Format(u"TOP %lld ", TopRows(limit));
                // The rows are random only because TOP is applied to a random order, so the
                // caller's ORDER BY has to give way.
                order = u"random()";
                break;
            case SU_RANDOM_PERCENT:
                break;
            }
        }
        out += select;
    }
    // A null pointer leaves a clause out. An empty string is not null and would still write its
    // keyword, unlike the order text, which is tested for being empty.
    for (const auto& [keyword, text] : {
             std::pair{u"\nFROM ",     from   },
             std::pair{u"\nWHERE ",    where  },
             std::pair{u"\nGROUP BY ", groupBy},
             std::pair{u"\nHAVING ",   having }
    })
        if (text) {
            out += keyword;
            out += text;
        }
    if (!order.empty())
        out += u"\nORDER BY " + order;
    // Wrapping comes last because the whole finished query, ORDER BY included, is the body of the
    // new table.
    if (into)
        out = TString::Format(u"CREATE TEMPORARY TABLE %s AS %s", into, out);
    return {out};
}

SQLDialect::Statements ParAccelDialect::FormatExplainPlan(const char16_t* statement) const {
    return {TString(u"EXPLAIN ") + (statement ? statement : u"")};
}

TString ParAccelDialect::FormatColumnDefinition(const MetadataRecord& column) const {
    // The record is changed only in this copy; the caller's column keeps its remote type. Strings
    // are all declared through one type code, whatever the source reported.
    MetadataRecord copy = column;
    if (copy.GetLocalType() == DT_STRING)
        copy.SetRemoteType(129); // DBTYPE_STR
    else if (copy.GetLocalType() == DT_DATETIME && copy.GetRemoteType() == 134)
        copy.SetRemoteType(135); // DBTYPE_DBTIME becomes DBTYPE_DBTIMESTAMP
    return SQLDialect::FormatColumnDefinition(copy);
}

SQLDialect::Statements ParAccelDialect::FormatBulkInsert(const char16_t* table,
                                                         const MetadataRecordList& columns, const Rows& rows,
                                                         std::size_t maximum) const {
    if (rows.empty())
        ThrowLogicException(kSource, __LINE__, u"!tuples.empty()");
    const TString columnList = FormatColumnList(columns);
    const TString target = table ? table : u"";
    Statements texts;
    TString buffer;
    buffer.reserve(65536);
    // Length of the buffer after the last statement that still fitted; zero means the buffer held
    // nothing before the current row.
    std::size_t lastGood = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<DataValue>& values = rows[i];
        if (values.size() != columns.size())
            ThrowLogicException(kSource, __LINE__, u"values.size() == nCols");
        TString valueList;
        for (std::size_t v = 0; v < values.size(); ++v) {
            if (v)
                valueList += u", ";
            // Created directly, because MakeDataValueFormatter returns the plain formatter, which
            // lacks the typed NULLs.
            InsertDataFormatter formatter(*this);
            values[v].Accept(formatter);
            valueList += formatter.GetResult();
        }
        if (!buffer.empty())
            buffer += u";\n";
        buffer += u"INSERT INTO " + target + u" (" + columnList + u") VALUES (" + valueList + u")";
        if (maximum == 0)
            continue;
        // With a maximum of 100 and statements of 45 characters, the buffer grows to 45, then 92
        // with the two-character separator. The third would make 139, so the first 92 characters
        // go out and the third row is formatted again into an empty buffer.
        if (buffer.size() < maximum) {
            lastGood = buffer.size();
            continue;
        }
        if (lastGood) {
            // The statements before this one fit: they go out, and this row starts the next text.
            texts.push_back(buffer.left(static_cast<int>(lastGood)));
            // Cannot wrap below zero, since a nonzero lastGood means an earlier row is in the
            // buffer. The repeated row starts with lastGood at zero, so it is either kept or sent
            // alone and the loop moves on.
            --i;
        } else {
            texts.push_back(buffer);
        }
        buffer.clear();
        lastGood = 0;
    }
    // Sends the statements still waiting after the last row, or the single text when maximum is 0.
    if (!buffer.empty())
        texts.push_back(buffer);
    return texts;
}

TString ParAccelDialect::FormatIntegerPart(const TString& x) const {
    return FormatFamilyIntegerPart(x);
}

TString ParAccelDialect::FormatFractionalPart(const TString& x) const {
    return FormatFamilyFractionalPart(x);
}

TString ParAccelDialect::FormatIntervalLiteral(int count, Expression::DatePart part) const {
    return FormatFamilyIntervalLiteral(count, part);
}

Collation ParAccelDialect::CollationFromLocale(const TString& locale) const {
    // The same rule as PostgreSQL's lc_collate.
    return PostgreSQLDialect::Singleton()->CollationFromLocale(locale);
}

void ParAccelDialect::ParAccelDataValueFormatter::InspectBool(bool value) {
    SetResult(value ? u"TRUE" : u"FALSE");
}

void ParAccelDialect::ParAccelDataValueFormatter::InspectReal(double value, int precision, int scale) {
    DataValueFormatter::InspectReal(value, precision, scale);
}

void ParAccelDialect::ParAccelDataValueFormatter::InspectDate(const DateTime& date) {
    // The parentheses keep keyword and string together as one operand inside a larger expression.
    SetResult(u"(DATE '" + date.Format(LookupDateTimeParsingFormatString(DTPF_DATE)) + u"')");
}

void ParAccelDialect::ParAccelDataValueFormatter::InspectDatetime(const DateTime& datetime) {
    SetResult(u"(TIMESTAMP '" + datetime.Format(LookupDateTimeParsingFormatString(DTPF_DATETIME)) + u"')");
}
