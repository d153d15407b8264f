#pragma once
// Bridge between TString and nlohmann-json. Objects keep their members in the order written
// (ordered_json); a name written twice is kept once, with the later value. Text is UTF-8 on the wire.

#include "platform/zyncore/TString.h"

#include <nlohmann/json.hpp>
#include <optional>

// A JSON string holding the text.
nlohmann::ordered_json ToJson(const TString& text);

// The text of a JSON string; any other value gives its compact JSON text.
TString JsonToTString(const nlohmann::ordered_json& value);

// Any JSON value; nullopt when the text is not JSON. Never throws and never echoes the text anywhere.
std::optional<nlohmann::ordered_json> ParseJson(const TString& text);

// Pretty-printed with four blanks per level, non-ASCII characters written as UTF-8 (not escaped).
TString WriteJsonPretty(const nlohmann::ordered_json& value);
