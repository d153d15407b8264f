/*
 * Supplies the defaults that commands inherit, no set-up and no known parameters, and builds their
 * help text from the usage and description of each parameter name passed in.
 */
#include "datasync/cli/Command.h"

#include "datasync/cli/CommandParameters.h"
#include "datasync/common/DataSyncCommandExceptionFactory.h"

#include <algorithm>

namespace DataSync {

Command::Command(TString name) : m_name(std::move(name)) {}

Command::~Command() = default;

void Command::Init() {}

bool Command::TrySetParameter(const TString&, const TString&) {
    return false;
}

void Command::SetParameter(const TString& name, const TString& value) {
    if (!TrySetParameter(name, value))
        throw DataSyncCommandExceptionFactory::Instance().CreateException(16, 154, name, m_name);
}

TString Command::FormatHelp(const std::vector<TString>& parameters) const {
    TString help = TString(kProgramFileName) + u" " + m_name;
    if (parameters.empty())
        return help;

    for (const TString& parameter : parameters)
        help += u" " + GetParameterUsage(parameter);
    help += u"\n\nParameters:\n\n";

    std::size_t width = 0;
    for (const TString& parameter : parameters)
        width = std::max(width, parameter.size());
    for (const TString& parameter : parameters) {
        help += parameter;
        // Aligns the descriptions four columns past the longest name: for names of 4 and 10
        // characters, width is 10 and the padding is 10 and 4, so both start at column 14. Since
        // width is the maximum, the unsigned subtraction cannot wrap.
        help += TString(width + 4 - parameter.size(), u' ');
        help += GetParameterDescription(parameter);
        help += u"\n";
    }
    return help;
}

} // namespace DataSync
