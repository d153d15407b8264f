#pragma once
// Turns the program's arguments into one prepared and validated command of the factory.

#include "platform/zyncore/TString.h"

#include <memory>
#include <vector>

namespace DataSync {

class Command;
class CommandFactory;

class CommandLineParser {
public:
    explicit CommandLineParser(std::shared_ptr<CommandFactory> factory);

    // The arguments after the program name. No command (no argument, or an unknown first one) raises
    // command message 114; the command's own failures pass through.
    std::shared_ptr<Command> Parse(const std::vector<TString>& arguments) const;

    // The first argument names the command; each further one is "name=value" split at the first "=",
    // or a name with an empty value. Null when there is no command.
    std::shared_ptr<Command> ParseArguments(const std::vector<TString>& arguments) const;

private:
    std::shared_ptr<CommandFactory> m_factory;
};

} // namespace DataSync
