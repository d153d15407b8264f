#pragma once
// Names written in hex so that a database that takes only ASCII names can hold any name: the marker
// "%HEX%" followed by the UTF-8 bytes of the name, two hex digits each.

#include "platform/zyncore/TString.h"

// The decoded name, when the text has exactly that form (marker, at least one byte, valid UTF-8);
// false with `out` untouched otherwise, so an ordinary name such as "cafe" is never decoded.
bool DecodeHexEncodedString(const TString& text, TString& out);
