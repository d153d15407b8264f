#include "datasync/client/RefreshErrorType.h"

#include "ClientTestSupport.h"
#include "datasync/client/RefreshType.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace DataSync;

TEST(RefreshType, NamesIgnoreCaseOnReading) {
    EXPECT_EQ(RefreshTypeFromText(u"full"), RefreshType::Full);
    EXPECT_EQ(RefreshTypeFromText(u"Incremental"), RefreshType::Incremental);
    EXPECT_EQ(RefreshTypeToText(RefreshType::Incremental), TString(u"INCREMENTAL"));
    ExpectDataSyncError([] { RefreshTypeFromText(u"NONE"); }, 0, 125, {u"NONE"});
    ExpectDataSyncError([] { RefreshTypeToText(static_cast<RefreshType>(2)); }, 0, 125, {u"Unknown"});
}

TEST(RefreshErrorType, EveryNameRoundTripsAndOthersRaise) {
    for (int code = 0; code <= 28; ++code) {
        const auto type = static_cast<RefreshErrorType>(code);
        EXPECT_EQ(RefreshErrorTypeFromText(RefreshErrorTypeToText(type)), type) << code;
    }
    EXPECT_EQ(RefreshErrorTypeToText(RefreshErrorType::ArithmeticAbort), TString(u"ARITMETIC_ABORT"));
    ExpectDataSyncError([] { RefreshErrorTypeFromText(u"oauth_failure"); }, 0, 124, {u"oauth_failure"});
    ExpectDataSyncError([] { RefreshErrorTypeToText(static_cast<RefreshErrorType>(29)); }, 0, 124,
                        {u"Unknown"});
    ExpectDataSyncError([] { RefreshErrorTypeToText(static_cast<RefreshErrorType>(-1)); }, 0, 124,
                        {u"Unknown"});
}

TEST(RefreshErrorType, TranslatesServiceCodesAndPlatformTypes) {
    const struct {
        int code;
        RefreshErrorType type;
    } serverCodes[] = {
        {1001, RefreshErrorType::Unknown          },
        {2001, RefreshErrorType::IncorrectPassword},
        {5031, RefreshErrorType::OauthFailure     },
        {5039, RefreshErrorType::UrlDenied        },
        {4242, RefreshErrorType::Unknown          },
        {0,    RefreshErrorType::Unknown          }
    };
    for (const auto& row : serverCodes)
        EXPECT_EQ(RefreshErrorTypeFromServerCode(row.code), row.type) << row.code;

    const RefreshErrorType platform[36] = {
        RefreshErrorType::IncorrectPassword,
        RefreshErrorType::ConnectionFailure,
        RefreshErrorType::NoDriver,
        RefreshErrorType::ConnectionFailure,
        RefreshErrorType::Unknown,
        RefreshErrorType::UnsupportedOperation,
        RefreshErrorType::ArithmeticAbort,
        RefreshErrorType::Unknown,
        RefreshErrorType::OemBindingFailure,
        RefreshErrorType::OperationCanceled,
        RefreshErrorType::ImpersonationFailure,
        RefreshErrorType::InsufficientResources,
        RefreshErrorType::TupleLimitExceeded,
        RefreshErrorType::UnknownColumn,
        RefreshErrorType::QueryCompilation,
        RefreshErrorType::RowSizeLimit,
        RefreshErrorType::OauthFailure,
        RefreshErrorType::DataSourceNotFound,
        RefreshErrorType::TableNotFound,
        RefreshErrorType::InsufficientPermissions,
        RefreshErrorType::SchemaChanged,
        RefreshErrorType::OauthFailure,
        RefreshErrorType::ExpiredPassword,
        RefreshErrorType::AccessTokenFailure,
        RefreshErrorType::InvalidAuthorizationSpecification,
        RefreshErrorType::OauthFailure,
        RefreshErrorType::InvalidReplicationDate,
        RefreshErrorType::UnsupportedPlatform,
        RefreshErrorType::OauthFailure,
        RefreshErrorType::MaxNamingTriesExhausted,
        RefreshErrorType::OauthFailure,
        RefreshErrorType::ConnectionFailure,
        RefreshErrorType::JsFunctionUndefined,
        RefreshErrorType::UrlDenied,
        RefreshErrorType::IncorrectPassword,
        RefreshErrorType::DatabaseNotFound,
    };
    for (int type = 0; type < 36; ++type)
        EXPECT_EQ(LookupRefreshErrorType(type), platform[type]) << type;
    EXPECT_EQ(LookupRefreshErrorType(36), RefreshErrorType::Unknown);
}

TEST(RefreshErrorType, FirstUseFromManyThreadsIsSafe) {
    std::vector<std::thread> threads;
    std::vector<int> results(16);
    for (int i = 0; i < 16; ++i)
        threads.emplace_back([&results, i] {
            results[static_cast<std::size_t>(i)] = static_cast<int>(LookupRefreshErrorType(19)) +
                                                   static_cast<int>(RefreshErrorTypeFromText(u"URL_DENIED"));
        });
    for (auto& t : threads)
        t.join();
    for (const int r : results)
        EXPECT_EQ(r, 10 + 28);
}
