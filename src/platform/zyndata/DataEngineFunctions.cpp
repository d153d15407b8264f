/*
 * Gives SQLite the regular-expression, rounding and date functions that data engine queries can
 * call. RegisterDataEngineFunctions adds the rows of kFunctions to one connection; SQLite then
 * calls each function through Guarded, which keeps C++ exceptions inside. The regular-expression
 * functions share FirstMatch, which gets its compiled pattern from the per-statement cache in
 * GetPattern. The date functions read the part name with ArgPart and the date with ArgDate, and
 * answer NULL when either cannot be read.
 */
#include "platform/zyndata/DataEngineFunctions.h"

#include "platform/zyncore/DateTime.h"
#include "platform/zyncore/TString.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace {

// The text must be fetched before the byte count, because the fetch may convert the value and
// change its length. Six bytes give three UTF-16 units; NULL gives an empty string.
TString ArgText(sqlite3_value* v) {
    const void* text = sqlite3_value_text16(v);
    const int bytes = sqlite3_value_bytes16(v);
    return text ? TString(static_cast<const char16_t*>(text),
                          static_cast<std::size_t>(bytes) / sizeof(char16_t))
                : TString();
}

icu::UnicodeString ToIcu(const TString& s) {
    return icu::UnicodeString(s.data(), static_cast<int32_t>(s.size()));
}

void ResultText(sqlite3_context* ctx, const icu::UnicodeString& s) {
    sqlite3_result_text16(ctx, s.getBuffer(), s.length() * static_cast<int>(sizeof(char16_t)),
                          SQLITE_TRANSIENT);
}

bool AnyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

struct CompiledPattern {
    TString source;
    std::unique_ptr<icu::RegexPattern> pattern;
};

// The pattern of argument 1, compiled once per statement while the argument stays the same.
const icu::RegexPattern* GetPattern(sqlite3_context* ctx, sqlite3_value* arg) {
    const TString source = ArgText(arg);
    if (auto* cached = static_cast<CompiledPattern*>(sqlite3_get_auxdata(ctx, 1));
        cached && cached->source == source)
        return cached->pattern.get();
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> pattern(
        icu::RegexPattern::compile(ToIcu(source), 0, parseError, status));
    if (U_FAILURE(status) || !pattern) {
        sqlite3_result_error(ctx, "invalid regular expression", -1);
        return nullptr;
    }
    auto* holder = new CompiledPattern{source, std::move(pattern)};
    // Taken before the hand-over: SQLite owns the holder from sqlite3_set_auxdata on and may
    // delete it at once through the lambda.
    const icu::RegexPattern* result = holder->pattern.get();
    sqlite3_set_auxdata(ctx, 1, holder, [](void* p) { delete static_cast<CompiledPattern*>(p); });
    // set_auxdata may already have freed the holder (out of memory); then this call still needs one.
    if (sqlite3_get_auxdata(ctx, 1) != holder) {
        sqlite3_result_error_nomem(ctx);
        return nullptr;
    }
    return result;
}

// The matcher of the pattern (argument 1) over the text (argument 0), after its first match. Null when
// the call already has its result: NULL for a NULL argument, an error for a bad pattern.
std::unique_ptr<icu::RegexMatcher> FirstMatch(sqlite3_context* ctx, int argc, sqlite3_value** argv,
                                              icu::UnicodeString& text, bool& found) {
    found = false;
    if (AnyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return nullptr;
    }
    const icu::RegexPattern* pattern = GetPattern(ctx, argv[1]);
    if (!pattern)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    // An ICU matcher refers to its input rather than copying it, so the text lives in the caller's
    // variable, which must outlast the matcher.
    text = ToIcu(ArgText(argv[0]));
    std::unique_ptr<icu::RegexMatcher> m(pattern->matcher(text, status));
    if (U_FAILURE(status) || !m) {
        sqlite3_result_error(ctx, "regular expression failed", -1);
        return nullptr;
    }
    found = m->find(status) && U_SUCCESS(status);
    return m;
}

void RegexpMatch(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    icu::UnicodeString text;
    bool found = false;
    if (FirstMatch(ctx, argc, argv, text, found))
        sqlite3_result_int(ctx, found ? 1 : 0);
}

// A group that took no part in the match starts at -1 and gives NULL, unlike one that matched
// empty text: (a)|(b) on "b" gives NULL for group 1 and "b" for group 2.
void ResultGroup(sqlite3_context* ctx, icu::RegexMatcher& m, int group) {
    if (group < 0 || group > m.groupCount())
        return sqlite3_result_null(ctx);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString g = m.group(group, status);
    if (U_FAILURE(status) || m.start(group, status) < 0)
        return sqlite3_result_null(ctx);
    ResultText(ctx, g);
}

// Group 1 of the first match (the whole match when the pattern has no group), or with three arguments
// the group the third names.
void RegexpExtract(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    icu::UnicodeString text;
    bool found = false;
    auto m = FirstMatch(ctx, argc, argv, text, found);
    if (!m)
        return;
    // Without a third argument, (\d+)-(\d+) on "10-20" picks group 1, "10", while \d+ picks group
    // 0, the whole match.
    const sqlite3_int64 group = argc == 3 ? sqlite3_value_int64(argv[2]) : (m->groupCount() >= 1 ? 1 : 0);
    // The range is checked before the cast to int, which could otherwise turn 4294967297 into 1.
    if (!found || group < 0 || group > std::numeric_limits<int>::max())
        return sqlite3_result_null(ctx);
    ResultGroup(ctx, *m, static_cast<int>(group));
}

// Replaces every match, not just the one FirstMatch found; text without a match comes back
// unchanged. ICU reads $1 in the replacement as a group: (\w)(\d) with "$2$1" turns "a1 b2" into
// "1a 2b".
void RegexpReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    icu::UnicodeString text;
    bool found = false;
    auto m = FirstMatch(ctx, argc, argv, text, found);
    if (!m)
        return;
    m->reset();
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString replaced = m->replaceAll(ToIcu(ArgText(argv[2])), status);
    if (U_FAILURE(status))
        return sqlite3_result_error(ctx, "invalid regular expression replacement", -1);
    ResultText(ctx, replaced);
}

// Answers an integer where one fits: -2.5 gives -3 with floor and -2 with ceil. The numeric type
// check also accepts text that looks like a number, such as '2.5'; other text, blobs and NULL give
// NULL.
template <double (*Round)(double)> void RoundToInteger(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_numeric_type(argv[0])) {
    case SQLITE_INTEGER:
        // Passed through untouched, since a double cannot hold every integer beyond 2^53.
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    case SQLITE_FLOAT: {
        const double r = Round(sqlite3_value_double(argv[0]));
        // The limits are -2^63 and 2^63. The upper one is excluded because the largest 64-bit
        // integer is 2^63 - 1, and an out-of-range cast is undefined; 1e300 therefore stays a
        // double.
        if (r >= -9223372036854775808.0 && r < 9223372036854775808.0)
            return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(r));
        return sqlite3_result_double(ctx, r);
    }
    default:
        return sqlite3_result_null(ctx);
    }
}

// Only text counts as a date; numbers, blobs and NULL give none. The date-and-time format is tried
// first, then the date alone.
std::optional<DateTime> ArgDate(sqlite3_value* v) {
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return std::nullopt;
    const TString text = ArgText(v).trimmed();
    DateTime dt;
    if (DateTime::ParseDateTime(text, LookupDateTimeParsingFormatString(DTPF_DATETIME_MICROSECONDS), &dt) ||
        DateTime::ParseDateTime(text, LookupDateTimeParsingFormatString(DTPF_DATE), &dt))
        return dt;
    return std::nullopt;
}

enum class Part { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

// Case and surrounding blanks are ignored, so ' Month ' is month; a NULL argument becomes empty
// text and matches no name.
std::optional<Part> ArgPart(sqlite3_value* v) {
    const TString p = ArgText(v).trimmed().toLower();
    static const std::pair<const char16_t*, Part> kParts[] = {
        {u"year",      Part::Year     },
        {u"quarter",   Part::Quarter  },
        {u"month",     Part::Month    },
        {u"dayofyear", Part::DayOfYear},
        {u"day",       Part::Day      },
        {u"weekday",   Part::Weekday  },
        {u"week",      Part::Week     },
        {u"hour",      Part::Hour     },
        {u"minute",    Part::Minute   },
        {u"second",    Part::Second   },
    };
    for (const auto& [name, part] : kParts)
        if (p == name)
            return part;
    return std::nullopt;
}

int PartNumber(const DateTime& d, Part part) {
    switch (part) {
    case Part::Year:
        return d.GetYear();
    case Part::Quarter:
        // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2.
        return (d.GetMonth() - 1) / 3 + 1;
    case Part::Month:
        return d.GetMonth();
    case Part::DayOfYear:
        return d.GetDayOfYear();
    case Part::Day:
        return d.GetDay();
    case Part::Weekday:
        // GetDayOfWeek counts from 0 for Sunday, as kDays shows, so the result runs from 1 for
        // Sunday to 7 for Saturday.
        return d.GetDayOfWeek() + 1;
    case Part::Week: {
        // Week 1 holds 1 January, and each Sunday starts a new week. In 2024 that day is a Monday,
        // so jan1 is 1: 6 January gives (5 + 1) / 7 + 1 = 1, and Sunday the 7th gives (6 + 1) / 7
        // + 1 = 2.
        const int jan1 = DateTime(d.GetYear(), 1, 1).GetDayOfWeek();
        return (d.GetDayOfYear() - 1 + jan1) / 7 + 1;
    }
    case Part::Hour:
        return d.GetHour();
    case Part::Minute:
        return d.GetMinute();
    case Part::Second:
        return d.GetSecond();
    }
    return 0;
}

void DatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto part = ArgPart(argv[0]);
    const auto d = ArgDate(argv[1]);
    if (!part || !d)
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, PartNumber(*d, *part));
}

void DateTrunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto part = ArgPart(argv[0]);
    const auto d = ArgDate(argv[1]);
    if (!part || !d)
        return sqlite3_result_null(ctx);
    DateTime t = *d;
    switch (*part) {
    case Part::Year:
        t = DateTime(d->GetYear(), 1, 1);
        break;
    case Part::Quarter:
        // Dividing first and multiplying back finds the quarter's first month: August gives 7 / 3
        // * 3 + 1 = 7.
        t = DateTime(d->GetYear(), (d->GetMonth() - 1) / 3 * 3 + 1, 1);
        break;
    case Part::Month:
        t = DateTime(d->GetYear(), d->GetMonth(), 1);
        break;
    // Friday 2024-05-17 has day number 5, so five days come off and the result is Sunday
    // 2024-05-12; weekday truncates like week.
    case Part::Week:
    case Part::Weekday:
        // Weeks start on Sunday (the week of 0001-01-01 would start before the calendar: Guarded).
        t = d->GetDate() - DateTimeSpan(d->GetDayOfWeek(), 0, 0, 0);
        break;
    case Part::DayOfYear:
    case Part::Day:
        t = d->GetDate();
        break;
    case Part::Hour:
        t = d->GetDate() + DateTimeSpan(0, d->GetHour(), 0, 0);
        break;
    case Part::Minute:
        t = d->GetDate() + DateTimeSpan(0, d->GetHour(), d->GetMinute(), 0);
        break;
    // Rebuilt from whole units, which drops any fraction of a second.
    case Part::Second:
        t = d->GetDate() + DateTimeSpan(0, d->GetHour(), d->GetMinute(), d->GetSecond());
        break;
    }
    const std::string text = t.Format(LookupDateTimeParsingFormatString(DTPF_DATETIME)).toStdString();
    sqlite3_result_text(ctx, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Only month and weekday have names, in English whatever the locale; other parts give their
// PartNumber as text, so quarter in May is "2".
void DateName(sqlite3_context* ctx, int, sqlite3_value** argv) {
    static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    const auto part = ArgPart(argv[0]);
    const auto d = ArgDate(argv[1]);
    if (!part || !d)
        return sqlite3_result_null(ctx);
    std::string text;
    if (*part == Part::Month)
        text = kMonths[d->GetMonth() - 1];
    else if (*part == Part::Weekday)
        text = kDays[d->GetDayOfWeek()];
    else
        text = std::to_string(PartNumber(*d, *part));
    sqlite3_result_text(ctx, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// No exception may cross SQLite's C frames: a failure becomes the statement's error.
template <void (*F)(sqlite3_context*, int, sqlite3_value**)>
void Guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv) noexcept {
    try {
        F(ctx, argc, argv);
    } catch (...) {
        sqlite3_result_error(ctx, "data engine function failed", -1);
    }
}

// SQLite matches calls by name and argument count, so a function can read argv up to its arity
// without checking argc. RegexpExtract serves two names and tells them apart by argc.
struct FunctionRow {
    const char* name;
    int arity;
    void (*function)(sqlite3_context*, int, sqlite3_value**);
};

// clang-format off
constexpr FunctionRow kFunctions[] = {
    {"REGEXP_MATCH",       2, Guarded<RegexpMatch>},
    {"REGEXP_EXTRACT",     2, Guarded<RegexpExtract>},
    {"REGEXP_EXTRACT_NTH", 3, Guarded<RegexpExtract>},
    {"REGEXP_REPLACE",     3, Guarded<RegexpReplace>},
    {"FLOOR",              1, Guarded<RoundToInteger<::floor>>},
    {"CEILING",            1, Guarded<RoundToInteger<::ceil>>},
    {"DATEPART",           2, Guarded<DatePart>},
    {"DATETRUNC",          2, Guarded<DateTrunc>},
    {"DATENAME",           2, Guarded<DateName>},
};
// clang-format on

} // namespace

// Needed on each connection, since SQLite keeps functions per connection. A built-in of the same
// name and argument count, as FLOOR may be, is replaced on that connection.
void RegisterDataEngineFunctions(sqlite3* db) {
    // Deterministic, so SQLite may use them in indexes and fold constant calls; innocuous, so they may
    // run from a schema that is not trusted.
    constexpr int kFlags = SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const FunctionRow& row : kFunctions)
        sqlite3_create_function_v2(db, row.name, row.arity, kFlags, nullptr, row.function, nullptr, nullptr,
                                   nullptr);
}
