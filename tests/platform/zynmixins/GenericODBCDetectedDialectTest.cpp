/*
 * Exercises a dialect built from a record of driver properties, and the plain ODBC dialect, which
 * is built without one. Record() supplies the shared property set, in which only the quote text
 * varies between tests. The detected-dialect tests pass it to the constructor, then check
 * identifier quoting, the copied limit and repeated initialisation. The last test turns values
 * into SQL literals by letting each one visit a formatter made by the plain dialect.
 */
#include "platform/zynmixins/GenericODBCDetectedDialect.h"
#include "platform/zynmixins/GenericODBCDialect.h"

#include "platform/zyndata/DataSourceException.h"

#include <gtest/gtest.h>

namespace {

GenericODBC::DialectProperties Record(const TString& quote) {
    GenericODBC::DialectProperties p;
    p.quoteText = quote;
    p.limit = 31;
    p.identifierChars = u"_#ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789~@$%^&*-+=}{";
    return p;
}

struct QuoteCase {
    const char16_t* name;
    const char16_t* expected;
};

void PrintTo(const QuoteCase& c, std::ostream* os) { *os << TString(c.name).toStdString(); }

class GenericODBCQuoteTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(GenericODBCQuoteTest, QuotesWhatTheRecordDoesNotAllowAndEverythingUnsafe) {
    const GenericODBCDetectedDialect d(u"Test", VersionNumber(1, 0, 0), Record(u"\""));
    EXPECT_EQ(d.QuoteIdentifier(TString(GetParam().name)), TString(GetParam().expected));
}

// a--b holds only characters the record allows, yet it must be quoted because two hyphens start an
// SQL comment. An embedded quote is doubled so that the name cannot end early: a"b becomes "a""b".
INSTANTIATE_TEST_SUITE_P(Names, GenericODBCQuoteTest,
                         testing::Values(QuoteCase{u"abc", u"abc"}, QuoteCase{u"a b", u"\"a b\""},
                                         QuoteCase{u"a\"b", u"\"a\"\"b\""}, QuoteCase{u"x;--", u"\"x;--\""},
                                         QuoteCase{u"t/*", u"\"t/*\""}, QuoteCase{u"it's", u"\"it's\""},
                                         QuoteCase{u"a--b", u"\"a--b\""}, QuoteCase{u"caf\u00e9", u"\"caf\u00e9\""}));

TEST(GenericODBCDetectedDialect, KeepsItsOwnCopyOfTheRecordAndItsLimit) {
    auto record = std::make_unique<GenericODBC::DialectProperties>(Record(u"\""));
    const GenericODBCDetectedDialect d(u"Test", VersionNumber(1, 0, 0), *record);
    // Frees the source before anything is read, so a dialect that kept only a reference to it
    // would fail here.
    record.reset();
    EXPECT_EQ(d.GetProperties().quoteText, TString(u"\""));
    EXPECT_EQ(d.GetMaxIdentifierLength(), 31);
}

TEST(GenericODBCDetectedDialect, WithoutAQuoteAnUnsafeNameIsRefused) {
    const GenericODBCDetectedDialect d(u"NoQuote", VersionNumber(1, 0, 0), Record(u""));
    EXPECT_EQ(d.QuoteIdentifier(TString(u"abc")), TString(u"abc"));
    // With no quote text the name cannot be made safe, so it must throw rather than come back
    // bare.
    EXPECT_THROW(d.QuoteIdentifier(TString(u"x; DROP TABLE t")), DataSourceException);
}

TEST(GenericODBCDetectedDialect, InitDialectRunsTheDialectsOwnFunctionsEachTime) {
    struct Counting : GenericODBCDetectedDialect {
        Counting() : GenericODBCDetectedDialect(u"Counting", VersionNumber(1, 0, 0), Record(u"\"")) {}
        void DefineIndependentFunctions() override { ++runs; }
        int runs = 0;
    } d;
    d.InitDialect();
    d.InitDialect();
    EXPECT_EQ(d.runs, 2);
}

TEST(GenericODBCDialect, WritesDatesAndTimestampsAsOdbcEscapes) {
    const GenericODBCDialect d;
    auto format = [&](const DataValue& v) {
        // A new formatter for each value keeps the previous result out of the next one.
        auto f = d.MakeDataValueFormatter();
        v.Accept(*f);
        return f->GetResult();
    };
    EXPECT_EQ(format(DataValue::MakeDate(DateTime(2024, 2, 9))), TString(u"{d '2024-02-09'}"));
    EXPECT_EQ(format(DataValue::MakeDatetime(DateTime(2024, 2, 9, 7, 5, 3))), TString(u"{ts '2024-02-09 07:05:03'}"));
    // A quarter second is written with six digits, .250000, while the whole-second value above
    // gets no decimal part.
    EXPECT_EQ(format(DataValue::MakeDatetime(DateTime(2024, 2, 9, 7, 5, 3, 0.25))),
              TString(u"{ts '2024-02-09 07:05:03.250000'}"));
    EXPECT_EQ(format(DataValue::MakeBool(true)), TString(u"1"));
    EXPECT_EQ(format(DataValue::MakeString(u"it's")), TString(u"'it''s'"));
    EXPECT_EQ(d.QuoteIdentifier(TString(u"my col")), TString(u"\"my col\""));
}

} // namespace
