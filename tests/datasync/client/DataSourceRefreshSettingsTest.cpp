/*
 * Checks how the refresh settings are read from JSON, validated and written back. Text goes
 * through one helper that parses it into a settings object, and the tests then look at the values,
 * the error raised or the JSON produced. Between them they fix the defaults, the limits of the
 * three durations and the handling of entries for single data sources.
 */
#include "datasync/client/DataSourceRefreshSettings.h"

#include "ClientTestSupport.h"

#include <gtest/gtest.h>

using namespace DataSync;
namespace pt = boost::posix_time;

namespace {

std::shared_ptr<DataSourceRefreshSettings> Read(const TString& text) {
    return ParseDataSourceRefreshSettings(ParseObject(text));
}

} // namespace

TEST(DataSourceRefreshSettings, DefaultsAreWrittenInOrder) {
    EXPECT_EQ(
        JsonToTString(DataSourceRefreshSettings().ToJson()),
        TString(u"{\"shutdownTimeoutInSeconds\":\"00:00:30\",\"downloadDataSourcesInterval\":\"00:30:00\","
                u"\"checkRefreshDataSourcesInterval\":\"00:00:05\",\"dataSources\":[]}"));
    // An empty object reads as the defaults, so no member is required.
    EXPECT_EQ(Read(u"{}")->ToJson(), DataSourceRefreshSettings().ToJson());
}

TEST(DataSourceRefreshSettings, DurationsOutsideTheirRangeAreRefused) {
    const struct {
        const char16_t* key;
        const char16_t* value;
        int message; // 0: accepted
        // The limits in seconds as the message should name them: 300 is 00:05:00 and 10800 is
        // 03:00:00. Accepted rows don't use them and leave them null.
        const char16_t* lower;
        const char16_t* upper;
    } cases[] = {
        {u"checkRefreshDataSourcesInterval", u"00:00:00",        0,   nullptr, nullptr },
        {u"checkRefreshDataSourcesInterval", u"00:01:00",        0,   nullptr, nullptr },
        {u"checkRefreshDataSourcesInterval", u"00:01:01",        120, u"0",    u"60"   },
        {u"checkRefreshDataSourcesInterval", u"-00:00:01",       120, u"0",    u"60"   },
        {u"downloadDataSourcesInterval",     u"00:04:59",        126, u"300",  u"10800"},
        {u"downloadDataSourcesInterval",     u"03:00:01",        126, u"300",  u"10800"},
        {u"downloadDataSourcesInterval",     u"00:05:00",        0,   nullptr, nullptr },
        {u"downloadDataSourcesInterval",     u"03:00:00",        0,   nullptr, nullptr },
        {u"shutdownTimeoutInSeconds",        u"00:00:14",        130, u"15",   u"180"  },
        {u"shutdownTimeoutInSeconds",        u"00:03:00.500000", 0,   nullptr, nullptr },
    };
    for (const auto& c : cases) {
        // Each text holds one duration only, so the others keep their valid defaults and can't
        // cause the error.
        const TString text = TString(u"{\"") + c.key + u"\": \"" + c.value + u"\"}";
        if (c.message == 0) {
            EXPECT_NO_THROW(Read(text)) << text.toStdString();
        } else {
            ExpectDataSyncError([&] { Read(text); }, 18, c.message, {c.lower, c.upper});
        }
    }
    // This is half a second over the 180 s limit and is still accepted, and the stored value is
    // not cut to whole seconds.
    const auto kept = Read(u"{\"shutdownTimeoutInSeconds\": \"00:03:00.500000\"}");
    EXPECT_EQ(kept->GetShutdownTimeout(), pt::seconds(180) + pt::milliseconds(500)) << "the fraction is kept";
}

TEST(DataSourceRefreshSettings, EntriesAreKeyedByUriAndWrittenInUriOrder) {
    const auto settings = Read(uR"({"dataSources": [
        {"uri": "b", "connectionFilePath": "/p/b"}, {"uri": "a", "connectionFilePath": "/p/a1"},
        {"uri": "c"}, {"uri": "a", "connectionFilePath": "/p/a2"}]})");
    // Four records give three entries, because "a" occurs twice.
    ASSERT_EQ(settings->GetDataSourceSettingsMap()->size(), 3u);
    EXPECT_EQ(settings->GetDataSourceSettings(u"a")->GetConnectionFilePath(), std::filesystem::path("/p/a2"))
        << "the later record wins";
    // Read as b, a, c, a but written as a, b, c. The record without a path is written with an
    // empty one.
    EXPECT_EQ(JsonToTString(settings->ToJson()[std::string("dataSources")]),
              TString(u"[{\"uri\":\"a\",\"connectionFilePath\":\"/p/"
                      u"a2\"},{\"uri\":\"b\",\"connectionFilePath\":\"/p/b\"},"
                      u"{\"uri\":\"c\",\"connectionFilePath\":\"\"}]"));
    EXPECT_TRUE(settings->HasDataSourceSettings(u"c"));
    // The lookup is case-sensitive: "a" exists, "A" does not.
    EXPECT_FALSE(settings->HasDataSourceSettings(u"A"));
    // An unknown uri raises an error instead of giving null, so callers that are not sure should
    // ask HasDataSourceSettings first. Null settings share its message; a null map has its own.
    ExpectDataSyncError([&] { settings->GetDataSourceSettings(u"missing"); }, 18, 137);
    ExpectDataSyncError([&] { settings->SetDataSourceSettings(nullptr); }, 18, 137);
    ExpectDataSyncError([&] { settings->SetDataSourceSettingsMap(nullptr); }, 18, 138);
    // Replaces the entry for "c" that was read without a path.
    settings->SetDataSourceSettings(std::make_shared<DataSourceSettings>(u"c", "/p/c"));
    EXPECT_EQ(settings->GetDataSourceSettings(u"c")->GetConnectionFilePath(), std::filesystem::path("/p/c"));
    EXPECT_ANY_THROW(Read(u"{\"dataSources\": [1]}")) << "an element that is no object";
}
