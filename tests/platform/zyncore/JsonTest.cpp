/*
 * Checks the conversion between TString and ordered JSON values, in both directions. Invalid text
 * yields an empty optional instead of an exception, and written objects keep the order in which
 * their members were added.
 */
#include "platform/zyncore/Json.h"

#include <gtest/gtest.h>

TEST(Json, TextRoundTripsThroughUtf8) {
    // The characters take two, three and four bytes in UTF-8. U+1F600 is a surrogate pair in
    // UTF-16, so converting unit by unit would break it.
    const TString text(u"Z\u00fcrich \u20ac \U0001F600 \"quoted\"\n");
    const nlohmann::ordered_json value = ToJson(text);
    ASSERT_TRUE(value.is_string());
    EXPECT_EQ(JsonToTString(value), text);
}

TEST(Json, ParseGivesNulloptForInvalidTextWithoutThrowing) {
    EXPECT_FALSE(ParseJson(u"").has_value());
    EXPECT_FALSE(ParseJson(u"{\"a\":").has_value());
    EXPECT_FALSE(ParseJson(u"{'a':1}").has_value());
    ASSERT_TRUE(ParseJson(u"[1, 2]").has_value());
    EXPECT_TRUE(ParseJson(u"[1, 2]")->is_array());
}

TEST(Json, WriterKeepsMemberOrderAndReaderReadsWhatItWrites) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["zeta"] = ToJson(u"1");
    object["alpha"] = ToJson(u"\u00e9t\u00e9");
    object["mid"] = 3;
    const TString text = WriteJsonPretty(object);
    // A sorted object would put alpha first.
    EXPECT_LT(text.Find(u"zeta"), text.Find(u"alpha"));
    EXPECT_LT(text.Find(u"alpha"), text.Find(u"mid"));
    EXPECT_GE(text.Find(u"\u00e9t\u00e9"), 0) << "non-ASCII text is written as UTF-8, not escaped";
    const auto back = ParseJson(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, object);
}

TEST(Json, NameWrittenTwiceIsKeptOnceWithTheLaterValue) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["a"] = 1;
    object["b"] = 2;
    // Assigning to an existing name changes the value in place, so a still comes before b.
    object["a"] = 3;
    EXPECT_EQ(JsonToTString(object), TString(u"{\"a\":3,\"b\":2}"));
}
