/*
 * Turns expressions, identifiers, literals and table definitions into Redshift SQL text. The
 * constructor fills in the function table and the aggregations once for the shared singleton; the
 * const methods after that build text from their arguments. Table creation runs from
 * FormatCreateTable through FormatColumnDefinition, where an empty definition means the column is
 * left out. Inserts and SELECT INTO are built by the base class, with the latter's statements
 * edited afterwards. RedShiftDataValueFormatter writes single values as literals.
 */
#include "connectors/postgresql/RedShiftDialect.h"

#include "connectors/postgresql/RedShiftFunctionTable.h"
#include "platform/zyncore/TFormatString.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DialectFunction.h"
#include "platform/zyndata/Singleton.h"

namespace {

constexpr const char16_t* kSource = u"modules/connectors/zynmixinspro/main/db/RedShiftDialect";

// The aggregations the dialect declares, in this order.
constexpr int kSupportedAggs[] = {8,  9,  0,  1,  2,  3,  4,  5,  6,  7,  39, 14, 15, 16, 17,
                                  21, 22, 23, 24, 18, 19, 20, 26, 27, 28, 30, 29, 31, 32, 33};

// OLE DB remote types the column definitions tell apart.
constexpr long kDBTypeI2 = 2;
constexpr long kDBTypeI4 = 3;
constexpr long kDBTypeR4 = 4;
constexpr long kDBTypeCY = 6;
constexpr long kDBTypeDecimal = 14;
constexpr long kDBTypeStr = 129;
constexpr long kDBTypeNumeric = 131;

// A name holding a non-ASCII character is written as the marker %HEX% and the hexadecimal digits of
// its UTF-8 bytes, so it needs no quoting and stays distinct from every other name.
TString HexEncodeNonAscii(const TString& name) {
    bool ascii = true;
    for (char16_t c : name.str())
        ascii = ascii && c < 0x80;
    if (ascii)
        return name;
    // The whole name is encoded, its ASCII letters included: "aé" has the UTF-8 bytes 61 C3 A9 and
    // becomes "%HEX%61C3A9". The width of two with zero filling keeps each byte at exactly two
    // digits.
    TString out = u"%HEX%";
    for (unsigned char byte : name.toStdString())
        out += TString::number(static_cast<long long>(byte), 16, 2, u'0').toUpper();
    return out;
}

// Every character but letters, digits and the underscore becomes the replacement.
TString ReplaceInvalidAscii(const TString& name, char16_t replacement) {
    TString out = name;
    // Works on UTF-16 units in place, so the length stays the same.
    for (char16_t& c : out.str()) {
        const bool valid =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        if (!valid)
            c = replacement;
    }
    return out;
}

} // namespace

RedShiftDialect::RedShiftDialect()
    : SQLDialect(TString(RedShiftConstants::valueClassAttr), VersionNumber(0, 0, 0), true) {
    SetMaxIdentifierLength(63);
    // Replaces the 0.0.0 given to the base constructor.
    SetVersion(VersionNumber(8, 0, 2));
    AddFunctionTableEntries(*this, GetRedShiftFunctions());
    for (int agg : kSupportedAggs)
        AddSupportedAgg(agg);
}

RedShiftDialect::~RedShiftDialect() = default;

RedShiftDialect* RedShiftDialect::Singleton() {
    // The leading :: is needed because inside the class the plain name Singleton finds this member
    // function and not the template.
    return ::Singleton<RedShiftDialect>::Instance();
}

// The markers stand for the condition, the value when true and the value when false. A type
// outside the five listed gives an empty text, which tells the caller there is no formula.
TString RedShiftDialect::GetIfThenElseFormula(Expression::Type type) const {
    switch (type) {
    case Expression::ET_REAL:
    case Expression::ET_INT:
    case Expression::ET_STRING:
    case Expression::ET_DATETIME:
    case Expression::ET_DATE:
        return u"(CASE WHEN %1 THEN %2 ELSE %3 END)";
    default:
        return {};
    }
}

TString RedShiftDialect::FormatBoolAsValue(const TString& condition) const {
    // Both tests are needed because SQL conditions have three states. For a null condition neither
    // NOT %1 nor %1 is true, so the ELSE branch keeps the null instead of turning it into 0.
    return DialectFunction::Substitute(u"(CASE WHEN NOT %1 THEN 0 WHEN %1 THEN 1 ELSE NULL END)",
                                       {condition});
}

TString RedShiftDialect::QuoteIdentifierText(const char16_t* name) const {
    // A null pointer is taken as an empty name. Inner double quotes are doubled, so a"b is written
    // as "a""b".
    const TString text = name ? name : u"";
    return u"\"" + text.replaced(u"\"", u"\"\"") + u"\"";
}

TString RedShiftDialect::FormatDatepart(Expression::DateFunction fn, Expression::DatePart part) const {
    // TO_CHAR patterns for names (the DATENAME row puts them into TO_CHAR); Redshift's datepart
    // keywords for the others, where adding or truncating a weekday or day of year is by day.
    static constexpr const char16_t* kNames[Expression::kDatePartCount] = {
        u"YYYY", u"Q", u"FMMonth", u"FMDDD", u"FMDD", u"FMDay", u"FMD", u"FMHH24", u"FMMI", u"FMSS"};
    static constexpr const char16_t* kParts[Expression::kDatePartCount] = {
        u"YEAR", u"QUARTER", u"MONTH", u"DOY", u"DAY", u"DOW", u"WEEK", u"HOUR", u"MINUTE", u"SECOND"};
    static constexpr const char16_t* kUnits[Expression::kDatePartCount] = {
        u"YEAR", u"QUARTER", u"MONTH", u"DAY", u"DAY", u"DAY", u"WEEK", u"HOUR", u"MINUTE", u"SECOND"};
    // The part is used as an index into the three tables, so it is checked first. The tables must
    // stay in the order of the DatePart values, with one entry for each.
    if (part < 0 || part >= Expression::kDatePartCount)
        ThrowLogicException(kSource, __LINE__, u"0");
    // The same part can give different words: the sixth entry is FMDay for a name, DOW for reading
    // or differences, and DAY for adding or truncating.
    switch (fn) {
    case Expression::DF_DATENAME:
        return kNames[part];
    case Expression::DF_DATEPART:
    case Expression::DF_DATEDIFF:
        return kParts[part];
    case Expression::DF_DATEADD:
    case Expression::DF_DATETRUNC:
        return kUnits[part];
    }
    ThrowLogicException(kSource, __LINE__, u"0");
}

TString RedShiftDialect::FormatStartOfWeek(Expression::DateStartOfWeek startOfWeek) const {
    // The invalid marker is refused here because its number would otherwise go into the SQL as if
    // it were a weekday.
    if (startOfWeek == Expression::DSW_INVALID)
        ThrowAbortException(kSource, __LINE__, u"sow != Expression::DSW_INVALID");
    return TString::number(static_cast<int>(startOfWeek));
}

TString RedShiftDialect::QuoteStringLiteral(const TString& text) const {
    TString out;
    out.reserve(text.size() + 8);
    out += u'\'';
    // Each character is looked at once and its replacement is not scanned again, so an added
    // backslash is not escaped a second time. The text it's becomes 'it''s', and a single
    // backslash becomes two.
    for (char16_t c : text.str()) {
        switch (c) {
        case 8:
            out += u"\\b";
            break;
        case 9:
            out += u"\\t";
            break;
        case 10:
            out += u"\\n";
            break;
        case 12:
            out += u"\\f";
            break;
        case 13:
            out += u"\\r";
            break;
        case u'\'':
            out += u"''";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        default:
            // Other control characters become a backslash and three octal digits: 27 is written as
            // \033. The fixed width keeps a digit that follows in the text from being read as part
            // of the escape.
            if (c < 32)
                out += TFormatString(u"\\%1").arg(static_cast<int>(c), 3, 8, u'0').ToString();
            else
                out += c;
        }
    }
    out += u'\'';
    return out;
}

TString RedShiftDialect::MangleIdentifier(const TString& name) const {
    // The encoding has to run before the replacement, which would otherwise turn each non-ASCII
    // character into an underscore and make é and è the same. The replacement then also changes
    // the percent signs of the marker, so if the base leaves "é" as it is, the result is
    // "_hex_c3a9" after lowercasing.
    TString mangled = ReplaceInvalidAscii(HexEncodeNonAscii(SQLDialect::MangleIdentifier(name)), u'_');
    return mangled.MakeLower();
}

TString RedShiftDialect::FormatTrueFalse(bool value) const {
    // Written as comparisons, so the text can stand wherever SQL expects a condition.
    return value ? u"(1=1)" : u"(0=1)";
}

std::unique_ptr<BaseDialect::DataValueFormatter> RedShiftDialect::MakeDataValueFormatter() const {
    return std::make_unique<RedShiftDataValueFormatter>(*this);
}

SQLDialect::Statements RedShiftDialect::FormatDropTable(const char16_t* table) const {
    const TString text = table ? table : u"";
    return {u"DROP TABLE " + text.replaced(u"'", u"''")};
}

SQLDialect::Statements RedShiftDialect::FormatInsert(const char16_t* table, const MetadataRecordList& columns,
                                                     const Rows& rows) const {
    // Goes through the bulk form with a fixed maximum of 32767.
    return FormatBulkInsert(table, columns, rows, 32767);
}

SQLDialect::Statements RedShiftDialect::FormatSelectInto(const char16_t* select,
                                                         const std::vector<TString>& columnNames,
                                                         const char16_t* from, const char16_t* where,
                                                         const char16_t* groupBy, const char16_t* having,
                                                         const char16_t* orderBy, float limit,
                                                         SortUnits units, const char16_t* into) const {
    Statements statements = SQLDialect::FormatSelectInto(select, columnNames, from, where, groupBy, having,
                                                         orderBy, limit, units, into);
    // The base writes CREATE TABLE <into> AS ...: the target becomes a temporary table.
    const TString create = u"CREATE TABLE ";
    // Without a target the base's statements are returned unchanged. With one, just the statements
    // that begin with the exact prefix are edited: CREATE TABLE "t" AS SELECT 1 becomes CREATE
    // TEMP TABLE "t" AS SELECT 1, and the rest of the statement is kept.
    if (into)
        for (TString& statement : statements)
            if (statement.startsWith(create))
                statement = u"CREATE TEMP TABLE " + statement.mid(create.GetLength());
    return statements;
}

SQLDialect::Statements RedShiftDialect::FormatCreateTable(const QualifiedName& table, bool temporary,
                                                          bool global,
                                                          const MetadataRecordList& columns) const {
    TString definitions;
    for (const MetadataRecord& column : columns) {
        const TString definition = FormatColumnDefinition(column);
        // A column of unknown type has no definition. Skipping it before the separator is added
        // avoids a stray comma.
        if (definition.empty())
            continue;
        if (!definitions.empty())
            definitions += u",\n\t";
        definitions += definition;
    }
    // The global flag counts for temporary tables alone; without temporary it is ignored.
    const TString kind = !temporary ? u"" : global ? u"TEMP " : u"LOCAL TEMP ";
    return {u"CREATE " + kind + u"TABLE " + QuoteIdentifier(table) + u" (\n\t" + definitions + u"\n\t)"};
}

// The local type selects the family and the remote type narrows it. Remote types that are not
// singled out fall to the widest choice: BIGINT for integers and FLOAT(53) for reals.
TString RedShiftDialect::FormatColumnDefinition(const MetadataRecord& column) const {
    const long remote = column.GetRemoteType();
    TString type;
    switch (column.GetLocalType()) {
    case DT_INTEGER:
        type = remote == kDBTypeI2 ? u"SMALLINT" : remote == kDBTypeI4 ? u"INTEGER" : u"BIGINT";
        break;
    case DT_REAL:
        if (remote == kDBTypeR4) {
            // A currency, decimal or numeric column needs a known precision to get an exact type;
            // without one it falls through to FLOAT(53).
            type = u"FLOAT(24)";
        } else if ((remote == kDBTypeCY || remote == kDBTypeDecimal || remote == kDBTypeNumeric) &&
                   column.HasPrecision()) {
            const TString kind = remote == kDBTypeNumeric ? u"NUMERIC" : u"DECIMAL";
            int precision = column.GetPrecision();
            // The cap applies to currency alone: precision 19 with scale 4 gives DECIMAL(18,4),
            // while a decimal column with the same values stays DECIMAL(19,4).
            if (remote == kDBTypeCY && precision > 18)
                precision = 18;
            type =
                column.HasScale()
                    ? TFormatString(u"%1(%2,%3)").arg(kind).arg(precision).arg(column.GetScale()).ToString()
                    : TFormatString(u"%1(%2)").arg(kind).arg(precision).ToString();
        } else {
            type = u"FLOAT(53)";
        }
        break;
    case DT_STRING: {
        // A column without a width gets 255. With width 10 and padded semantics, remote type
        // kDBTypeStr gives CHAR(10) and any other gives NCHAR(10); without padding they are
        // VARCHAR(10) and NVARCHAR(10).
        const long width = column.HasWidth() ? column.GetWidth() : 255;
        type = TFormatString(u"%1%2(%3)")
                   .arg(remote == kDBTypeStr ? u"" : u"N")
                   .arg(column.GetPaddedSemantics() ? u"CHAR" : u"VARCHAR")
                   .arg(width)
                   .ToString();
        break;
    }
    case DT_DATETIME:
        type = u"DATETIME";
        break;
    case DT_BOOLEAN:
        type = u"BOOLEAN";
        break;
    case DT_DATE:
        type = u"DATE";
        break;
    case DT_UNKNOWN:
        // The empty text is the signal on which FormatCreateTable leaves the column out.
        return {};
    default:
        ThrowLogicException(kSource, __LINE__, u"0");
    }
    TString out = QuoteIdentifier(column.GetRemoteName()) + u" " + type;
    // Nullable columns get no suffix.
    if (!column.IsNullable())
        out += u" NOT NULL";
    return out;
}

SQLDialect::Statements RedShiftDialect::FormatBulkInsert(const char16_t* table,
                                                         const MetadataRecordList& columns, const Rows& rows,
                                                         std::size_t maximum) const {
    return SQLDialect::FormatBulkInsert(table, columns, rows, maximum);
}

void RedShiftDialect::RedShiftDataValueFormatter::InspectBool(bool value) {
    // Booleans are written as the numbers 1 and 0, the same values FormatBoolAsValue yields for
    // true and false.
    SetResult(value ? u"1" : u"0");
}

void RedShiftDialect::RedShiftDataValueFormatter::InspectDate(const DateTime& date) {
    // The type keyword makes the literal a date and not plain text, and the parentheses keep it
    // one unit inside a larger expression.
    SetResult(u"(DATE '" + date.Format(LookupDateTimeParsingFormatString(DTPF_DATE)) + u"')");
}

void RedShiftDialect::RedShiftDataValueFormatter::InspectDatetime(const DateTime& datetime) {
    // Uses the format with microseconds, so fractions of a second are kept in the literal.
    SetResult(u"(TIMESTAMP '" +
              datetime.Format(LookupDateTimeParsingFormatString(DTPF_DATETIME_MICROSECONDS)) + u"')");
}
