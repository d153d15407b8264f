#pragma once
// Small functions every connector shares: joining a TString with a zero-terminated wide text (most
// log and message texts are built this way) and the constant bitness of protocols without a driver.

#include "platform/zyncore/TString.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/DriverBitness.h"

// The text followed by the wide text; a null wide text adds nothing.
TString ConcatTStringWide(const TString& text, const char16_t* wide);
// The wide text followed by the text; a null wide text adds nothing.
TString ConcatWideTString(const char16_t* wide, const TString& text);
// The bitness of the protocols that load no driver: always 1.
DriverBitness ReturnOne(const ConnectionAttributes& attrs);
