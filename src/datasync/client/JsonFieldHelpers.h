#pragma once
// The client's rules for JSON fields: which JSON type a member may have, what a missing required member
// raises, how durations and date-times are written. Every record of the client reads and writes
// itself through these functions.

#include "platform/zyncore/Json.h"
#include "platform/zyncore/TString.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace DataSync {

class DataSource;
class DataSourceSettings;
class Site;

using JsonValue = nlohmann::ordered_json;
using JsonObject = nlohmann::ordered_json; // always holds an object
using JsonArray = nlohmann::ordered_json::array_t;

// True when the text is JSON with an object at the top, which then replaces the target's members;
// otherwise the target is left as it was.
bool TryParseJsonObject(const TString& text, JsonObject& object);
// As TryParseJsonObject; failure raises category 0, message 81 with the text.
void ParseJsonObjectOrThrow(const TString& text, JsonObject& object);
// For texts that may hold secrets: message 81 names the source and the length instead of the text
// ("login record, 212 characters").
void ParseJsonObjectOrThrow(const TString& text, JsonObject& object, const TString& sourceName);
TString JsonObjectToText(const JsonObject& object);

// Readers: a member that is absent or of another JSON type gives false (targets unchanged).
bool FindJsonMember(const JsonObject& object, const TString& key, JsonValue& value);
bool TryGetJsonObject(const JsonObject& object, const TString& key, JsonObject& value);
bool TryGetJsonArray(const JsonObject& object, const TString& key, JsonArray& value);
bool TryGetJsonString(const JsonObject& object, const TString& key, TString& value);
bool TryGetJsonBool(const JsonObject& object, const TString& key, bool& value);
// An integer (cut to 32 bits), or a string read as a decimal integer (a text that is no number gives 0).
bool TryGetJsonInt(const JsonObject& object, const TString& key, std::int32_t& value);
// Parse failures of the text propagate (the date-time library's errors).
bool TryGetJsonDuration(const JsonObject& object, const TString& key,
                        boost::posix_time::time_duration& value);
bool TryGetJsonDateTime(const JsonObject& object, const TString& key, boost::posix_time::ptime& value);
// Appends every element; an element that is not a string raises a std::runtime_error ("get_value< ...").
bool TryGetJsonStringArray(const JsonObject& object, const TString& key, std::vector<TString>& values);

// Required readers: category 0, message 74 (object) or 86 (the others) with the key.
JsonObject GetRequiredJsonObject(const JsonObject& object, const TString& key);
TString GetRequiredJsonString(const JsonObject& object, const TString& key);
std::int32_t GetRequiredJsonInt(const JsonObject& object, const TString& key);
std::vector<TString> GetRequiredJsonStringArray(const JsonObject& object, const TString& key);

// Writers: each adds one member at the end; a name written again keeps its place, with the new value.
void SetJsonString(JsonObject& object, const TString& key, const TString& value);
void SetJsonBool(JsonObject& object, const TString& key, bool value);
void SetJsonInt(JsonObject& object, const TString& key, std::int32_t value);
void SetJsonObject(JsonObject& object, const TString& key, const JsonObject& value);
void SetJsonArray(JsonObject& object, const TString& key, const JsonArray& values);
void SetJsonStringArray(JsonObject& object, const TString& key, const std::vector<TString>& values);
void SetJsonDateTime(JsonObject& object, const TString& key, const boost::posix_time::ptime& value);

// Arrays of records: every element must be an object (else a std::runtime_error, "get_value< ...");
// each record is appended.
bool TryGetJsonDataSourceArray(const JsonObject& object, const TString& key,
                               std::vector<std::shared_ptr<DataSource>>& values);
void SetJsonDataSourceArray(JsonObject& object, const TString& key,
                            const std::vector<std::shared_ptr<DataSource>>& values);
bool TryGetJsonSiteArray(const JsonObject& object, const TString& key,
                         std::vector<std::shared_ptr<Site>>& values);
void SetJsonSiteArray(JsonObject& object, const TString& key,
                      const std::vector<std::shared_ptr<Site>>& values);
bool TryGetJsonDataSourceSettingsArray(const JsonObject& object, const TString& key,
                                       std::vector<std::shared_ptr<DataSourceSettings>>& values);
void SetJsonDataSourceSettingsArray(JsonObject& object, const TString& key,
                                    const std::vector<std::shared_ptr<DataSourceSettings>>& values);

} // namespace DataSync
