#pragma once
// "help": prints the general usage, or the help of the command named by its argument.

#include "datasync/cli/Command.h"

namespace DataSync {

class CommandFactory;

class HelpCommand : public Command {
public:
    explicit HelpCommand(const CommandFactory* factory);

    TString GetHelp() const override;
    TString GetDescription() const override;
    void Validate() override;
    void Execute() override;
    // Every argument names the command to describe (the last one counts); its value is ignored.
    bool TrySetParameter(const TString& name, const TString& value) override;

private:
    const CommandFactory* m_factory;
    TString m_commandName;
};

} // namespace DataSync
