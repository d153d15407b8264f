/*
 * Converts between an auto-start command and the text of a desktop entry, and derives the entry's
 * file name from the value name. A command is wrapped in two layers: quoting for the Exec
 * argument, then the escaping of string values. FormatAutoStartEntry applies them in that order
 * and ParseAutoStartEntryCommand removes them in reverse, so a change to one side needs its
 * counterpart on the other. Nothing here touches the disk.
 */
#include "platform/os/AutoStartEntries.h"

#include <sstream>

namespace os {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Desktop-entry string values escape backslashes and control characters.
std::string EscapeString(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Reverses EscapeString in one pass from left to right, so an escaped backslash followed by n is
// not taken for a line break. It also accepts \s for a blank, which EscapeString does not write.
std::string UnescapeString(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            // Unknown escapes keep their backslash, so no text is lost.
            out += '\\';
            out += text[i];
        }
    }
    return out;
}

// Inside a quoted Exec argument these four are preceded by a backslash.
bool NeedsExecEscape(char c) {
    return c == '"' || c == '`' || c == '$' || c == '\\';
}

// Turns %% into % and leaves a single % alone: "50%%" becomes "50%", while "%U" stays.
std::string UndoublePercent(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%')
            ++i;
    }
    return out;
}

// Stripping the carriage return lets files with Windows line ends parse as well.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

} // namespace

// Lower-casing makes names that differ only in case share one file. "My App" gives
// "my-app.desktop" and "a+b" gives "a%2Bb.desktop". A real "-" is written as %2D, so it cannot
// clash with a blank, and "/" becomes %2F, so the name adds no folder level.
std::filesystem::path AutoStartEntryPath(const std::filesystem::path& folder, const TString& valueName) {
    std::string stem;
    // Unsigned, so that bytes above 0x7f give a table index from 0 to 15 after the shift.
    for (const unsigned char c : valueName.toLower().toUtf8()) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_') {
            stem += static_cast<char>(c);
        } else if (c == ' ') {
            stem += '-';
        } else {
            stem += '%';
            stem += kHexDigits[c >> 4];
            stem += kHexDigits[c & 0xf];
        }
    }
    return folder / (stem + ".desktop");
}

// The whole command becomes one quoted argument. For /a$b the first layer gives "/a\$b" and the
// second doubles the backslash, giving "/a\\$b".
std::string FormatAutoStartEntry(const TString& valueName, const TString& command) {
    std::string exec = "\"";
    for (const char c : command.toUtf8()) {
        if (NeedsExecEscape(c))
            exec += '\\';
        exec += c;
        // A single % would introduce a field code in Exec, so it is doubled.
        if (c == '%')
            exec += '%';
    }
    exec += '"';
    return "[Desktop Entry]\nType=Application\nName=" + EscapeString(valueName.toUtf8()) +
           "\nExec=" + EscapeString(exec) + "\n";
}

// Returns an empty text when the main group has no Exec line.
TString ParseAutoStartEntryCommand(const std::string& content) {
    std::istringstream lines(content);
    std::string line;
    bool inMainGroup = false;
    std::optional<std::string> exec;
    while (std::getline(lines, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // Any other group header switches this off, so an Exec line belonging to another group
            // is ignored.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (inMainGroup && equals != std::string::npos && Trim(line.substr(0, equals)) == "Exec") {
            // Removes the outer layer only; the quotes and their inner escapes are still in place.
            // The first Exec line counts.
            exec = UnescapeString(Trim(line.substr(equals + 1)));
            break;
        }
    }
    if (!exec)
        return {};

    // One quoted argument and nothing after it is the program path; anything else is a command line.
    if (!exec->empty() && (*exec)[0] == '"') {
        std::string path;
        std::size_t i = 1;
        for (; i < exec->size() && (*exec)[i] != '"'; ++i) {
            // Skips the backslash so that the escaped character is copied and an escaped quote
            // does not end the argument. Before any other character the backslash is kept.
            if ((*exec)[i] == '\\' && i + 1 < exec->size() && NeedsExecEscape((*exec)[i + 1]))
                ++i;
            path += (*exec)[i];
        }
        // Holds only if a closing quote was found and nothing but blanks follows; a value like
        // "/opt/x" --quiet goes on to the return below.
        if (i < exec->size() && Trim(exec->substr(i + 1)).empty())
            return TString::fromUtf8(UndoublePercent(path));
    }
    // Quotes and inner backslashes stay here, as they are part of the command line.
    return TString::fromUtf8(UndoublePercent(*exec));
}

} // namespace os
