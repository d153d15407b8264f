/*
 * Runs one command from argv to exit code. RunCommandProgram decodes the arguments, wipes the
 * passwords in argv, sets up the static repository and passes control to RunStartedProgram, which
 * starts the configuration and the log, then parses and executes. A refused command line is
 * answered there with its text and the usage. Other failures of the run reach the outer handler,
 * where DescribeCurrentFailure turns them into one text.
 */
#include "datasync/cli/CommandProgram.h"

#include "datasync/cli/Command.h"
#include "datasync/cli/CommandFactory.h"
#include "datasync/cli/CommandLineParser.h"
#include "datasync/cli/CommandMessageText.h"
#include "datasync/cli/CommandParameters.h"
#include "datasync/cli/ConsoleOutput.h"
#include "datasync/cli/SecretArguments.h"
#include "datasync/common/DataSyncException.h"
#include "datasync/startup/AppConfigStartable.h"
#include "datasync/startup/Logger.h"
#include "datasync/startup/StartableComponentManager.h"
#include "platform/zyncore/StaticRepository.h"

#include <exception>
#include <memory>
#include <string_view>
#include <vector>

namespace DataSync {

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitCommandLineRefused = 1;
// If main returns this, a POSIX shell sees 255, since only the low eight bits are kept.
constexpr int kExitFailed = -1;

// The decoded arguments hold copies of any password given on the command line.
class DecodedArguments {
public:
    // The program name in argv[0] is skipped; a null entry becomes an empty text because a
    // string_view must not be built from a null pointer.
    DecodedArguments(int argc, char** argv) {
        for (int i = 1; i < argc; ++i)
            m_arguments.push_back(
                TString::fromUtf8(argv[i] ? std::string_view(argv[i]) : std::string_view()));
    }
    ~DecodedArguments() {
        for (TString& argument : m_arguments)
            WipeTString(argument);
    }
    DecodedArguments(const DecodedArguments&) = delete;
    DecodedArguments& operator=(const DecodedArguments&) = delete;

    const std::vector<TString>& Get() const { return m_arguments; }

private:
    std::vector<TString> m_arguments;
};

// Returns the exit code of a run whose start-up succeeded, or lets a start-up or execution failure out.
int RunStartedProgram(const std::vector<TString>& arguments) {
    AppConfigStartable appConfig;
    // Each manager is declared after the component it points to, so it is destroyed before that
    // component.
    StartableComponentManager appConfigManager(&appConfig);
    appConfigManager.Start();

    Logger logger(kCommandLogFileName, 2);
    StartableComponentManager loggerManager(&logger);
    loggerManager.Start();

    const auto factory = std::make_shared<CommandFactory>();
    std::shared_ptr<Command> command;
    // Only parsing is inside the try: a DataSyncException from Execute must end in -1, not in 1
    // with the usage.
    try {
        const CommandLineParser parser(factory);
        command = parser.Parse(arguments);
    } catch (const DataSyncException& e) {
        WriteLineToConsole(e.GetText());
        factory->PrintUsage();
        return kExitCommandLineRefused;
    }
    command->Execute();
    return kExitSuccess;
}

} // namespace

int RunCommandProgram(int argc, char** argv) {
    // Decoding comes first because the wipe removes the passwords from argv; this copy is wiped by
    // its destructor on return.
    const DecodedArguments arguments(argc, argv);
    WipeSecretArguments(argc, argv);

    TString result;
    try {
        InitializeStaticRepository();
        return RunStartedProgram(arguments.Get());
    } catch (...) {
        result = DescribeCurrentFailure();
    }
    WriteToConsole(result);
    return kExitFailed;
}

TString DescribeCurrentFailure() {
    try {
        // Rethrows the exception being handled so that the handlers below can sort it by type;
        // with none being handled, a bare throw ends the program through std::terminate.
        throw;
    } catch (const DataSyncException& e) {
        return FormatCommandMessage(69, {e.GetText()});
    } catch (const std::exception& e) {
        return FormatCommandMessage(70, {TString::fromLocal8Bit(e.what())});
    } catch (...) {
        return FormatCommandMessage(71);
    }
}

} // namespace DataSync
