/*
 * Checks how a data source record is read from JSON, changed and written back. A small helper
 * parses each text, and the tests compare the getters and the JSON that ToJson() produces. They
 * cover a full record, one with little more than a name, records that must be refused, and the
 * setters. Reading accepts several spellings of a value, while writing settles on one form, so a
 * written record reads back unchanged.
 */
#include "datasync/client/DataSource.h"

#include "ClientTestSupport.h"

#include <gtest/gtest.h>

using namespace DataSync;
namespace pt = boost::posix_time;

namespace {

std::shared_ptr<DataSource> Read(const TString& text) {
    return ParseDataSource(ParseObject(text));
}

} // namespace

TEST(DataSource, ReadsEveryMemberAndWritesThemBackInOrder) {
    // Several values are in a form that differs from the written one: the port is a string, one
    // time has a blank instead of the T, and the refresh type is in lower case. The unknown member
    // must be ignored.
    const TString text = uR"({
        "datasourceId": 7, "unifiedDatasourceId": 9, "datasourceName": "Sales", "datasourceUri": "sales",
        "firstPublishedAt": "2015-07-20T10:08:00", "extractsRefreshedAt": "2015-07-21T10:08:00.250000",
        "extractsIncrementedAt": "2015-07-22 10:08:00", "lastRefreshErrorAt": "2015-07-23T10:08:00",
        "databaseClass": "postgres", "databaseName": "db", "databaseTableName": "t",
        "databaseServerName": "srv", "databaseServerPort": "5432", "databaseUserName": "u",
        "nextRefreshType": "incremental", "nextRefreshAt": "2015-08-01T00:00:00",
        "refreshErrorType": "OAUTH_FAILURE", "inErrorState": true, "errorDetails": "d",
        "errorAt": "2015-07-24T10:08:00", "unknownMember": 1 })";
    const auto ds = Read(text);
    EXPECT_EQ(ds->GetDataSourceId(), 7);
    EXPECT_EQ(ds->GetUnifiedDataSourceId(), 9);
    EXPECT_EQ(ds->GetName(), TString(u"Sales"));
    EXPECT_EQ(ds->GetUri(), TString(u"sales"));
    EXPECT_EQ(ds->GetDatabaseServerPort(), 5432);
    EXPECT_EQ(ds->GetNextRefreshType(), RefreshType::Incremental);
    EXPECT_EQ(ds->GetRefreshErrorType(), RefreshErrorType::OauthFailure);
    EXPECT_TRUE(ds->IsInErrorState());
    // The fraction .250000 has to survive as 250000 microseconds.
    EXPECT_EQ(ds->GetExtractsRefreshedAt().time_of_day(),
              pt::time_duration(10, 8, 0) + pt::microseconds(250000));

    const JsonObject written = ds->ToJson();
    // Collected in iteration order, so the comparison covers the order of the members as well as
    // their names. It also shows that unknownMember is not carried over.
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items())
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{
                  "datasourceId",       "unifiedDatasourceId", "datasourceName",        "datasourceUri",
                  "firstPublishedAt",   "extractsRefreshedAt", "extractsIncrementedAt", "lastRefreshErrorAt",
                  "databaseClass",      "databaseName",        "databaseTableName",     "databaseServerName",
                  "databaseServerPort", "databaseUserName",    "nextRefreshType",       "nextRefreshAt",
                  "refreshErrorType",   "inErrorState",        "errorDetails",          "errorAt"}));
    EXPECT_EQ(written["databaseServerPort"], 5432);
    EXPECT_EQ(written["nextRefreshType"], "INCREMENTAL");
    // The blank between date and time has become a T.
    EXPECT_EQ(written["extractsIncrementedAt"], "2015-07-22T10:08:00");
    EXPECT_EQ(ParseDataSource(written)->ToJson(), written) << "a written record reads back the same";
}

TEST(DataSource, MinimalRecordGainsDefaultsAndLosesTheServerCode) {
    // The id is given as a string and has to become a number. The server code is not kept: 5031 is
    // turned into an error type, and that is what gets written.
    const auto ds = Read(u"{\"datasourceName\": \"n\", \"datasourceId\": \"42\", \"errorServerCode\": 5031}");
    EXPECT_EQ(ds->GetDataSourceId(), 42);
    EXPECT_EQ(ds->GetRefreshErrorType(), RefreshErrorType::OauthFailure);
    // Without a next refresh the time is plus infinity, so the source never counts as due. The
    // other times become not_a_date_time instead and are left out when written.
    EXPECT_TRUE(ds->GetNextRefreshAt().is_pos_infinity());
    EXPECT_TRUE(ds->GetFirstPublishedAt().is_not_a_date_time());
    // Absent texts and times are dropped, but the unified id is written as 0 and the refresh type
    // as FULL although the record had neither.
    EXPECT_EQ(JsonToTString(ds->ToJson()),
              TString(u"{\"datasourceId\":42,\"unifiedDatasourceId\":0,\"datasourceName\":\"n\","
                      u"\"nextRefreshType\":\"FULL\",\"nextRefreshAt\":\"+infinity\","
                      u"\"refreshErrorType\":\"OAUTH_FAILURE\"}"));
    // A code without a mapping gives Unknown, whereas no code at all gives None.
    EXPECT_EQ(Read(u"{\"datasourceName\": \"n\", \"errorServerCode\": 4242}")->GetRefreshErrorType(),
              RefreshErrorType::Unknown);
    EXPECT_EQ(Read(u"{\"datasourceName\": \"n\"}")->GetRefreshErrorType(), RefreshErrorType::None);
    EXPECT_TRUE(
        ParseDataSource(Read(u"{\"datasourceName\": \"n\"}")->ToJson())->GetNextRefreshAt().is_pos_infinity())
        << "\"+infinity\" reads back";
}

TEST(DataSource, BadRecordsRaise) {
    ExpectDataSyncError([] { Read(u"{}"); }, 0, 86, {u"datasourceName"});
    // A name of the wrong type is reported like a missing one, with the member's name. An empty
    // string has a message of its own.
    ExpectDataSyncError([] { Read(u"{\"datasourceName\": 3}"); }, 0, 86, {u"datasourceName"});
    ExpectDataSyncError([] { Read(u"{\"datasourceName\": \"\"}"); }, 0, 135);
    // NONE is refused as the type of the next refresh, even though a record without that member is
    // accepted and reads as FULL.
    ExpectDataSyncError([] { Read(u"{\"datasourceName\": \"n\", \"nextRefreshType\": \"NONE\"}"); }, 0, 125,
                        {u"NONE"});
    // Error types must match in case, unlike the refresh type, which the full record gives in
    // lower case.
    ExpectDataSyncError([] { Read(u"{\"datasourceName\": \"n\", \"refreshErrorType\": \"oauth_failure\"}"); },
                        0, 124, {u"oauth_failure"});
    // Month 13 can't be a date. The test asks only that something is thrown, not which type or
    // message.
    EXPECT_ANY_THROW(Read(u"{\"datasourceName\": \"n\", \"nextRefreshAt\": \"2015-13-40T00:00:00\"}"));
}

TEST(DataSource, SetNameRefusesAnEmptyName) {
    const auto ds = Read(u"{\"datasourceName\": \"n\"}");
    ExpectDataSyncError([&] { ds->SetName(u""); }, 0, 135);
    // The refused call must leave the old name in place, so the check has to come before the
    // assignment.
    EXPECT_EQ(ds->GetName(), TString(u"n"));
    ds->SetRefreshErrorType(RefreshErrorType::InsufficientPermissions);
    // A ptime made from a date alone is midnight, hence the T00:00:00 expected below.
    ds->SetErrorAt(pt::ptime(boost::gregorian::date(2020, 1, 2)));
    EXPECT_EQ(ds->ToJson()["refreshErrorType"], "INSUFFICIENT_PERMISSIONS");
    EXPECT_EQ(ds->ToJson()["errorAt"], "2020-01-02T00:00:00");
}
