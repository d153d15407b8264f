// The validation of connections that must impersonate the user: a failure to impersonate stands
// unless the AllowImpersonationFallback setting allows one logged retry under the connection's own
// account.

#include "connectors/formatters/ImpersonationValidators.h"

#include "FormatterFixture.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/DataConnectionAuthentication.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zynworkbook/WorkbookEditor.h"
#include "support/ScopedEnv.h"

namespace {

// Runs ValidateWithImpersonationFallback on a fake validation that records each call and throws
// unless the mode is as-is. One recorded call therefore means no retry, and a second shows what
// the retry was given. The fake is a free function, so the tests reach it through globals, which
// SetUp resets. The tests vary the setting, the type of failure and the registered validator,
// since a retry needs all three to agree.
struct Call {
    TString authMode;
    DataSource* dataSource;
};
std::vector<Call> g_calls;
// The type of the next failures; a test changes it before calling Validate.
DataSourceExceptionType g_failWith = DataSourceExceptionType::ImpersonationFailure;

// Fails every validation not run in the as-is mode.
RefCntPtr<DataSource> FakeValidation(WorkbookEditor&, ConnectionAttributes& attrs,
                                     RefCntPtr<DataSource> dataSource, ValidatingConnector::Authenticator&) {
    const TString mode = LookupString(attrs, TString(DataConnection::attrCrewbaseAuthMode));
    // Recorded before the throw, so failed attempts count too. The pointer is kept for comparing
    // identity and owns nothing.
    g_calls.push_back({mode, dataSource.get()});
    if (mode != TString(DataConnectionAuthentication::valueAuthModeAsIs))
        throw DataSourceException(u"cannot impersonate", g_failWith);
    return dataSource;
}

// Attributes without a mode, such as those Validate starts with, also count as having to
// impersonate. Only the as-is mode does not.
bool Impersonates(const ConnectionAttributes& attrs) {
    return LookupString(attrs, TString(DataConnection::attrCrewbaseAuthMode)) !=
           TString(DataConnectionAuthentication::valueAuthModeAsIs);
}

class ImpersonationValidatorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_failWith = DataSourceExceptionType::ImpersonationFailure;
        // The whole registry is copied, because one test clears it, and TearDown puts the copy
        // back.
        saved = DataConnectionAuthentication::sMustImpersonateValidators;
        DataConnectionAuthentication::sMustImpersonateValidators[u"sqlserver"] = &Impersonates;
    }
    void TearDown() override { DataConnectionAuthentication::sMustImpersonateValidators = saved; }

    RefCntPtr<DataSource> Validate() {
        attrs = {
            {u"class",  u"sqlserver"},
            {u"server", u"db"       }
        };
        auto dataSource = MakeRefCnt<DataSource>(u"ds", MakeConnection(attrs));
        // The local keeps the original alive until this method returns, so a different address in
        // a recorded call means a different object.
        original = dataSource.get();
        return ValidateWithImpersonationFallback(&FakeValidation, editor, attrs, dataSource, authenticator);
    }

    Registry<DataConnectionAuthentication::ImpersonationValidator> saved;
    ConnectionAttributes attrs;
    WorkbookDoc document{u"doc", nullptr};
    // Built from the document, so it must stay declared after it: members are initialised in the
    // order of declaration.
    WorkbookEditor editor{document};
    ValidatingConnector::Authenticator authenticator;
    DataSource* original = nullptr;
};

TEST_F(ImpersonationValidatorsTest, AFailureToImpersonateStandsWithoutTheSetting) {
    // Clears the setting for this test, so that a value in the surrounding environment cannot turn
    // the retry on.
    ScopedEnv off("ZYN_OPTION_AllowImpersonationFallback", std::nullopt);
    try {
        Validate();
        ADD_FAILURE() << "the failure was swallowed";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.Type(), DataSourceExceptionType::ImpersonationFailure);
    }
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(ImpersonationValidatorsTest, TheSettingAllowsOneLoggedRetryOnACloneInTheAsIsMode) {
    ScopedEnv on("ZYN_OPTION_AllowImpersonationFallback", "1");
    // Has to exist before the validation runs in order to catch its log line.
    LogCapture log;
    const RefCntPtr<DataSource> validated = Validate();
    // Stops here if there was no retry, because the next lines read the second call.
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1].authMode, TString(DataConnectionAuthentication::valueAuthModeAsIs));
    EXPECT_NE(g_calls[1].dataSource, original);
    // The mode must also end up on the connection of the returned data source, not just in the
    // attributes the fake was given.
    EXPECT_EQ(validated->GetRootConnection()->GetConnectionAttribute(u"server-auth-mode"),
              TString(DataConnectionAuthentication::valueAuthModeAsIs));
    // Counts only lines that have the severity, the class and the name of the setting together, so
    // unrelated log lines do no harm.
    int lines = 0;
    for (const auto& line : log.Lines())
        if (line.severity == 3 && line.text.contains(u"sqlserver") &&
            line.text.contains(u"AllowImpersonationFallback"))
            ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(ImpersonationValidatorsTest, OtherFailuresAndConnectionsThatNeedNotImpersonateAreNeverRetried) {
    ScopedEnv on("ZYN_OPTION_AllowImpersonationFallback", "1");
    // The setting is on and the validator registered, so the type of failure alone prevents the
    // retry.
    g_failWith = DataSourceExceptionType::IncorrectPassword;
    EXPECT_THROW(Validate(), DataSourceException);
    EXPECT_EQ(g_calls.size(), 1u);

    g_calls.clear();
    g_failWith = DataSourceExceptionType::ImpersonationFailure;
    // Now the failure is of the right type, but no validator says that the class must impersonate,
    // and again one call is all there is.
    DataConnectionAuthentication::sMustImpersonateValidators.clear();
    EXPECT_THROW(Validate(), DataSourceException);
    EXPECT_EQ(g_calls.size(), 1u);
}

} // namespace
