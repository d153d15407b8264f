/*
 * Converts between TString and JSON by way of UTF-8 std::string. Both writers dump with the
 * replace handler, so invalid UTF-8 becomes U+FFFD instead of raising an exception.
 */
#include "platform/zyncore/Json.h"

nlohmann::ordered_json ToJson(const TString& text) {
    return nlohmann::ordered_json(text.toStdString());
}

TString JsonToTString(const nlohmann::ordered_json& value) {
    // Returned bare: dump would add quotes and escapes.
    if (value.is_string())
        return TString::fromUtf8(value.get_ref<const std::string&>());
    return TString::fromUtf8(value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

std::optional<nlohmann::ordered_json> ParseJson(const TString& text) {
    nlohmann::ordered_json value =
        nlohmann::ordered_json::parse(text.toStdString(), nullptr, /*allow_exceptions=*/false);
    // The literal null parses to a normal value, not a discarded one.
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

TString WriteJsonPretty(const nlohmann::ordered_json& value) {
    return TString::fromUtf8(value.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}
