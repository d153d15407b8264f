/*
 * Pins the exact wording of the client and command message catalogues and the rules by which
 * placeholders are filled. Two maps hold the expected texts, and a shared helper compares a
 * catalogue with its map in both directions: listed identifiers must give the listed text, and
 * other identifiers in the scanned range must raise an error. The later tests use the real
 * catalogues to cover argument order, missing and surplus arguments, and the limit on their
 * number. Rules that no published text exercises are tested on a small catalogue filled by the
 * test itself.
 */
#include "datasync/common/DataSyncClientMessages.h"
#include "datasync/common/DataSyncCommandMessages.h"
#include "datasync/common/DataSyncException.h"
#include "platform/zyncore/testing/LogCapture.h"

#include <gtest/gtest.h>
#include <map>

using namespace DataSync;

namespace {

// Every text exactly as published, product name written out, trailing blanks kept.
// clang-format off
const std::map<int, TString> kClientTexts = {
    {0, u"The Veltara Online sync client is already running."},
    {1, u"A different client %s is already signed in to the Veltara Online sync client. To change the user, quit and restart the Veltara Online sync client."},
    {2, u"The client is not signed in to the Veltara Online sync client. To complete the request, start and sign in to the Veltara Online sync client."},
    {3, u"The client is not signed in to the Veltara Online sync client. To complete the request, start and sign in to the Veltara Online sync client."},
    {4, u"The client credentials are invalid. To complete the request, reset the client credentials, and sign in to the Veltara Online sync client."},
    {5, u"The client name conflicts. Please use different user credentials, and sign in to the Veltara Online sync client."},
    {6, u"The client name is not defined."},
    {7, u"The login information of the client does not exist."},
    {50, u"The data source is not defined."},
    {51, u"The data source %s does not exist."},
    {52, u"The data source file %s does not exist."},
    {53, u"The data source refresh manager could not check for refresh status due to the following error: %s"},
    {54, u"The data source refresh manager could not update the data source schedules due to the following error: %s"},
    {56, u"Veltara Online sync client must be elevated."},
    {57, u"The configuration of the Veltara Online sync client is not defined."},
    {58, u"Failed to setup the Essbase environment due to the following error: %s"},
    {59, u"Failed to append a value to the curl list."},
    {61, u"Failed to connect to data source: %s due to the following error: %s"},
    {62, u"Failed to create the configuration directory of the Veltara Online sync client."},
    {63, u"Failed to create the inter-process notifications event of the Veltara Online sync client due to the following error: %s"},
    {64, u"Failed to create the log directory of the Veltara Online sync client."},
    {65, u"Could not connect to Veltara Online due to the following error: %s Please try again. Check your internet connectivity and try again. If issue persists, contact Veltara Support. "},
    {66, u"Failed to create the Crewbase connection due to the following error: %s"},
    {67, u"Failed to check whether data source: %s is using windows authentication due to the following error: %s"},
    {68, u"Failed to delete the client credentials because: %s"},
    {72, u"Failed to execute the worker thread for refreshing data sources due to the following error: %s"},
    {73, u"Failed to execute the worker thread for monitoring the internet due to the following error: %s"},
    {74, u"Failed to get the JSON child node: %s because it does not exist."},
    {75, u"Failed to get the trusted ticket for url: %s due to the following error: %s"},
    {76, u"Failed to initialize CURL: curl_easy_init."},
    {77, u"Failed to initialize the Veltara Online sync client due to the following error: %s"},
    {78, u"Failed to initialize the Crewbase component due to the following error: %s"},
    {79, u"Failed to load data source: %s from the repository."},
    {80, u"Failed to perform web http(s) call to Veltara Online due to the following error: %s Please try again. Check your internet connectivity and try again. If issue persists, contact Veltara Support. "},
    {81, u"Failed to parse the JSON string: %s"},
    {82, u"The web http(s) call to Veltara Online has failed due to invalid protocol. Check the configuration of the Veltara Online sync client and try again. If issue persists, contact Veltara Support. Response Code: %s, Response Message: %s"},
    {83, u"The web http(s) call to Veltara Online has failed due to a response error. Check the configuration of the Veltara Online sync client and try again. If issue persists, contact Veltara Support. RequestId: %s, ResponseId: %s, ResponseCode: %s, ErrorId: %s, ErrorMessage: %s, StackTrace: %s"},
    {84, u"Failed to read the client credentials because: %s"},
    {85, u"Failed to refresh data source: %s due to the following error: %s"},
    {86, u"Failed to read the JSON field: %s because it does not exist."},
    {87, u"Failed to register the stop callback of the Veltara Online sync client due to the following error: %s"},
    {88, u"Failed to retrieve the definition file of data source: %s due to the following error: %s"},
    {89, u"Failed to retrieve the file path of data source: %s due to the following error: %s"},
    {90, u"Failed to retrieve the uri of data source: %s due to the following error: %s"},
    {91, u"Failed to retrieve data source by uri: %s"},
    {92, u"Failed to retrieve data source by name: %s and project: %s"},
    {93, u"Failed to retrieve the HTTP response code."},
    {94, u"Failed to retrieve project: %s"},
    {95, u"Failed to send inter-process notification to the Veltara Online sync client due to the following error: %s"},
    {96, u"Failed to set the CURL boolean option."},
    {97, u"Failed to set the CURL integer option."},
    {98, u"Failed to set the CURL pointer option."},
    {99, u"Failed to set the CURL string option."},
    {100, u"Failed to set the CURL_OFF_T option."},
    {101, u"Failed to set the inter-process notifications event due to the following error: %s"},
    {102, u"Failed to setup the Essbase environment."},
    {103, u"Failed to setup the Firebird environment."},
    {104, u"Failed to setup the Oracle environment."},
    {105, u"The time limit of: %s seconds for shutting down the worker thread for refreshing data sources has been reached."},
    {106, u"Failed to stop the Veltara Online application."},
    {107, u"Failed to stop the Crewbase component due to the following error: %s"},
    {108, u"Failed to wait on the inter-process notifications event of the Veltara Online sync client."},
    {109, u"Failed to write the client credentials because: %s"},
    {111, u"Failed to uninstall the Veltara Online sync client because: %s"},
    {112, u"Failed to unregister the client from Veltara Online due to the following error: %s"},
    {113, u"Failed to unregister the stop callback of the Veltara Online sync client due to the following error: %s"},
    {115, u"There was an error parsing the data source."},
    {116, u"Failed to open the inter-process notifications event of the Veltara Online sync client due to the following error: %s"},
    {118, u"Invalid char sets option."},
    {119, u"The check data sync notifications interval must be a positive value."},
    {120, u"The check refresh data sources interval is invalid. The allowed range is between: %s seconds to %s seconds."},
    {121, u"The client sign-in information is invalid because: %s"},
    {122, u"Invalid content type option."},
    {123, u"The data source credentials are invalid due to the following reason: %s"},
    {124, u"The data source refresh error type: %s is not supported."},
    {125, u"The data source refresh type: %s is not supported."},
    {126, u"The download refresh schedules interval is invalid. The allowed range is between: %s seconds to %s seconds."},
    {127, u"The network protocol is invalid. The valid protocol types are: HTTP, and SOCKS5."},
    {128, u"The restart interval of the Veltara Online sync client can not be less than : %s seconds."},
    {129, u"The service URL: %s is invalid."},
    {130, u"The shutdown timeout is invalid. The allowed range is between: %s seconds to %s seconds."},
    {131, u"The user credentials are invalid due to the following reason: %s"},
    {132, u"The authenticated user can not be null."},
    {133, u"The client login information can not be null."},
    {134, u"The data source can not be null."},
    {135, u"The name of the data source can not be null."},
    {136, u"The data source refresh settings can not be null."},
    {137, u"The settings of the data source can not be null."},
    {138, u"The settings of the data sources can not be null."},
    {139, u"The configuration can not be null."},
    {140, u"The data sync notification handler can not be null."},
    {141, u"The proxy server can not be null."},
    {142, u"The QCore application object can not be null."},
    {143, u"The service connection settings object can not be null."},
    {144, u"The user credentials can not be null."},
    {145, u"The user repository directory can not be null."},
    {146, u"The Crewbase Startable object can not be null."},
    {147, u"Cannot refresh data source: %s because another refresh task is in progress."},
    {149, u"The site is not defined."},
    {150, u"The site URI is not defined."},
    {151, u"The user name is not defined."},
    {152, u"The user password is not defined."},
};

// Texts are compared character by character, so a change of wording in the catalogue needs the
// same change here. Identifiers 151 and 152 are the only ones that also occur in the client map.
// Two identifiers may share one text, as 40 and 41 do, so a text does not identify its message.
const std::map<int, TString> kCommandTexts = {
    {8, u"The command type: %s is not supported."},
    {9, u"Runs the Veltara Online sync client as a service. Press 'Q' for stopping the service."},
    {10, u"Deletes the credentials of the data source."},
    {11, u"Disables the auto start of the Veltara Online sync client."},
    {12, u"Enables the auto start of the Veltara Online sync client."},
    {13, u"Gets the data source(s) web URL."},
    {14, u"Retrieves the the data sources of the Veltara Online sync client."},
    {15, u"Retrieves the sites for a specific user."},
    {16, u"Gets the help of the command."},
    {17, u"Installs the Veltara Online sync client."},
    {18, u"Sign-in the client to the Veltara Online sync client."},
    {19, u"Sign-out the client from the Veltara Online sync client."},
    {20, u"Post-Upgrade the Veltara Online sync client."},
    {21, u"Pre-Upgrade the Veltara Online sync client."},
    {22, u"Performs an incremental or full refresh for a data source."},
    {23, u"Removes the data source, including credentials that might be saved with it, from the signed-in sync client."},
    {24, u"Sets the credentials of the data source."},
    {25, u"Sets the file path of the data source connection."},
    {26, u"Sets the restart interval of the Veltara Online sync client."},
    {27, u"Sets the connection settings of the service."},
    {28, u"Shows the configuration of the Veltara Online sync client."},
    {29, u"Uninstalls the Veltara Online sync client."},
    {30, u"The Veltara Online sync client Command ran for: %s seconds."},
    {31, u"The credentials for data source %s in project %s were deleted successfully."},
    {32, u"The Veltara Online sync client will no longer start automatically."},
    {33, u"The Veltara Online sync client will now start automatically on startup."},
    {34, u"WEB URL: %s"},
    {35, u"The data sources were retrieved successfully."},
    {36, u"The sites were retrieved successfully."},
    {37, u"The Veltara Online sync client installation was successful."},
    {38, u"Client: %s is signed in to the Veltara Online sync client successfully."},
    {39, u"The client was signed out of the Veltara Online sync client successfully."},
    {40, u"The Veltara Online sync client upgrade was successful."},
    {41, u"The Veltara Online sync client upgrade was successful."},
    {42, u"The data source %s in project %s was refreshed successfully. %s rows were updated."},
    {43, u"The data source %s in project %s was removed successfully."},
    {44, u"The credentials for data source %s, in project %s were set successfully."},
    {45, u"The connection file path of data source %s, in project %s was set successfully."},
    {46, u"The restart interval of the Veltara Online sync client was set successfully."},
    {47, u"The connection settings for service: %s were set successfully."},
    {48, u"The Veltara Online sync client was uninstalled successfully."},
    {55, u"The name of the data source is not defined."},
    {60, u"The Veltara Online sync client command failed to calculate the current directory of the ZynOnlineSyncClientCmd.exe"},
    {69, u"The Veltara Online sync client command failed to execute command due to the following error: %s"},
    {70, u"The Veltara Online sync client command failed to execute command due to std exception: %s"},
    {71, u"The Veltara Online sync client command failed due to unexpected exception."},
    {114, u"The Veltara Online sync client command failed to parse the specified command."},
    {117, u"The file: %s does not exist."},
    {148, u"The service url is not defined."},
    {151, u"The user name is not defined."},
    {152, u"The user password is not defined."},
    {153, u"The parameter: %s is not defined."},
    {154, u"The parameter: %s is not supported by command: %s"},
    {155, u"The project name is not defined."},
    {156, u"Veltara Online sync client command has started running... Press 'Q' for stopping it."},
    {157, u"The timeout: %s is not positive."},
};
// clang-format on

TString UnknownIdText(int id) {
    // The number is written in decimal with its sign, so -5 gives "ERROR: -5" followed directly by
    // the bracketed part with no space between. The brackets belong to the text and are not a
    // placeholder.
    return u"ERROR: " + TString::number(id) + u"<unable to retrieve message format>";
}

// Every identifier up to 300 is either the catalogue's own text or the unlogged "ERROR: " failure.
void ExpectExactly(const IDataSyncMessages& catalogue, const std::map<int, TString>& expected) {
    // Created before the loop so that one capture covers each lookup, both those that succeed and
    // those that fail.
    LogCapture log;
    // The range includes both ends and so covers 306 identifiers. It starts below zero to check
    // that negative values are rejected, and its end lies above 157, the highest key in either
    // map, so that each expected entry is visited. A catalogue entry above 300 would need a larger
    // limit.
    for (int id = -5; id <= 300; ++id) {
        // A find is used because operator[] would insert missing keys, and cannot be called on a
        // const map anyway.
        const auto it = expected.find(id);
        if (it != expected.end()) {
            // GetMessage returns the stored text with its %s placeholders still in place, which is
            // why the maps contain them. The identifier is added to the output because all entries
            // share this one assertion.
            EXPECT_EQ(catalogue.GetMessage(id).toStdString(), it->second.toStdString()) << "id " << id;
            // Skips the part below, which is meant only for identifiers that the catalogue must
            // not have.
            continue;
        }
        try {
            // The result is dropped on purpose; the call is made only for the exception it must
            // raise. For the client map this part runs for 204 identifiers, 306 less the 102
            // listed.
            catalogue.GetMessage(id);
            ADD_FAILURE() << "id " << id << " should be missing";
        } catch (const DataSyncException& e) {
            // A failed lookup has category 0 whichever catalogue raised it.
            EXPECT_EQ(e.GetCategory(), 0);
            EXPECT_EQ(e.GetText(), UnknownIdText(id));
        }
    }
    // Looking up a missing identifier must not write to the log, although it raises an exception.
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace

// Compares the client catalogue with its map. The catalogue is passed through its interface, which
// lets the same helper serve both catalogues.
TEST(DataSyncClientMessages, HoldsExactlyItsTexts) {
    // A map keeps one entry per key, so an identifier typed twice in the list would silently lose
    // one of its texts. The size then drops below 102 and the test stops before comparing against
    // an incomplete list.
    ASSERT_EQ(kClientTexts.size(), 102u);
    ExpectExactly(DataSyncClientMessages::Instance(), kClientTexts);
}

TEST(DataSyncCommandMessages, HoldsExactlyItsTexts) {
    // Guards the command list against repeated keys in the same way. Adding or removing a command
    // text means changing this number along with the map.
    ASSERT_EQ(kCommandTexts.size(), 56u);
    ExpectExactly(DataSyncCommandMessages::Instance(), kCommandTexts);
}

// The two catalogues are separate, and an identifier may be in one, the other or both. Where it is
// in both, the texts have to agree, so that the user reads the same sentence from either program.
TEST(DataSyncMessages, SharedIdentifiersHoldTheSameTextInBothCatalogues) {
    const auto& client = DataSyncClientMessages::Instance();
    const auto& command = DataSyncCommandMessages::Instance();
    // These are the messages for a missing user name and a missing password. An identifier newly
    // added to both catalogues belongs in this list.
    for (const int id : {151, 152})
        EXPECT_EQ(client.GetMessage(id), command.GetMessage(id));
    // 114 and 148 lie between identifiers that the client catalogue has, yet belong to the command
    // catalogue alone. A lookup does not fall back to the other catalogue.
    EXPECT_THROW(client.GetMessage(114), DataSyncException);
    EXPECT_THROW(client.GetMessage(148), DataSyncException);
    // The same separation in the other direction: 51 is a client text.
    EXPECT_THROW(command.GetMessage(51), DataSyncException);
}

// Formatting an unknown identifier fails in the same way as fetching it: the error text names the
// identifier, and the supplied argument "x" does not appear in it.
TEST(DataSyncMessages, UnknownIdentifierNamesItInDecimal) {
    try {
        DataSyncClientMessages::Instance().FormatMessage(999, u"x");
        // FAIL records a fatal failure and returns from the test. It does not throw in
        // GoogleTest's default mode, so the handler below does not mistake it for the expected
        // exception.
        FAIL();
    } catch (const DataSyncException& e) {
        EXPECT_EQ(e.GetText(), u"ERROR: 999<unable to retrieve message format>");
        EXPECT_EQ(e.GetCategory(), 0);
    }
}

// The first argument goes to the first %s, the second to the next, and so on. The arguments in
// each call differ, so that an exchange of two would change the text.
TEST(DataSyncMessages, FillsPlaceholdersInOrder) {
    const auto& client = DataSyncClientMessages::Instance();
    EXPECT_EQ(client.FormatMessage(51, u"x"), u"The data source x does not exist.");
    // Exchanging the two bounds would still give a well-formed sentence, so the complete text is
    // compared: 300 has to come before 10800.
    EXPECT_EQ(
        client.FormatMessage(126, u"300", u"10800"),
        u"The download refresh schedules interval is invalid. The allowed range is between: 300 seconds "
        u"to 10800 seconds.");
    // Message 83 has six placeholders, the most of any text in the two catalogues, and is filled
    // here through the vector form.
    const TString text =
        client.FormatMessage(83, std::vector<TString>{u"r", u"s", u"409", u"e", u"m", u"trace"});
    // Only the end of the long text is compared, since it contains all six arguments. The fixed
    // sentences before it are covered by the map of client texts.
    EXPECT_TRUE(text.endsWith(u"RequestId: r, ResponseId: s, ResponseCode: 409, ErrorId: e, ErrorMessage: m, "
                              u"StackTrace: trace"));
    // The message stays on a single line when the arguments contain no line break; Find returns -1
    // when the character is absent.
    EXPECT_EQ(text.Find(u'\n'), -1);
    // Three placeholders filled through separate arguments. The last is the row count, passed as
    // text like the others.
    EXPECT_EQ(DataSyncCommandMessages::Instance().FormatMessage(42, u"a", u"b", u"7"),
              u"The data source a in project b was refreshed successfully. 7 rows were updated.");
}

// FormatMessage can be called with separate arguments or with a vector, and both ways have to give
// the same text. Longer argument lists are checked against a shorter call whose result is already
// known from the test above.
TEST(DataSyncMessages, EveryFixedArityFormMatchesTheVectorForm) {
    const auto& command = DataSyncCommandMessages::Instance();
    // Message 154 has two placeholders, so nothing is left over or missing and the two results
    // differ only if the forms themselves behave differently.
    EXPECT_EQ(command.FormatMessage(154, u"a", u"b"),
              command.FormatMessage(154, std::vector<TString>{u"a", u"b"}));
    // Message 42 uses three arguments. The fourth, and in the next check the fifth, have no
    // placeholder and are dropped, so the result equals that of the three-argument call.
    EXPECT_EQ(command.FormatMessage(42, u"a", u"b", u"c", u"d"), command.FormatMessage(42, u"a", u"b", u"c"));
    EXPECT_EQ(command.FormatMessage(42, u"a", u"b", u"c", u"d", u"e"),
              command.FormatMessage(42, u"a", u"b", u"c"));
    // Message 10 has no placeholder at all, so one argument and none give the same text.
    EXPECT_EQ(command.FormatMessage(10, u"a"), command.FormatMessage(10));
}

// Inserted text is not scanned again for placeholders. This matters because the arguments are
// often error texts from elsewhere, which may contain percent signs.
TEST(DataSyncMessages, ArgumentsAreInsertedAsTextNeverAsFormats) {
    const auto& client = DataSyncClientMessages::Instance();
    // The first argument, "%s%s%d", stays as it is, and "100%" goes to the second placeholder of
    // the message and not to a %s inside the first argument. The lone percent sign at the end is
    // also kept.
    EXPECT_EQ(client.FormatMessage(61, u"%s%s%d", u"100%"),
              u"Failed to connect to data source: %s%s%d due to the following error: 100%");
}

// Surplus arguments are not an error; they are left out and not appended to the text.
TEST(DataSyncMessages, ExtraArgumentsDoNotAppear) {
    const auto& client = DataSyncClientMessages::Instance();
    EXPECT_EQ(client.FormatMessage(7, u"ignored"), u"The login information of the client does not exist.");
    // Only "x" has a placeholder to fill, so "y" and "z" are dropped without a trace.
    EXPECT_EQ(client.FormatMessage(51, u"x", u"y", u"z"), u"The data source x does not exist.");
}

// Too few arguments are not an error either. Each placeholder without an argument becomes an empty
// string, so no %s reaches the reader.
TEST(DataSyncMessages, MissingArgumentsGiveEmptyText) {
    // Message 61 has two placeholders. The first takes "db" and the second becomes empty, which
    // leaves the blank after the colon at the end of the text.
    EXPECT_EQ(DataSyncClientMessages::Instance().FormatMessage(61, u"db"),
              u"Failed to connect to data source: db due to the following error: ");
    // With no argument at all, the blanks on both sides of the placeholder remain, hence the two
    // in a row in the expected text.
    EXPECT_EQ(DataSyncClientMessages::Instance().FormatMessage(51), u"The data source  does not exist.");
}

// Eight arguments are the most a message can be given. The limit counts the arguments passed, not
// the placeholders in the text: message 51 needs only one argument, yet nine still give an empty
// result.
TEST(DataSyncMessages, MoreThanEightArgumentsGiveEmptyTextWithoutError) {
    const auto& client = DataSyncClientMessages::Instance();
    // Round brackets are needed here: they select the constructor that takes a count and a value,
    // giving eight copies of "a".
    const std::vector<TString> eight(8, u"a");
    const std::vector<TString> nine(9, u"a");
    // Eight is still within the limit: the first item is used and the other seven are dropped as
    // surplus.
    EXPECT_EQ(client.FormatMessage(51, eight), u"The data source a does not exist.");
    // One argument more and the whole text is lost, including its fixed words. No exception tells
    // the caller, so code that passes long lists has to check the length itself.
    EXPECT_EQ(client.FormatMessage(51, nine), u"");
    // An unknown identifier raises its exception even with nine arguments, so the empty result
    // applies only to messages that exist.
    EXPECT_THROW(client.FormatMessage(999, nine), DataSyncException);
}

namespace {
// A catalogue that starts without messages of its own. Tests can add to it freely, whereas adding
// to the shared client or command instance would change what the other tests in the same process
// see.
class ScratchCatalogue final : public DataSyncMessages {};
} // namespace

// A doubled percent sign in a stored message stands for one literal percent sign. No text in the
// two real catalogues contains such a pair, so the rule is tested on messages added here.
TEST(DataSyncMessages, PercentPairGivesOnePercentSign) {
    ScratchCatalogue catalogue;
    // This message has no %s and is formatted without arguments, which shows that the pair is
    // reduced even when there is nothing to insert.
    catalogue.AddMessage(1, u"100%% done");
    // The pair stands between two placeholders and must not use up an argument: "a" goes to the
    // first %s and "b" to the last.
    catalogue.AddMessage(2, u"%s is 50%% of %s");
    EXPECT_EQ(catalogue.FormatMessage(1), u"100% done");
    EXPECT_EQ(catalogue.FormatMessage(2, u"a", u"b"), u"a is 50% of b");
}

// Adding a message under an identifier already in use replaces the old text without an error, so
// the last call wins.
TEST(DataSyncMessages, AddMessageReplacesAnExistingText) {
    ScratchCatalogue catalogue;
    catalogue.AddMessage(1, u"first");
    catalogue.AddMessage(1, u"second");
    // GetMessage is enough here, since the question is which text is stored and not how it is
    // formatted.
    EXPECT_EQ(catalogue.GetMessage(1), u"second");
}
