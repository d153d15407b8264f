#include "datasync/cli/SecretArguments.h"

#include "datasync/cli/CommandParameters.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>
#include <termios.h>
#include <unistd.h>

namespace DataSync {

void WipeSecretArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        char* argument = argv[i];
        if (!argument)
            continue;
        char* equals = std::strchr(argument, '=');
        if (!equals)
            continue;
        const TString name = TString::fromUtf8(std::string_view(argument, equals - argument));
        if (!IsSecretParameter(name))
            continue;
        // A filler rather than zero bytes keeps the argument count that ps shows unchanged.
        for (char* p = equals + 1; *p; ++p)
            *p = 'x';
    }
}

namespace {

class EchoOff {
public:
    EchoOff() {
        if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &m_saved) != 0)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (!m_active)
            return;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
        // The user's Enter was not echoed either.
        std::fputs("\n", stderr);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

    bool IsActive() const { return m_active; }

private:
    termios m_saved{};
    bool m_active = false;
};

TString ReadSecretLine(const TString& parameterName) {
    EchoOff echoOff;
    if (echoOff.IsActive()) {
        const std::string prompt = "Enter the value of " + parameterName.toUtf8() + ": ";
        std::fputs(prompt.c_str(), stderr);
        std::fflush(stderr);
    }
    // Read byte by byte straight from the descriptor: no stdio buffer keeps a copy of the secret.
    std::string line;
    line.reserve(4096);
    char c = 0;
    while (read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
        if (line.size() == line.capacity())
            break; // longer than any password; the rest is dropped rather than reallocated unwiped
        line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    TString value = TString::fromUtf8(line);
    explicit_bzero(line.data(), line.capacity());
    return value;
}

} // namespace

TString ResolveSecretValue(const TString& parameterName, const TString& value) {
    if (value == u"-")
        return ReadSecretLine(parameterName);
    return value;
}

} // namespace DataSync
