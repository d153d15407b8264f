/*
 * Checks how SQLSTATE codes and driver messages become typed exceptions. Connecting and running
 * statements have separate mappings, because the same code can call for a different type in each.
 * MakeException then combines an action, the diagnostic records and a type chosen by the caller
 * into one exception.
 */
#include "platform/zynmixins/ODBCDiagnostics.h"

#include "platform/zyndata/DataSourceException.h"

#include <gtest/gtest.h>

namespace {

using T = DataSourceExceptionType;

TEST(ODBCDiagnostics, ConnectFailuresAreTypedBySqlState) {
    EXPECT_EQ(ODBCDiagnostics::ConnectErrorType(u"IM002"), T::DriverCannotConnect);
    EXPECT_EQ(ODBCDiagnostics::ConnectErrorType(u"IM003"), T::DriverCannotConnect);
    EXPECT_EQ(ODBCDiagnostics::ConnectErrorType(u"28000"), T::IncorrectPassword);
    // PostgreSQL's own code for a bad password, which must give the same type as the standard
    // 28000.
    EXPECT_EQ(ODBCDiagnostics::ConnectErrorType(u"28P01"), T::IncorrectPassword);
    EXPECT_EQ(ODBCDiagnostics::ConnectErrorType(u"08001"), T::UnableToConnect);
    EXPECT_EQ(ODBCDiagnostics::ConnectErrorType(u"HY000"), T::UnableToConnect);
    // An empty state, like one with no specific rule, falls back to the general connect failure.
    EXPECT_EQ(ODBCDiagnostics::ConnectErrorType(u""), T::UnableToConnect);
}

struct StateCase {
    const char16_t* state;
    T type;
};

void PrintTo(const StateCase& c, std::ostream* os) {
    *os << TString(c.state).toStdString();
}

class StatementStateTest : public testing::TestWithParam<StateCase> {};

TEST_P(StatementStateTest, MapsToTheExceptionType) {
    EXPECT_EQ(ODBCDiagnostics::StatementErrorType(GetParam().state), GetParam().type)
        << TString(GetParam().state).toStdString();
}

// Several types are reached both from an ODBC state and from PostgreSQL's own, as with 42S02 and
// 42P01 for a missing table. The first two characters do not settle the type: 42000 is an invalid
// query, but 42501 is a lack of permissions.
INSTANTIATE_TEST_SUITE_P(
    States, StatementStateTest,
    testing::Values(StateCase{u"08S01", T::ConnectionLost}, StateCase{u"57P01", T::ConnectionLost},
                    StateCase{u"42S02", T::TableNotFound}, StateCase{u"42P01", T::TableNotFound},
                    StateCase{u"42S22", T::UnknownColumn}, StateCase{u"42703", T::UnknownColumn},
                    StateCase{u"42601", T::InvalidQuery}, StateCase{u"42000", T::InvalidQuery},
                    StateCase{u"42501", T::InsufficientPermissions}, StateCase{u"22012", T::ArithmeticAbort},
                    StateCase{u"22001", T::TruncationOrBinding}, StateCase{u"01004", T::TruncationOrBinding},
                    StateCase{u"HY008", T::Cancelled}, StateCase{u"57014", T::Cancelled},
                    StateCase{u"3D000", T::DatabaseNotFound}, StateCase{u"HY000", T::General},
                    StateCase{u"", T::General}));

TEST(ODBCDiagnostics, ExceptionStacksTheActionAndEveryRecord) {
    const std::vector<ODBCDiagnostics::Record> records = {
        {u"08001", 101, u"first" },
        {u"28P01", 7,   u"second"}
    };
    // The type is taken from the argument and not from the first record, whose 08001 would give
    // UnableToConnect.
    const DataSourceException e =
        ODBCDiagnostics::MakeException(u"Connecting", records, T::IncorrectPassword);
    // One message for the action plus one for each of the two records, in the order given.
    ASSERT_EQ(e.GetMessages().size(), 3u);
    EXPECT_EQ(e.GetMessages()[0], TString(u"Connecting"));
    EXPECT_TRUE(e.GetMessages()[1].contains(u"first"));
    EXPECT_TRUE(e.GetMessages()[1].contains(u"08001"));
    EXPECT_TRUE(e.GetMessages()[2].contains(u"28P01"));
    EXPECT_EQ(e.GetType(), T::IncorrectPassword);
}

} // namespace
