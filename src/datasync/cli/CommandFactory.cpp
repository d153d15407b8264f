/*
 * Builds one object per command up front and finds it by name when the program asks for it. The
 * constructor fills two members that must agree: a list of names, which drives the usage text, and
 * a map from each command's own name to its object, which serves the lookups.
 */
#include "datasync/cli/CommandFactory.h"

#include "datasync/cli/CommandNames.h"
#include "datasync/cli/ConsoleOutput.h"
#include "datasync/cli/DeleteDataSourceCredentialsCommand.h"
#include "datasync/cli/DisableAutoStartCommand.h"
#include "datasync/cli/EnableAutoStartCommand.h"
#include "datasync/cli/GetDataSourceWebUrlCommand.h"
#include "datasync/cli/GetDataSourcesCommand.h"
#include "datasync/cli/GetSitesCommand.h"
#include "datasync/cli/HelpCommand.h"
#include "datasync/cli/InstallCommand.h"
#include "datasync/cli/LoginClientCommand.h"
#include "datasync/cli/LogoutClientCommand.h"
#include "datasync/cli/PostUpgradeCommand.h"
#include "datasync/cli/PreUpgradeCommand.h"
#include "datasync/cli/RefreshDataSourceCommand.h"
#include "datasync/cli/RemoveDataSourceCommand.h"
#include "datasync/cli/ServiceCommand.h"
#include "datasync/cli/SetDataSourceConnectionFilePathCommand.h"
#include "datasync/cli/SetDataSourceCredentialsCommand.h"
#include "datasync/cli/SetDataSyncRestartIntervalCommand.h"
#include "datasync/cli/SetServiceConnectionCommand.h"
#include "datasync/cli/ShowConfigurationCommand.h"
#include "datasync/cli/UninstallCommand.h"
#include "datasync/common/DataSyncCommandExceptionFactory.h"

namespace DataSync {

CommandFactory::CommandFactory() {
    using namespace CommandNames;
    // Each name here must equal the GetName() of a command created below, because GetUsage looks
    // every one up in the map. A command missing from this list can still be run but does not show
    // in the usage text.
    m_commandNames = {kHelp,
                      kShowConfiguration,
                      kSetServiceConnection,
                      kSetDataSyncRestartInterval,
                      kAsService,
                      kGetSites,
                      kLogin,
                      kLogout,
                      kGetDataSources,
                      kGetDataSourceWebUrl,
                      kSetDataSourceCredentials,
                      kDeleteDataSourceCredentials,
                      kSetDataSourceConnectionFilePath,
                      kRefreshDataSource,
                      kRemoveDataSource,
                      kInstall,
                      kUninstall,
                      kPreUpgrade,
                      kPostUpgrade,
                      kEnableAutoStart,
                      kDisableAutoStart};

    // HelpCommand receives this while m_commands is still empty, so its constructor must not look
    // up commands; it can do so once the factory is built.
    const std::shared_ptr<Command> commands[] = {
        std::make_shared<HelpCommand>(this),
        std::make_shared<ShowConfigurationCommand>(),
        std::make_shared<SetServiceConnectionCommand>(),
        std::make_shared<SetDataSyncRestartIntervalCommand>(),
        std::make_shared<ServiceCommand>(),
        std::make_shared<GetSitesCommand>(),
        std::make_shared<LoginClientCommand>(),
        std::make_shared<LogoutClientCommand>(),
        std::make_shared<GetDataSourcesCommand>(),
        std::make_shared<GetDataSourceWebUrlCommand>(),
        std::make_shared<SetDataSourceCredentialsCommand>(),
        std::make_shared<DeleteDataSourceCredentialsCommand>(),
        std::make_shared<SetDataSourceConnectionFilePathCommand>(),
        std::make_shared<RefreshDataSourceCommand>(),
        std::make_shared<RemoveDataSourceCommand>(),
        std::make_shared<InstallCommand>(),
        std::make_shared<UninstallCommand>(),
        std::make_shared<PreUpgradeCommand>(),
        std::make_shared<PostUpgradeCommand>(),
        std::make_shared<EnableAutoStartCommand>(),
        std::make_shared<DisableAutoStartCommand>(),
    };
    // The key comes from the command itself. If two commands had the same name, emplace would keep
    // the first and drop the second without an error.
    for (const auto& command : commands)
        m_commands.emplace(command->GetName(), command);
}

CommandFactory::~CommandFactory() = default;

bool CommandFactory::IsCommandSupported(const TString& name) const {
    return m_commands.contains(name);
}

// Despite the name, nothing is created: callers asking for the same name share one object, along
// with any state it has gathered. An unknown name throws, so IsCommandSupported is the way to test
// a name without an exception.
std::shared_ptr<Command> CommandFactory::CreateCommand(const TString& name) const {
    const auto it = m_commands.find(name);
    if (it == m_commands.end())
        throw DataSyncCommandExceptionFactory::Instance().CreateException(16, 8, name);
    return it->second;
}

TString CommandFactory::GetUsage() const {
    TString usage = u"\nUsage: \n\n";
    usage += kProgramFileName;
    usage += u" <command> [options ...] \n\nCommands: \n\n";
    for (const TString& name : m_commandNames) {
        // Uses at() because the method is const and must not insert; a listed name with no command
        // throws std::out_of_range, so one mismatch stops the whole usage text.
        usage += name + u"\n\t" + m_commands.at(name)->GetDescription() + u"\n\n";
    }
    usage += u"Use ";
    usage += kProgramFileName;
    usage += u" help <command> to get command-specific help. \n";
    return usage;
}

void CommandFactory::PrintUsage() const {
    WriteToConsole(GetUsage());
}

} // namespace DataSync
