/*
 * Checks what the exceptions from the shared factory carry for two kinds of data source failure.
 * Each test builds one from plain arguments, then compares its category, its text and its mapped
 * error type with fixed expectations. The connection test goes on to the log line written on
 * creation, the refresh test to the report attached to the exception and its JSON form.
 */
#include "datasync/client/DataSourceRefreshError.h"
#include "datasync/client/RefreshErrorType.h"
#include "datasync/common/DataSyncClientMessages.h"
#include "datasync/common/DataSyncExceptionFactory.h"
#include "datasync/common/DateTimeTexts.h"
#include "platform/zyncore/testing/LogCapture.h"

#include <gtest/gtest.h>

using namespace DataSync;

TEST(DataSourceFailureExceptions, ConnectionFailureCarriesTheMappedErrorType) {
    LogCapture log;
    const DataSourceConnectionException e =
        DataSyncExceptionFactory::Instance().CreateDataSourceConnectionException(u"uri", 3, u"refused");
    EXPECT_EQ(e.GetCategory(), 8);
    EXPECT_EQ(e.GetText(), DataSyncClientMessages::Instance().FormatMessage(61, u"uri", u"refused"));
    EXPECT_EQ(e.GetErrorType(), static_cast<int>(RefreshErrorType::ConnectionFailure));
    // Stops the test unless there is exactly one line, because the next check indexes element 0.
    ASSERT_EQ(log.LinesAt(4).size(), 1u);
    EXPECT_EQ(log.LinesAt(4)[0].text, e.GetText());
}

TEST(DataSourceFailureExceptions, RefreshFailureCarriesTheReportForTheService) {
    // Taken before the factory call, so the report's time can't be earlier; the check further down
    // relies on this order.
    const auto before = CurrentLocalTime();
    const DataSourceRefreshException e =
        DataSyncExceptionFactory::Instance().CreateDataSourceRefreshException(
            u"Sales", u"sales-uri", RefreshType::Incremental, 19, u"Not enough permissions");
    EXPECT_EQ(e.GetCategory(), 14);
    EXPECT_EQ(e.GetText(),
              DataSyncClientMessages::Instance().FormatMessage(85, u"sales-uri", u"Not enough permissions"));
    // The 19 passed in is translated here, while the JSON of the report keeps the raw 19.
    EXPECT_EQ(e.GetErrorType(), static_cast<int>(RefreshErrorType::InsufficientPermissions));

    const std::shared_ptr<DataSourceRefreshError> report = e.GetRefreshError();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->GetErrorId(), 85);
    EXPECT_EQ(report->GetErrorArguments(), (std::vector<TString>{u"sales-uri", u"Not enough permissions"}));
    EXPECT_EQ(report->GetErrorFormat(), DataSyncClientMessages::Instance().GetMessage(85));
    EXPECT_EQ(report->GetErrorFormatUs(), report->GetErrorFormat());
    EXPECT_GE(report->GetErrorTime(), before);
    const JsonObject json = report->ToJson();
    EXPECT_EQ(json["datasourceRefreshError"]["refreshType"], "INCREMENTAL");
    EXPECT_EQ(json["datasourceRefreshError"]["errorType"], 19) << "the platform type, not translated";
    EXPECT_EQ(json["datasourceRefreshError"]["datasourceName"], "Sales");

    // A copy keeps the report (the exception is thrown by value).
    const DataSourceRefreshException copy = e;
    // Compares pointers, so the copy must share the same report object, not hold an equal one.
    EXPECT_EQ(copy.GetRefreshError(), report);
}
