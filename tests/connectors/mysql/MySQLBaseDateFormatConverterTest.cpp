// ICU date patterns in MySQL's DATE_FORMAT form: supported fields, escaped literals, and the fields that
// make a pattern unconvertible.
#include "connectors/mysql/MySQLBaseDateFormatConverter.h"

#include "connectors/mysql/MySQLLeafDialects.h"
#include "platform/zyndata/DataSourceException.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Runs both stages a pattern must pass: InspectPattern has to accept it and IsComplete has to hold
// afterwards, before GetOutput is read. An empty optional therefore covers a refused field as well
// as a pattern that ends unfinished. The converter is local, so no output carries over between
// calls. An empty pattern still yields an engaged optional holding an empty string, which is why
// the tests check has_value and not the text.
std::optional<TString> Convert(const TString& pattern) {
    MySQLBaseDateFormatConverter converter;
    if (!converter.InspectPattern(pattern) || !converter.IsComplete())
        return std::nullopt;
    return converter.GetOutput();
}

TEST(MySQLBaseDateFormatConverter, ConvertsPatternsFieldByField) {
    // Letter case and run length choose the specifier: M, MM, MMM and MMMM give %c, %m, %b and %M,
    // while lower-case mm gives the minutes, %i. A literal percent sign is doubled so that MySQL
    // does not read it as a specifier, and two quotes give one apostrophe.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"yyyy-MM-dd HH:mm:ss", u"%Y-%m-%d %H:%i:%s"},
        {u"EEEE, MMMM d",        u"%W, %M %e"        },
        {u"h:mm a",              u"%h:%i %p"         },
        {u"yy/M/d",              u"%y/%c/%e"         },
        {u"dd.MM.y",             u"%d.%m.%Y"         },
        {u"EEE MMM dd",          u"%a %b %d"         },
        {u"D 'of' Y",            u"%j of %X"         },
        {u"ww e",                u"%V %w"            },
        {u"HH:mm:ss.SSS",        u"%H:%i:%s.%f"      },
        {u"100% 'yyyy' y",       u"100%% yyyy %Y"    },
        {u"h 'o''clock' a",      u"%h o'clock %p"    },
        {u"''yy''",              u"'%y'"             },
        {u"",                    u""                 },
    };
    for (const auto& [pattern, expected] : cases) {
        SCOPED_TRACE(TString(pattern).toStdString());
        const auto converted = Convert(pattern);
        // Stops the test here, because the next line dereferences the optional.
        ASSERT_TRUE(converted.has_value());
        EXPECT_EQ(*converted, TString(expected));
    }
}

TEST(MySQLBaseDateFormatConverter, QuartersErasZonesAndTheOtherHoursCannotBeConverted) {
    // Run length counts here too: yyyy and SSS convert above, yyyyy and SSSSSSS do not.
    for (const char16_t* pattern : {u"yyyy Q", u"qq yyyy", u"G y", u"HH:mm z", u"HH:mm Z", u"HH v", u"V",
                                    u"k:mm", u"K:mm", u"yyyyy", u"'open", u"W", u"SSSSSSS"})
        EXPECT_FALSE(Convert(pattern).has_value()) << TString(pattern).toStdString();
}

TEST(MySQLBaseDateFormatConverter, OnlyThe41DialectsHaveAConverter) {
    EXPECT_EQ(MySQL41UnicodeDriverDialect::Singleton()->FormatICUDateFormat(u"yyyy-MM-dd"),
              TString(u"%Y-%m-%d"));
    EXPECT_NE(dynamic_cast<MySQLBaseDateFormatConverter*>(
                  MySQL41Dialect::Singleton()->MakeDateFormatConverter().get()),
              nullptr);
    // The 4.0 dialect throws even for a convertible pattern, whereas the 4.1 dialect throws
    // because of the quarter field.
    EXPECT_THROW(MySQL4Dialect::Singleton()->FormatICUDateFormat(u"yyyy"), DataSourceException);
    EXPECT_THROW(MySQL41Dialect::Singleton()->FormatICUDateFormat(u"yyyy QQ"), DataSourceException);
}

TEST(MySQLBaseDateFormatConverter, CallbacksWriteSpecifiersAndEscapedLiterals) {
    MySQLBaseDateFormatConverter converter;
    // The callbacks return false to carry on and true to stop. The two refused fields below add
    // nothing, so the output holds just %Y and the literal with its percent sign doubled.
    EXPECT_FALSE(converter.InspectField(u"yyyy"));
    EXPECT_FALSE(converter.InspectLiteral(u""));
    EXPECT_FALSE(converter.InspectLiteral(u"%-"));
    EXPECT_TRUE(converter.InspectField(u"QQQ"));
    EXPECT_TRUE(converter.InspectField(u"G"));
    EXPECT_EQ(converter.GetOutput(), TString(u"%Y%%-"));
    EXPECT_EQ(MySQLBaseDateFormatConverter::GetDateTokens().size(), 49u);
}

} // namespace
