/*
 * Writes the UTF-8 bytes by their length, so a null character inside a text does not cut it short.
 */
#include "datasync/cli/ConsoleOutput.h"

#include <cstdio>

namespace DataSync {

void WriteToConsole(const TString& text) {
    const std::string utf8 = text.toUtf8();
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
}

void WriteLineToConsole(const TString& text) {
    WriteToConsole(text + u"\n");
}

} // namespace DataSync
