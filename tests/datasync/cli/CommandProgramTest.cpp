// Runs the real program in a private HOME/XDG tree and checks what a user sees: the texts on standard
// output, byte for byte, and the exit code.

#include "ProgramEnvironment.h"
#include "ProgramProcess.h"
#include "support/TempDir.h"
#include "support/http/RemoteAgentStandIn.h"
#include "support/http/StandInHttpServer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace DataSyncTests {
namespace {

namespace fs = std::filesystem;

// These strings are built in the order they stand here, so kProduct has to stay above the texts
// that use it.
const std::string kProduct = "Veltara Online sync client";
const std::string kParseFailed = "The " + kProduct + " command failed to parse the specified command.";
const std::string kExecutionFailed =
    "The " + kProduct + " command failed to execute command due to the following error: ";
const std::string kStdFailed =
    "The " + kProduct + " command failed to execute command due to std exception: ";

// A command line refused before execution exits with 1 and prints the usage after its message. A
// failure during execution exits with 255 and prints its message alone.
constexpr int kExitRefused = 1;
constexpr int kExitFailed = 255; // -1 as a parent sees it

// Binary mode leaves line ends as they are, which the byte-for-byte comparisons need. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A missing golden file is reported by its path, but the test goes on with an empty text, so the
// caller's comparison usually fails as well.
std::string Golden(const std::string& name) {
    const fs::path path = fs::path(ZYN_CLI_TEST_DATA) / name;
    EXPECT_TRUE(fs::exists(path)) << path;
    return ReadFile(path);
}

// Has no line end, because a command that fails in execution prints exactly this and nothing more.
const std::string kNotSignedIn = kExecutionFailed + "The client is not signed in to the " + kProduct +
                                 ". To complete the request, start and sign in to the " + kProduct + ".";

// GoogleTest makes a new fixture object for each test, so each starts with its own tree in m_root.
// Runs within one test share that tree, which is how a later run sees the configuration and the
// log of an earlier one.
class CommandProgram : public ::testing::Test {
protected:
    std::map<std::string, std::string> Environment() const { return ProgramEnvironment(m_root.Path()); }

    // The default input is the empty string. DashReadsThePasswordFromStandardInput uses it for the
    // case where not even a line end arrives.
    ProgramResult Run(const std::vector<std::string>& arguments, const std::string& input = {}) const {
        return RunProgram(ZYN_PROGRAM_PATH, arguments, Environment(), input);
    }

    // Has to be the place the program itself works out from Environment(), since one test writes a
    // corrupt file here and expects the program to find it.
    fs::path ConfigurationFile() const {
        return m_root.Path() /
               "home/Documents/Veltara Repository/ZynOnlineSyncClient/ZynOnlineSyncClientConfiguration.txt";
    }
    // Messages that never reach standard output, such as the values a command was called with, can
    // be checked here.
    fs::path LogFile() const {
        return m_root.Path() / "state/Veltara/Logs/ZynOnlineSyncClient/DataSyncCommand.log";
    }

    TempDir m_root{"zyncli"};
};

// The same usage text follows the message of a refused command line; asked for by help, it stands
// alone and the exit code is 0.
TEST_F(CommandProgram, HelpWithoutCommandPrintsTheGeneralUsage) {
    const ProgramResult result = Run({"help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, Golden("usage.txt"));
}

TEST_F(CommandProgram, HelpOfEveryCommandMatchesItsGoldenText) {
    // The spelling also picks the golden file: getSites is compared with help-getSites.txt. A new
    // command needs an entry here and a file of that name.
    const char* const commands[] = {"help",
                                    "showConfiguration",
                                    "setServiceConnection",
                                    "setDataSyncRestartInterval",
                                    "asService",
                                    "getSites",
                                    "login",
                                    "logout",
                                    "getDataSources",
                                    "getDataSourceWebUrl",
                                    "setDataSourceCredentials",
                                    "deleteDataSourceCredentials",
                                    "setDataSourceConnectionFilePath",
                                    "refreshDataSource",
                                    "removeDataSource",
                                    "install",
                                    "uninstall",
                                    "preUpgrade",
                                    "postUpgrade",
                                    "enableAutoStart",
                                    "disableAutoStart"};
    for (const std::string command : commands) {
        SCOPED_TRACE(command);
        const ProgramResult result = Run({"help", command});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.output, Golden("help-" + command + ".txt"));
    }
}

TEST_F(CommandProgram, CommandAndParameterNamesIgnoreCase) {
    // The whole command line in capitals and the lower-case name of the command have to lead to
    // the same help text.
    EXPECT_EQ(Run({"HELP", "REFRESHDATASOURCE"}).output, Golden("help-refreshDataSource.txt"));
    EXPECT_EQ(Run({"help", "refreshdatasource"}).output, Golden("help-refreshDataSource.txt"));

    // The messages keep the command's own spelling, whatever the user typed.
    EXPECT_EQ(Run({"LOGOUT", "--bogus=1"}).output,
              "The parameter: --bogus is not supported by command: logout\n" + Golden("usage.txt"));
    // The first parameter splits into --DATASOURCE and Sales=2015, and --FULL stands without a
    // value. All of them are accepted, so the command gets as far as execution and fails there.
    const ProgramResult refresh =
        Run({"REFRESHDATASOURCE", "--DATASOURCE=Sales=2015", "--Project=P1", "--FULL"});
    EXPECT_EQ(refresh.exitCode, kExitFailed);
    // The output says only that nobody is signed in. The parsed values show up in the log, which
    // is why the check below reads that file.
    EXPECT_EQ(refresh.output, kNotSignedIn);
    // The value is split at the first "=" only.
    EXPECT_NE(
        ReadFile(LogFile()).find("Executing the refresh command of data source: Sales=2015 in project: P1"),
        std::string::npos);
}

// The tables fill this struct with braces, so the order of the fields is part of every row.
struct FailureCase {
    std::vector<std::string> arguments;
    std::string firstLine; // printed before the general usage (exit 1), or the whole output (exit -1)
    int exitCode;
};

// Each row is refused before its command does any work: first for the command name, then for a
// parameter name, then for a missing or unusable value.
TEST_F(CommandProgram, RefusedCommandLinesPrintTheMessageAndTheUsage) {
    // An empty value differs from an absent one: removeDataSource with --project= is refused,
    // while refreshDataSource without --project gets as far as the sign-in check in the next test.
    // Each argument is passed as its own string, so "not a url" with its blanks is one value and
    // comes back whole in the message.
    const FailureCase cases[] = {
        {{},                                                         kParseFailed,                                                 kExitRefused},
        {{"noSuchCommand", "--x=1"},                                 kParseFailed,                                                 kExitRefused},
        {{"logout", "--bogus=1"},                                    "The parameter: --bogus is not supported by command: logout", kExitRefused},
        {{"refreshDataSource", "--dataSource=x", "full"},
         "The parameter: full is not supported by command: refreshDataSource",                                                     kExitRefused},
        {{"help", "--dataSource=x"},                                 "The command type: --dataSource is not supported.",           kExitRefused},
        {{"help", "noSuchCommand"},                                  "The command type: noSuchCommand is not supported.",          kExitRefused},
        {{"refreshDataSource"},                                      "The name of the data source is not defined.",                kExitRefused},
        {{"removeDataSource", "--dataSource=x", "--project="},
         "The project name is not defined.",                                                                                       kExitRefused},
        {{"setDataSourceCredentials", "--dataSource=x", "--user=u"},
         "The user password is not defined.",                                                                                      kExitRefused},
        {{"getSites", "--user="},                                    "The user name is not defined.",                              kExitRefused},
        {{"getSites", "--user=u", "--password="},                    "The user password is not defined.",                          kExitRefused},
        {{"login", "--client=", "--user="},                          "The client name is not defined.",                            kExitRefused},
        {{"login", "--client=c", "--user=u"},                        "The user password is not defined.",                          kExitRefused},
        {{"asService", "--timeout=-1"},                              "The timeout: -1 is not positive.",                           kExitRefused},
        {{"setServiceConnection", "--proxyProtocol=FTP"},
         "The network protocol is invalid. The valid protocol types are: HTTP, and SOCKS5.",                                       kExitRefused},
        {{"setServiceConnection", "--service=not a url"},
         "The service URL: not a url is invalid.",                                                                                 kExitRefused},
    };
    const std::string usage = Golden("usage.txt");
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.firstLine);
        const ProgramResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        // Comparing the whole output also shows that only one message is printed: login with both
        // --client= and --user= empty names the client and says nothing of the user.
        EXPECT_EQ(result.output, c.firstLine + "\n" + usage);
    }
}

// These command lines are complete, so they pass validation and fail only when executed, which
// gives exit code 255 and no usage.
TEST_F(CommandProgram, ExecutionFailuresPrintOneLineWithoutLineEnd) {
    // No test step has signed in, so the commands that need the service stop at that check. An
    // absent restart interval fails with the same text as 3599, one second below the limit.
    const FailureCase cases[] = {
        {{"logout", "--force"},                                    kNotSignedIn,              kExitFailed},
        {{"getDataSources"},                                       kNotSignedIn,              kExitFailed},
        {{"refreshDataSource", "--dataSource=x", "--full"},        kNotSignedIn,              kExitFailed},
        {{"getDataSourceWebUrl"},                                  kNotSignedIn,              kExitFailed},
        {{"setDataSourceConnectionFilePath", "--dataSource=x"},    kNotSignedIn,              kExitFailed},
        {{"setDataSyncRestartInterval"},
         kExecutionFailed + "The restart interval of the " + kProduct +
             " can not be less than : 3600 seconds.",                                         kExitFailed},
        {{"setDataSyncRestartInterval", "--restartInterval=3599"},
         kExecutionFailed + "The restart interval of the " + kProduct +
             " can not be less than : 3600 seconds.",                                         kExitFailed},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.firstLine);
        const ProgramResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.output, c.firstLine);
    }
}

TEST_F(CommandProgram, StartUpFailureOfTheFileSystemEndsWithTheStandardExceptionText) {
    // A file where the log folder's parent should be: the folder cannot be made.
    m_root.WriteFile("state/Veltara/Logs", "not a folder");
    // With an intact tree help succeeds, so the failure here comes from the log folder alone and
    // shows that it is prepared even for a command that only prints a text.
    const ProgramResult result = Run({"help"});
    EXPECT_EQ(result.exitCode, kExitFailed);
    // rfind with position 0 looks at the start of the string only, so this means "begins with".
    // The rest of the line is the text of the standard exception and is left open.
    EXPECT_EQ(result.output.rfind(kStdFailed, 0), 0u) << result.output;
    EXPECT_EQ(result.output.find('\n'), std::string::npos);
}

TEST_F(CommandProgram, ShowConfigurationCreatesTheDefaultFileAndPrintsIt) {
    // Makes sure that the file found after the run was made by the run.
    ASSERT_FALSE(fs::exists(ConfigurationFile()));
    const ProgramResult result = Run({"showConfiguration"});
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_TRUE(fs::exists(ConfigurationFile()));
    // Nothing secret in the default file: the console shows exactly the file, without a line end.
    EXPECT_EQ(result.output, ReadFile(ConfigurationFile()));
    // The default of one day is written as 24 hours, not as a count of days.
    EXPECT_NE(result.output.find("\"dataSyncRestartInterval\": \"24:00:00\""), std::string::npos);
    EXPECT_NE(result.output.back(), '\n');
}

TEST_F(CommandProgram, SetServiceConnectionChangesOnlyTheGivenSettings) {
    // Sets every value once, so that the second run further down has something it could wrongly
    // reset.
    ProgramResult result =
        Run({"setServiceConnection", "--service=https://sync.example.test", "--proxyHost=proxy.test",
             "--proxyPort=8080", "--proxyProtocol=socks5", "--proxyUser=pu", "--proxyPassword=S3cr3t!",
             "--requestTimeout=100", "--connectionTimeout=-5", "--ignoreCertificatesErrors=false"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output,
              "The connection settings for service: https://sync.example.test were set successfully.\n");
    const std::string file = ReadFile(ConfigurationFile());
    EXPECT_NE(file.find("\"serverName\": \"proxy.test\""), std::string::npos);
    EXPECT_NE(file.find("\"serverPort\": 8080"), std::string::npos);
    // The protocol was typed as socks5: it is matched without regard to case and saved in
    // capitals.
    EXPECT_NE(file.find("\"protocol\": \"SOCKS5\""), std::string::npos);
    // Seconds on the command line become hours, minutes and seconds in the file: 100 is one minute
    // and 40 seconds, so 00:01:40.
    EXPECT_NE(file.find("\"requestTimeout\": \"00:01:40\""), std::string::npos);
    // A negative number is taken here and keeps its sign, -5 giving -00:00:05, whereas asService
    // refuses --timeout=-1.
    EXPECT_NE(file.find("\"connectionTimeout\": \"-00:00:05\""), std::string::npos);
    // "false" is not looked at: the switch is set.
    EXPECT_NE(file.find("\"ignoreCertificatesErrors\": true"), std::string::npos);
    // The password must not stand in the file as it was typed. That it was saved at all is shown
    // further down, where showConfiguration prints a masked userPassword.
    EXPECT_EQ(file.find("S3cr3t!"), std::string::npos);

    // Only the port given: the service URL and everything else stay.
    result = Run({"setServiceConnection", "--PROXYPORT=abc"});
    EXPECT_EQ(result.exitCode, 0);
    // The URL was not on this command line, so the message can only have it from the saved
    // configuration.
    EXPECT_EQ(result.output,
              "The connection settings for service: https://sync.example.test were set successfully.\n");
    const std::string changed = ReadFile(ConfigurationFile());
    EXPECT_EQ(changed.find("\"serverPort\""), std::string::npos); // "abc" reads as 0, which is not written
    EXPECT_NE(changed.find("\"serverName\": \"proxy.test\""), std::string::npos);

    const ProgramResult shown = Run({"showConfiguration"});
    EXPECT_EQ(shown.exitCode, 0);
    // The mask has eight asterisks while the password has seven characters, so it does not give
    // away the length.
    EXPECT_NE(shown.output.find("\"userPassword\": \"********\""), std::string::npos);
    EXPECT_EQ(shown.output.find("S3cr3t!"), std::string::npos);
    EXPECT_EQ(ReadFile(ConfigurationFile()), changed); // showing changes nothing
}

TEST_F(CommandProgram, RefusedSettingsLeaveTheFileAsItWas) {
    // The first run creates the file, so that there is a state to compare with.
    ASSERT_EQ(Run({"showConfiguration"}).exitCode, 0);
    const std::string before = ReadFile(ConfigurationFile());
    // The proxy host is valid by itself, but it must not be saved when another parameter of the
    // same command line is refused.
    EXPECT_EQ(Run({"setServiceConnection", "--proxyHost=p.test", "--proxyProtocol=FTP"}).exitCode,
              kExitRefused);
    EXPECT_EQ(Run({"setServiceConnection", "--remoteAgentService=ftp://x"}).exitCode, kExitRefused);
    // The interval is checked during execution and not with the parameters, hence exit code 255
    // here and 1 for the two commands above.
    EXPECT_EQ(Run({"setDataSyncRestartInterval", "--restartInterval=-5"}).exitCode, kExitFailed);
    EXPECT_EQ(ReadFile(ConfigurationFile()), before);
}

// 3600 seconds is the lowest value accepted; 3599 is refused in
// ExecutionFailuresPrintOneLineWithoutLineEnd.
TEST_F(CommandProgram, RestartIntervalOfAnHourIsAccepted) {
    const ProgramResult result = Run({"setDataSyncRestartInterval", "--restartInterval=3600"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "The restart interval of the " + kProduct + " was set successfully.\n");
    EXPECT_NE(ReadFile(ConfigurationFile()).find("\"dataSyncRestartInterval\": \"01:00:00\""),
              std::string::npos);
    // The step is noted in the log, while the console shows only the result.
    EXPECT_NE(ReadFile(LogFile()).find("Setting the restart interval of the " + kProduct + "."),
              std::string::npos);
}

TEST_F(CommandProgram, CorruptConfigurationFailsAndIsLeftUntouched) {
    // The JSON breaks off inside proxyServer, right after a password. An error message that quoted
    // its input would therefore reveal it.
    const std::string corrupt =
        "{\"serviceConnectionSettings\": {\"proxyServer\": {\"userPassword\": \"S3cr3t!\"";
    // WriteFile is given a path inside the tree, so the absolute path is first made relative to
    // the root.
    m_root.WriteFile(fs::relative(ConfigurationFile(), m_root.Path()).string(), corrupt);
    // One command only reads the configuration and two would save it; none of them may replace the
    // unreadable file with defaults.
    for (const std::vector<std::string>& arguments : {
             std::vector<std::string>{"showConfiguration"      },
             std::vector<std::string>{ "setServiceConnection",          "--proxyPort=1"},
             std::vector<std::string>{ "setDataSyncRestartInterval", "--restartInterval=7200"}
    }) {
        SCOPED_TRACE(arguments.front());
        const ProgramResult result = Run(arguments);
        EXPECT_NE(result.exitCode, 0);
        // Searches for the message instead of comparing the whole output, which leaves the text
        // around it open.
        EXPECT_NE(result.output.find("The service connection settings object can not be null."),
                  std::string::npos)
            << result.output;
        EXPECT_EQ(result.output.find("S3cr3t!"), std::string::npos);
    }
    // Saving after a failed read would cost the user all settings, so the file has to be the same
    // to the last byte after three failing commands.
    EXPECT_EQ(ReadFile(ConfigurationFile()), corrupt);
    EXPECT_EQ(ReadFile(LogFile()).find("S3cr3t!"), std::string::npos);
}

// Other processes can read the command line of a running program. The test holds the program at
// its read from standard input and looks at the command line at that moment.
TEST_F(CommandProgram, PasswordsAreWipedFromTheArgumentMemoryWhileTheProgramRuns) {
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        int exitCode;
    };
    // The login reaches the stand-in of the service, which accepts only the password given last.
    TrustTestAuthority(m_root.Path());
    standin::StandInHttpServer server(standin::TestCertificates::Get().serverByRoot);
    standin::RemoteAgentStandIn service(server);
    service.RequireCredentials("u", "Fr0mInput!");
    ASSERT_EQ(Run({"setServiceConnection", "--service=" + server.BaseUrl()}).exitCode, 0);

    // Each row gives the password twice: first in plain text, which has to be wiped, then as a
    // dash, which makes the program wait for input. The second row writes the repeated name in
    // capitals, and it still counts as the same parameter.
    const Case cases[] = {
        {{"login", "--client=c", "--user=u", "--password=S3cr3t!", "--password=-"},                      "Fr0mInput!\n", 0},
        {{"setServiceConnection", "--proxyHost=p.test", "--proxyPassword=S3cr3t!", "--PROXYPASSWORD=-"},
         "Fr0mInput!\n",                                                                                                 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        // Run would return only after the program has ended; a ProgramProcess can be looked at
        // while it waits.
        ProgramProcess process(ZYN_PROGRAM_PATH, c.arguments, Environment());
        // The second password waits for standard input, so the program is surely past its start.
        ASSERT_TRUE(process.WaitUntilReadingInput(10000));
        // Has to be read before WriteInput, because the program may end as soon as it has its
        // password.
        const std::string commandLine = process.ReadCommandLine();
        EXPECT_EQ(commandLine.find("S3cr3t!"), std::string::npos);
        // arguments[1] is --client=c or --proxyHost=p.test. Finding it also proves that the
        // command line was really read, since an empty text would pass the check above.
        EXPECT_NE(commandLine.find(c.arguments[1]), std::string::npos); // other arguments stay readable
        process.WriteInput(c.input);
        const ProgramResult result = process.Wait();
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    }
    // The login gave no site, and its registration is looked up under "default".
    EXPECT_TRUE(service.IsRegistered("default", "c")) << "signed in with the password read last";
    const std::string file = ReadFile(ConfigurationFile());
    // Neither the wiped password nor the one from standard input may end up readable in the file.
    EXPECT_EQ(file.find("S3cr3t!"), std::string::npos);
    EXPECT_EQ(file.find("Fr0mInput!"), std::string::npos);
}

TEST_F(CommandProgram, DashReadsThePasswordFromStandardInput) {
    // An empty line is an empty password, refused as on the command line.
    ProgramResult result = Run({"getSites", "--user=u", "--password=-"}, "\n");
    EXPECT_EQ(result.exitCode, kExitRefused);
    // Only the start is compared, because the usage follows the message.
    EXPECT_EQ(result.output.rfind("The user password is not defined.\n", 0), 0u);
    // Without any input, not even a line end, the command is refused too.
    result = Run({"getSites", "--user=u", "--password=-"});
    EXPECT_EQ(result.exitCode, kExitRefused);

    // A password with a blank and a Windows line end is accepted: the command passes validation
    // and fails only because nobody is signed in.
    result =
        Run({"setDataSourceCredentials", "--dataSource=Sales", "--user=u", "--password=-"}, "p@ss word\r\n");
    EXPECT_EQ(result.exitCode, kExitFailed);
    EXPECT_EQ(result.output, kNotSignedIn);
}

} // namespace
} // namespace DataSyncTests
