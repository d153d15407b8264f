#pragma once
// SQL's quoting rule, shared by identifiers and string literals: the text between two quote
// characters, with every quote character inside doubled, so that no text can end the quoted part.

#include "platform/zyncore/TString.h"

TString EncloseInQuotes(const TString& text, char16_t quote);
