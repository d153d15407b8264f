#pragma once
// Writes the program's texts to standard output as UTF-8, flushed after each write so that a text
// without a line end is out before the process ends or waits.

#include "platform/zyncore/TString.h"

namespace DataSync {

void WriteToConsole(const TString& text);
void WriteLineToConsole(const TString& text);

} // namespace DataSync
