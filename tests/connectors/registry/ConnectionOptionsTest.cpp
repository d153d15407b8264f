/*
 * Checks the shared table sDataConnectionOptions that RegisterConnectionOptions fills. Each test
 * registers first and then looks at one side of the result: the entries with their getters and
 * setters, the warnings of a repeated registration, or the values read and written through
 * DataConnectionOption. The expected names and settability come from one local list, which the
 * first two tests walk.
 */
#include "connectors/registry/ConnectionOptions.h"

#include "RegistryFixture.h"
#include "connectors/common/ConnectionOptionFlags.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/Constants.h"

namespace {

// The ten options in the order they are registered, and whether each can be set.
struct OptionRow {
    std::u16string_view name;
    bool hasSetter;
};
// Order matters here: the second-registration test compares warning i with row i, while the first
// test looks the options up by name.
const OptionRow kOptions[] = {
    {HiveConstants::optionBoolDriverSupportsAdvancedConnectionTypes, false},
    {HiveConstants::optionDriverSupportsHiveServer2,                 false},
    {HiveConstants::optionDriverSupportsImpala,                      false},
    {HiveConstants::optionDriverSupportsNewImpala,                   false},
    {HortonWorksConstants::optionDriverSupportsHiveServer2,          false},
    {MapRConstants::optionDriverSupportsHiveServer2,                 false},
    {OracleConstants::optionBoolAllowPathLoad,                       true },
    {PostgreSQLConstants::optionBoolAnsi,                            true },
    {SparkConstants::optionDriverSupportsHTTPAuth,                   false},
    {VerticaConstants::optionBoolLogProjectionQueries,               true },
};

using ConnectionOptionsTest = RegistryTest;

TEST_F(ConnectionOptionsTest, RegistersTheTenOptionsEachWithAGetter) {
    LogCapture log;
    RegisterConnectionOptions();
    EXPECT_EQ(sDataConnectionOptions.size(), std::size(kOptions));
    for (const OptionRow& row : kOptions) {
        const DataConnectionOption* option = sDataConnectionOptions.Find(TString(row.name));
        ASSERT_NE(option, nullptr) << TString(row.name).toStdString();
        EXPECT_NE(option->GetGetter(), nullptr);
        EXPECT_EQ(option->GetSetter() != nullptr, row.hasSetter) << TString(row.name).toStdString();
    }
    // The capture started before the registration, so a name listed twice within a single pass
    // would show up here.
    EXPECT_FALSE(log.Contains(u"registered twice"));
}

TEST_F(ConnectionOptionsTest, SecondRegistrationWarnsOncePerOptionInTableOrder) {
    RegisterConnectionOptions();
    // Created after the first registration, so it holds the lines of the second one alone.
    LogCapture log;
    RegisterConnectionOptions();
    std::vector<TString> warnings;
    for (const LogCapture::Line& line : log.Lines())
        warnings.push_back(line.text);
    // Fatal on purpose: the loop below indexes kOptions with i and would run past its end if there
    // were more warnings than options.
    ASSERT_EQ(warnings.size(), std::size(kOptions));
    for (std::size_t i = 0; i < warnings.size(); ++i)
        EXPECT_EQ(warnings[i], u"Warning: Option is being registered twice: " + TString(kOptions[i].name));
    EXPECT_EQ(sDataConnectionOptions.size(), std::size(kOptions));
}

TEST_F(ConnectionOptionsTest, OwnSwitchesReadTheirDefaultsAndFollowTheirSetters) {
    RegisterConnectionOptions();
    const TString oracle(OracleConstants::optionBoolAllowPathLoad);
    const TString ansi(PostgreSQLConstants::optionBoolAnsi);
    EXPECT_TRUE(DataConnectionOption::Get(oracle));
    EXPECT_FALSE(DataConnectionOption::Get(ansi));

    EXPECT_TRUE(DataConnectionOption::Set(oracle, false));
    EXPECT_TRUE(DataConnectionOption::Set(ansi, true));
    EXPECT_FALSE(GetOracleAllowPathLoadOption());
    EXPECT_FALSE(DataConnectionOption::Get(oracle));
    EXPECT_TRUE(DataConnectionOption::Get(ansi));
    // Puts back the values the test read at its start, true and false, because the switches are
    // not held by the test object.
    SetOracleAllowPathLoadOption(true);
    SetPostgreSQLAnsiOption(false);

    // Options without a setter can be read but not set.
    EXPECT_FALSE(DataConnectionOption::Set(TString(HiveConstants::optionDriverSupportsImpala), true));
    EXPECT_FALSE(DataConnectionOption::Get(TString(HiveConstants::optionDriverSupportsImpala)));
    // An unknown name reads as false and does not throw, so false alone does not show that an
    // option exists.
    EXPECT_FALSE(DataConnectionOption::Get(u"no such option"));
}

} // namespace
