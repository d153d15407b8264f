// The ICU pattern walk: how a pattern splits into fields and literal text (quotes, doubled apostrophes,
// runs of one letter), and how a refused piece or an open quote stops the conversion.
#include "platform/zyndata/ICUDateFormatConverter.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using Failure = ICUDateFormatInspector::Failure;

// Writes each piece as [field] or <literal>, refusing the fields and literals it is told to.
class RecordingConverter : public ICUDateFormatConverter {
public:
    std::set<TString> refusedFields;
    std::set<TString> refusedLiterals;
    int eofCount = 0;

    bool InspectField(const TString& field) override {
        if (refusedFields.count(field))
            return true;
        m_output += u"[" + field + u"]";
        return false;
    }
    bool InspectLiteral(const TString& text) override {
        if (refusedLiterals.count(text))
            return true;
        m_output += u"<" + text + u">";
        return false;
    }
    void InspectEOF() override {
        ++eofCount;
        ICUDateFormatConverter::InspectEOF();
    }
};

TEST(ICUDateFormatConverter, SplitsPatternsIntoFieldsAndLiteralText) {
    struct Case {
        const char16_t* pattern;
        const char16_t* pieces;
    };
    // clang-format off
    const Case cases[] = {
        {u"yyyy-MM-dd",                u"[yyyy]<->[MM]<->[dd]"},
        // A run of one letter is one field, however long; a different letter starts the next field.
        {u"EEEEd",                     u"[EEEE][d]"},
        {u"yyyyyyy",                   u"[yyyyyyy]"},
        {u"HHmmss",                    u"[HH][mm][ss]"},
        // Quoted letters are literal, and the quoted text joins the literal text around it.
        {u"yyyy'T'HH",                 u"[yyyy]<T>[HH]"},
        {u"hh 'o''clock' a",           u"[hh]< o'clock >[a]"},
        {u"'yyyy'",                    u"<yyyy>"},
        // A doubled apostrophe outside quotes is one apostrophe.
        {u"''yy''",                    u"<'>[yy]<'>"},
        {u"'it''s'",                   u"<it's>"},
        {u"''''",                      u"<''>"},
        // Only ASCII letters are pattern letters.
        {u"\u65E5yyyy\u00E9",          u"<\u65E5>[yyyy]<\u00E9>"},
        {u"d.M.y",                     u"[d]<.>[M]<.>[y]"},
        {u"",                          u""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(TString(c.pattern).toStdString());
        RecordingConverter converter;
        EXPECT_TRUE(converter.InspectPattern(c.pattern));
        EXPECT_TRUE(converter.IsComplete());
        EXPECT_EQ(converter.eofCount, 1);
        EXPECT_EQ(converter.GetOutput(), TString(c.pieces));
        EXPECT_TRUE(converter.GetFailure().empty());
    }
}

TEST(ICUDateFormatConverter, AnOpenQuoteFailsTheConversion) {
    RecordingConverter converter;
    EXPECT_FALSE(converter.InspectPattern(u"yyyy 'at HH"));
    EXPECT_FALSE(converter.IsComplete());
    EXPECT_EQ(converter.eofCount, 0);
    EXPECT_EQ(converter.GetFailureKind(), Failure::UnclosedQuote);
    EXPECT_EQ(converter.GetFailure(), TString(u"the quote at position 6 is not closed"));
    // A doubled apostrophe inside the open quote does not close it.
    EXPECT_FALSE(converter.InspectPattern(u"'it''s"));
    EXPECT_EQ(converter.GetFailureKind(), Failure::UnclosedQuote);
}

TEST(ICUDateFormatConverter, ACallbackReturningTrueFailsTheConversionAndStopsTheWalk) {
    RecordingConverter converter;
    converter.refusedFields = {u"QQ"};
    EXPECT_FALSE(converter.InspectPattern(u"yyyy QQ MM"));
    EXPECT_FALSE(converter.IsComplete());
    EXPECT_EQ(converter.eofCount, 0);
    EXPECT_EQ(converter.GetFailureKind(), Failure::Field);
    EXPECT_EQ(converter.GetFailure(), TString(u"the field \"QQ\" at position 6 has no counterpart"));
    // Nothing after the refused field was inspected.
    EXPECT_EQ(converter.GetOutput(), TString(u"[yyyy]< >"));

    converter.refusedFields.clear();
    converter.refusedLiterals = {u" at "};
    EXPECT_FALSE(converter.InspectPattern(u"yyyy' at 'HH"));
    EXPECT_EQ(converter.GetFailureKind(), Failure::Literal);
    EXPECT_EQ(converter.GetFailure(), TString(u"the literal text \" at \" at position 5 cannot be written"));
    // A trailing literal is inspected too.
    converter.refusedLiterals = {u"!"};
    EXPECT_FALSE(converter.InspectPattern(u"yyyy!"));
    EXPECT_EQ(converter.GetFailureKind(), Failure::Literal);
}

TEST(ICUDateFormatConverter, EachPatternStartsAfresh) {
    RecordingConverter converter;
    converter.refusedFields = {u"Q"};
    EXPECT_FALSE(converter.InspectPattern(u"yyyy Q"));
    EXPECT_TRUE(converter.InspectPattern(u"MM"));
    EXPECT_TRUE(converter.IsComplete());
    EXPECT_EQ(converter.GetOutput(), TString(u"[MM]"));
    EXPECT_TRUE(converter.GetFailure().empty());
    EXPECT_FALSE(converter.GetFailureKind().has_value());
}

} // namespace
