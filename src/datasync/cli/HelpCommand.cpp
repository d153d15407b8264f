#include "datasync/cli/HelpCommand.h"

#include "datasync/cli/CommandFactory.h"
#include "datasync/cli/CommandMessageText.h"
#include "datasync/cli/CommandNames.h"
#include "datasync/cli/ConsoleOutput.h"
#include "datasync/common/DataSyncCommandExceptionFactory.h"

namespace DataSync {

HelpCommand::HelpCommand(const CommandFactory* factory) : Command(CommandNames::kHelp), m_factory(factory) {}

TString HelpCommand::GetHelp() const {
    return TString(kProgramFileName) + u" help <commandType>";
}

TString HelpCommand::GetDescription() const {
    return FormatCommandMessage(16);
}

bool HelpCommand::TrySetParameter(const TString& name, const TString&) {
    m_commandName = name;
    return true;
}

void HelpCommand::Validate() {
    if (!m_commandName.empty() && !m_factory->IsCommandSupported(m_commandName))
        throw DataSyncCommandExceptionFactory::Instance().CreateException(16, 8, m_commandName);
}

void HelpCommand::Execute() {
    if (m_commandName.empty()) {
        m_factory->PrintUsage();
        return;
    }
    WriteToConsole(m_factory->CreateCommand(m_commandName)->GetHelp());
}

} // namespace DataSync
