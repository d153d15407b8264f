/*
 * Exercises the JSON readers and writers on small objects built from literal texts, with no state
 * shared between tests. The Try readers answer false for a missing or mistyped member, while the
 * required readers return the value directly and raise an error naming the member. The writers are
 * checked through the serialised text, and once by parsing that text back into an equal object.
 */
#include "datasync/client/JsonFieldHelpers.h"

#include "ClientTestSupport.h"
#include "platform/zyncore/testing/LogCapture.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace DataSync;

TEST(JsonFieldHelpers, ParseRefusesAnythingButAnObject) {
    // Filled before the refused parses, so the comparison after them can show whether any of them
    // touched the target.
    JsonObject object = ParseObject(u"{\"keep\": 1}");
    EXPECT_FALSE(TryParseJsonObject(u"[1, 2]", object));
    EXPECT_FALSE(TryParseJsonObject(u"{", object));
    EXPECT_FALSE(TryParseJsonObject(u"\"text\"", object));
    EXPECT_EQ(object, ParseObject(u"{\"keep\": 1}")) << "the target stays as it was";
    ExpectDataSyncError([] { ParseObject(u"[1, 2]"); }, 0, 81, {u"[1, 2]"});
    ExpectDataSyncError([] { ParseObject(u""); }, 0, 81, {u""});
}

TEST(JsonFieldHelpers, ParseOfASecretTextNamesOnlyItsSourceAndLength) {
    LogCapture log;
    // The closing brace is absent, so parsing fails. The length is 1 for the brace, 14 for the
    // quoted name, 1 for the colon and 9 for the quoted value, 25 in all.
    const TString text = u"{\"userPassword\":\"S3cr3t!\"";
    JsonObject object;
    // With a source name given, the error carries that name and the length in place of the text,
    // unlike ParseObject above, whose error quotes its input.
    ExpectDataSyncError([&] { ParseJsonObjectOrThrow(text, object, u"login record"); }, 0, 81,
                        {u"login record, 25 characters"});
    EXPECT_FALSE(log.Contains(u"S3cr3t"));
    EXPECT_TRUE(log.Contains(u"login record, 25 characters"));
}

TEST(JsonFieldHelpers, ReadersAcceptOnlyTheirTypes) {
    const JsonObject o = ParseObject(
        u"{\"int\": 42, \"neg\": -7, \"text42\": \"42\", \"abc\": \"abc\", \"real\": 4.2,"
        u" \"null\": null, \"bool\": true, \"s\": \"v\", \"obj\": {\"a\": 1}, \"arr\": [\"x\", \"y\"],"
        u" \"Key\": \"upper\"}");
    std::int32_t i = -1;
    EXPECT_TRUE(TryGetJsonInt(o, u"int", i));
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(TryGetJsonInt(o, u"neg", i));
    EXPECT_EQ(i, -7);
    // A text of digits is converted; the variable held -7 before, so 42 comes from this read.
    EXPECT_TRUE(TryGetJsonInt(o, u"text42", i));
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(TryGetJsonInt(o, u"abc", i)) << "a text that is no number is accepted";
    // The earlier 42 is overwritten with 0, so a true result does not prove that the member held a
    // number.
    EXPECT_EQ(i, 0);
    // A fraction is refused and not cut to 4, and true is not taken as 1.
    EXPECT_FALSE(TryGetJsonInt(o, u"real", i));
    EXPECT_FALSE(TryGetJsonInt(o, u"bool", i));

    TString s = u"unchanged";
    EXPECT_FALSE(TryGetJsonString(o, u"null", s));
    EXPECT_FALSE(TryGetJsonString(o, u"int", s));
    EXPECT_FALSE(TryGetJsonString(o, u"key", s)) << "names are matched with their letter case";
    // Three failed reads in a row have left the output as it was.
    EXPECT_EQ(s, TString(u"unchanged"));
    EXPECT_TRUE(TryGetJsonString(o, u"s", s));
    EXPECT_EQ(s, TString(u"v"));

    bool b = false;
    EXPECT_TRUE(TryGetJsonBool(o, u"bool", b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(TryGetJsonBool(o, u"int", b));

    JsonObject child;
    EXPECT_TRUE(TryGetJsonObject(o, u"obj", child));
    EXPECT_FALSE(TryGetJsonObject(o, u"arr", child));
    JsonArray array;
    EXPECT_TRUE(TryGetJsonArray(o, u"arr", array));
    EXPECT_EQ(array.size(), 2u);
    JsonValue any;
    // A null member counts as present here, though the string reader refuses it, so this call
    // tells null from missing.
    EXPECT_TRUE(FindJsonMember(o, u"null", any));
    EXPECT_FALSE(FindJsonMember(o, u"missing", any));

    std::vector<TString> strings{u"first"};
    EXPECT_TRUE(TryGetJsonStringArray(o, u"arr", strings));
    EXPECT_EQ(strings, (std::vector<TString>{u"first", u"x", u"y"})) << "elements are appended";
}

TEST(JsonFieldHelpers, RequiredReadersRaiseForMissingAndMistypedMembers) {
    const JsonObject o = ParseObject(u"{\"number\": 5, \"mixed\": [\"a\", 1], \"text\": \"t\"}");
    // A mistyped member and an absent one raise the same error, 86; only the object reader below
    // uses 74.
    ExpectDataSyncError([&] { GetRequiredJsonString(o, u"number"); }, 0, 86, {u"number"});
    ExpectDataSyncError([&] { GetRequiredJsonString(o, u"absent"); }, 0, 86, {u"absent"});
    ExpectDataSyncError([&] { GetRequiredJsonInt(o, u"absent"); }, 0, 86, {u"absent"});
    ExpectDataSyncError([&] { GetRequiredJsonStringArray(o, u"text"); }, 0, 86, {u"text"});
    ExpectDataSyncError([&] { GetRequiredJsonObject(o, u"text"); }, 0, 74, {u"text"});
    EXPECT_EQ(GetRequiredJsonString(o, u"text"), TString(u"t"));

    try {
        GetRequiredJsonStringArray(o, u"mixed");
        ADD_FAILURE() << "an array element of the wrong type passed";
    } catch (const std::runtime_error& e) {
        // A wrong element inside a well-typed array surfaces as the JSON library's own
        // runtime_error, not as error 86. Searching backwards from position 0 tests for a prefix.
        EXPECT_EQ(std::string(e.what()).rfind("get_value< ", 0), 0u) << e.what();
    }
}

TEST(JsonFieldHelpers, DurationsAndDateTimesAreStrings) {
    const JsonObject o =
        ParseObject(u"{\"d\": \"01:02:03\", \"n\": 100, \"t\": \"2015-07-20T10:08:00\", \"bad\": \"x:y\"}");
    boost::posix_time::time_duration d;
    EXPECT_TRUE(TryGetJsonDuration(o, u"d", d));
    EXPECT_EQ(d, boost::posix_time::time_duration(1, 2, 3));
    // A number gives false, whereas a string that cannot be parsed throws, so a caller has to
    // expect both.
    EXPECT_FALSE(TryGetJsonDuration(o, u"n", d));
    boost::posix_time::ptime t;
    EXPECT_TRUE(TryGetJsonDateTime(o, u"t", t));
    EXPECT_EQ(t, boost::posix_time::ptime(boost::gregorian::date(2015, 7, 20),
                                          boost::posix_time::hours(10) + boost::posix_time::minutes(8)));
    EXPECT_ANY_THROW(TryGetJsonDuration(o, u"bad", d)) << "the parser's error propagates";

    JsonObject written = JsonObject::object();
    SetJsonDateTime(written, u"t", t);
    EXPECT_EQ(JsonToTString(written[std::string("t")]), TString(u"2015-07-20T10:08:00"));
}

TEST(JsonFieldHelpers, WritersKeepTheOrderAndWriteARepeatedNameOnce) {
    JsonObject o = JsonObject::object();
    SetJsonString(o, u"a", u"1");
    SetJsonString(o, u"b", u"2");
    // The repeated name keeps its first place and takes the last value, so "a" comes out first
    // with "3".
    SetJsonString(o, u"a", u"3");
    SetJsonInt(o, u"i", -5);
    SetJsonBool(o, u"f", false);
    SetJsonStringArray(o, u"list", {u"x", u"\u00e9"});
    // The accented letter is written as itself, not as an escape sequence.
    EXPECT_EQ(JsonToTString(o),
              TString(u"{\"a\":\"3\",\"b\":\"2\",\"i\":-5,\"f\":false,\"list\":[\"x\",\"\u00e9\"]}"));
    JsonObject back;
    ASSERT_TRUE(TryParseJsonObject(JsonObjectToText(o), back));
    EXPECT_EQ(back, o);
}
