/*
 * Splits each argument and hands it to a command taken from the factory. ParseArguments does the
 * lookup, calls Init and sets the parameters one by one in the order given. Parse refuses a null
 * result and then calls Validate, which can judge the values only once all of them are set.
 */
#include "datasync/cli/CommandLineParser.h"

#include "datasync/cli/Command.h"
#include "datasync/cli/CommandFactory.h"
#include "datasync/cli/CommandParameters.h"
#include "datasync/common/DataSyncCommandExceptionFactory.h"

namespace DataSync {

namespace {

// The parser's own copy of a password is wiped however the parameter ends.
struct SecretValue {
    SecretValue(TString value, bool secret) : text(std::move(value)), isSecret(secret) {}
    ~SecretValue() {
        if (isSecret)
            WipeTString(text);
    }
    SecretValue(const SecretValue&) = delete;
    SecretValue& operator=(const SecretValue&) = delete;

    TString text;
    bool isSecret;
};

} // namespace

CommandLineParser::CommandLineParser(std::shared_ptr<CommandFactory> factory)
    : m_factory(std::move(factory)) {}

std::shared_ptr<Command> CommandLineParser::Parse(const std::vector<TString>& arguments) const {
    std::shared_ptr<Command> command = ParseArguments(arguments);
    if (!command)
        throw DataSyncCommandExceptionFactory::Instance().CreateException(16, 114);
    command->Validate();
    return command;
}

std::shared_ptr<Command> CommandLineParser::ParseArguments(const std::vector<TString>& arguments) const {
    // The empty test comes first because front() on an empty vector is undefined.
    if (arguments.empty() || !m_factory->IsCommandSupported(arguments.front()))
        return nullptr;

    std::shared_ptr<Command> command = m_factory->CreateCommand(arguments.front());
    command->Init();
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const TString& argument = arguments[i];
        // "--project=a=b" gives the name "--project" and the value "a=b"; "--full" gives the whole
        // argument as the name and an empty value.
        const int equals = argument.Find(u'=');
        const TString name = equals < 0 ? argument : argument.left(equals);
        // Built anew on each pass, so one password is wiped before the next argument is read.
        SecretValue value(equals < 0 ? TString() : argument.mid(equals + 1), IsSecretParameter(name));
        command->SetParameter(name, value.text);
    }
    return command;
}

} // namespace DataSync
