#pragma once
// Base of every command of the program: its name, help, description, and the order in which the
// entry point initialises it, applies parameters, validates and executes it.

#include "platform/zyncore/TString.h"

#include <vector>

namespace DataSync {

inline constexpr char16_t kProgramFileName[] = u"ZynOnlineSyncClientCmd.exe";

class Command {
public:
    explicit Command(TString name);
    virtual ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    virtual TString GetHelp() const = 0;
    virtual TString GetDescription() const = 0;
    // Called once before any parameter is applied.
    virtual void Init();
    virtual void Validate() = 0;
    virtual void Execute() = 0;
    // Applies one parameter; false when the command has no parameter of that name.
    virtual bool TrySetParameter(const TString& name, const TString& value);

    // Raises command message 154 when the command does not know the parameter.
    void SetParameter(const TString& name, const TString& value);

    const TString& GetName() const { return m_name; }

    // The program name and the command, then each parameter's usage, then a table of descriptions.
    TString FormatHelp(const std::vector<TString>& parameters) const;

private:
    TString m_name;
};

} // namespace DataSync
