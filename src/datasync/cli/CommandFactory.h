#pragma once
// Holds one ready-made instance of each of the program's 21 commands, found by name without regard
// to case, and prints the general usage that lists them in registration order.

#include "datasync/cli/IgnoreCase.h"
#include "platform/zyncore/TString.h"

#include <map>
#include <memory>
#include <vector>

namespace DataSync {

class Command;

class CommandFactory {
public:
    CommandFactory();
    ~CommandFactory();
    CommandFactory(const CommandFactory&) = delete;
    CommandFactory& operator=(const CommandFactory&) = delete;

    bool IsCommandSupported(const TString& name) const;
    // The stored instance; an unknown name raises command message 8.
    std::shared_ptr<Command> CreateCommand(const TString& name) const;
    void PrintUsage() const;
    TString GetUsage() const;

    const std::vector<TString>& GetCommandNames() const { return m_commandNames; }

private:
    std::vector<TString> m_commandNames;
    std::map<TString, std::shared_ptr<Command>, LessIgnoreCase> m_commands;
};

} // namespace DataSync
