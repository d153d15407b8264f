#include "ClientTestSupport.h"
#include "datasync/client/DataSourceRefreshError.h"

#include <gtest/gtest.h>

using namespace DataSync;
namespace pt = boost::posix_time;

namespace {

const pt::ptime kTime(boost::gregorian::date(2015, 7, 20), pt::time_duration(10, 8, 0));

} // namespace

TEST(ErrorInformation, RefreshErrorWritesTheBaseMembersThenItsOwnObject) {
    const DataSourceRefreshError error(85, {u"uri", u"text"}, u"Failed %s %s", u"Failed %s %s", kTime,
                                       u"Sales", u"uri", RefreshType::Incremental, 19);
    EXPECT_EQ(error.ToJsonText(), WriteJsonPretty(error.ToJson()));
    EXPECT_EQ(
        JsonToTString(error.ToJson()),
        TString(u"{\"errorId\":85,\"errorArguments\":[\"uri\",\"text\"],\"errorFormat\":\"Failed %s %s\","
                u"\"errorFormatUs\":\"Failed %s %s\",\"errorTime\":\"2015-07-20T10:08:00\","
                u"\"datasourceRefreshError\":{\"datasourceName\":\"Sales\",\"datasourceUri\":\"uri\","
                u"\"refreshType\":\"INCREMENTAL\",\"errorType\":19}}"));

    DataSourceRefreshError back;
    back.FromJson(error.ToJson());
    EXPECT_EQ(back.ToJson(), error.ToJson());
    EXPECT_EQ(back.GetErrorType(), 19);
    EXPECT_EQ(back.GetErrorTime(), kTime);

    const ErrorInformation& asBase = error;
    EXPECT_TRUE(asBase.ToJson().contains("datasourceRefreshError")) << "the virtual writer is the subclass's";
}

TEST(ErrorInformation, MissingMembersRaiseAndChangeNothing) {
    ErrorInformation info(1, {u"a"}, u"f", u"f", kTime);
    ExpectDataSyncError([&] { info.FromJson(ParseObject(u"{\"errorId\": 2, \"errorArguments\": []}")); }, 0,
                        86, {u"errorFormat"});
    EXPECT_EQ(info.GetErrorId(), 1);

    DataSourceRefreshError refresh(1, {}, u"f", u"f", kTime, u"n", u"u", RefreshType::Incremental, 7);
    refresh.FromJson(ParseObject(u"{\"errorId\": 2, \"errorArguments\": [], \"errorFormat\": \"g\","
                                 u" \"errorFormatUs\": \"g\", \"errorTime\": \"2016-01-01T00:00:00\"}"));
    EXPECT_EQ(refresh.GetErrorId(), 2);
    EXPECT_EQ(refresh.GetDataSourceName(), TString(u"n")) << "without its object the four fields stay";
    EXPECT_EQ(refresh.GetRefreshType(), RefreshType::Incremental);

    refresh.FromJson(ParseObject(
        u"{\"errorId\": 2, \"errorArguments\": [], \"errorFormat\": \"g\", \"errorFormatUs\": \"g\","
        u" \"errorTime\": \"2016-01-01T00:00:00\","
        u" \"datasourceRefreshError\": {\"datasourceName\": \"m\", \"datasourceUri\": \"v\"}}"));
    EXPECT_EQ(refresh.GetDataSourceName(), TString(u"m"));
    EXPECT_EQ(refresh.GetRefreshType(), RefreshType::Full) << "absent inside the object: FULL";
    EXPECT_EQ(refresh.GetErrorType(), 0);
}
