/*
 * Reads and writes typed members of JSON objects. The readers look a member up through FindMember,
 * check its JSON type and then fill the target, so an absent member and one of the wrong type look
 * alike to the caller. The required readers are built on these and turn false into an exception
 * that carries the key. The writers meet in SetMember, and the record arrays share two templates
 * that leave the content of a record to its own parser or its ToJson. No state is kept between
 * calls.
 */
#include "datasync/client/JsonFieldHelpers.h"

#include "datasync/client/DataSource.h"
#include "datasync/client/DataSourceSettings.h"
#include "datasync/client/Site.h"
#include "datasync/common/DataSyncExceptionFactory.h"
#include "datasync/common/DateTimeTexts.h"

#include <stdexcept>
#include <string>

namespace DataSync {
namespace {

constexpr int kJsonMessageCategory = 0;
constexpr int kMessageMissingObject = 74;
constexpr int kMessageNotJsonObject = 81;
constexpr int kMessageMissingField = 86;

// Returns a pointer into the object itself, so it must be used before the object changes or goes
// away. A value that is no object, such as null, gives a null pointer, which lets the readers
// answer false instead of raising a library error.
const JsonValue* FindMember(const JsonObject& object, const TString& key) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key.toStdString());
    return it == object.end() ? nullptr : &*it;
}

[[noreturn]] void ThrowMissing(int messageId, const TString& key) {
    throw DataSyncExceptionFactory::Instance().CreateException(kJsonMessageCategory, messageId, key);
}

// The JSON library's type error for an array element of the wrong type; callers do not catch it.
[[noreturn]] void ThrowElementTypeError(const char* expected, const JsonValue& element) {
    // For the number 5 where an object is expected, the text reads "get_value< object >: the
    // element is number".
    throw std::runtime_error(std::string("get_value< ") + expected + " >: the element is " +
                             element.type_name());
}

// Appends one parsed record per element to what the vector already holds. Elements are handled in
// order, so a failure part way leaves the earlier records in place: [{...}, 5] adds the first
// record and then throws. A caller that needs all or nothing must pass a fresh vector and drop it
// on an exception.
template <typename Record, typename Parse>
bool TryGetRecordArray(const JsonObject& object, const TString& key,
                       std::vector<std::shared_ptr<Record>>& values, Parse parse) {
    JsonArray array;
    if (!TryGetJsonArray(object, key, array))
        return false;
    for (const JsonValue& element : array) {
        if (!element.is_object())
            ThrowElementTypeError("object", element);
        values.push_back(parse(element));
    }
    return true;
}

// Each pointer must be non-null, because it is dereferenced without a check. An empty vector still
// writes the member, as an empty array, so a reader can tell "no records" from "not stored".
template <typename Record>
void SetRecordArray(JsonObject& object, const TString& key,
                    const std::vector<std::shared_ptr<Record>>& values) {
    JsonArray array;
    array.reserve(values.size());
    for (const std::shared_ptr<Record>& record : values)
        array.push_back(record->ToJson());
    SetJsonArray(object, key, array);
}

// A target that is not yet an object, such as a default-constructed JSON null, is first replaced
// by an empty object; whatever other value it held is lost. This lets callers start from an unset
// JsonObject.
void SetMember(JsonObject& object, const TString& key, JsonValue value) {
    if (!object.is_object())
        object = JsonObject::object();
    object[key.toStdString()] = std::move(value);
}

} // namespace

bool TryParseJsonObject(const TString& text, JsonObject& object) {
    std::optional<JsonValue> parsed = ParseJson(text);
    // The type is checked before the move, because valid JSON such as [1] or "text" parses but
    // must not reach a target that is expected to hold an object.
    if (!parsed || !parsed->is_object())
        return false;
    object = std::move(*parsed);
    return true;
}

void ParseJsonObjectOrThrow(const TString& text, JsonObject& object) {
    if (!TryParseJsonObject(text, object))
        throw DataSyncExceptionFactory::Instance().CreateException(kJsonMessageCategory,
                                                                   kMessageNotJsonObject, text);
}

void ParseJsonObjectOrThrow(const TString& text, JsonObject& object, const TString& sourceName) {
    if (!TryParseJsonObject(text, object)) {
        // The text may hold a password: the message, which is also logged, only names it.
        const TString placeholder = sourceName + u", " + TString::number(text.GetLength()) + u" characters";
        throw DataSyncExceptionFactory::Instance().CreateException(kJsonMessageCategory,
                                                                   kMessageNotJsonObject, placeholder);
    }
}

TString JsonObjectToText(const JsonObject& object) {
    return WriteJsonPretty(object);
}

// Makes no type check, so a member whose value is JSON null counts as found. Use it where null and
// absent must be told apart; the typed readers answer false to both.
bool FindJsonMember(const JsonObject& object, const TString& key, JsonValue& value) {
    const JsonValue* member = FindMember(object, key);
    if (!member)
        return false;
    value = *member;
    return true;
}

bool TryGetJsonObject(const JsonObject& object, const TString& key, JsonObject& value) {
    const JsonValue* member = FindMember(object, key);
    if (!member || !member->is_object())
        return false;
    value = *member;
    return true;
}

// Replaces the previous content of the target, unlike TryGetJsonStringArray and the record
// readers, which append. The elements are not checked here, so an array of mixed types is
// accepted.
bool TryGetJsonArray(const JsonObject& object, const TString& key, JsonArray& value) {
    const JsonValue* member = FindMember(object, key);
    if (!member || !member->is_array())
        return false;
    value = member->get_ref<const JsonArray&>();
    return true;
}

bool TryGetJsonString(const JsonObject& object, const TString& key, TString& value) {
    const JsonValue* member = FindMember(object, key);
    if (!member || !member->is_string())
        return false;
    value = JsonToTString(*member);
    return true;
}

bool TryGetJsonBool(const JsonObject& object, const TString& key, bool& value) {
    const JsonValue* member = FindMember(object, key);
    if (!member || !member->is_boolean())
        return false;
    value = member->get<bool>();
    return true;
}

// Takes integers and strings: both 8080 and "8080" give 8080. A number written with a fraction,
// even 8080.0, is a floating-point value in the library and gives false. The cut to 32 bits keeps
// the low half, so 4294967297 becomes 1; callers that care about the range must check it
// themselves.
bool TryGetJsonInt(const JsonObject& object, const TString& key, std::int32_t& value) {
    const JsonValue* member = FindMember(object, key);
    if (!member)
        return false;
    if (member->is_number_integer()) {
        // Unsigned numbers too (the library keeps non-negative integers unsigned); cut to 32 bits.
        value = static_cast<std::int32_t>(member->is_number_unsigned()
                                              ? static_cast<std::int64_t>(member->get<std::uint64_t>())
                                              : member->get<std::int64_t>());
        return true;
    }
    if (member->is_string()) {
        // A text that is no number is accepted as 0.
        value = JsonToTString(*member).toInt();
        return true;
    }
    return false;
}

// False means that there was no text to read; malformed text leaves by exception instead. The
// conversion runs before the assignment, so the target then keeps its old value.
bool TryGetJsonDuration(const JsonObject& object, const TString& key,
                        boost::posix_time::time_duration& value) {
    TString text;
    if (!TryGetJsonString(object, key, text))
        return false;
    value = TStringToDuration(text);
    return true;
}

bool TryGetJsonDateTime(const JsonObject& object, const TString& key, boost::posix_time::ptime& value) {
    TString text;
    if (!TryGetJsonString(object, key, text))
        return false;
    value = ParseDateTimeText(text);
    return true;
}

// Elements are appended as they are checked: ["a", 1] adds "a" and then throws, so the vector may
// be partly filled after an exception.
bool TryGetJsonStringArray(const JsonObject& object, const TString& key, std::vector<TString>& values) {
    const JsonValue* member = FindMember(object, key);
    if (!member || !member->is_array())
        return false;
    for (const JsonValue& element : *member) {
        if (!element.is_string())
            ThrowElementTypeError("string", element);
        values.push_back(JsonToTString(element));
    }
    return true;
}

// A member that is present but not an object, for instance null or a string, raises the same
// message as an absent one.
JsonObject GetRequiredJsonObject(const JsonObject& object, const TString& key) {
    JsonObject value;
    if (!TryGetJsonObject(object, key, value))
        ThrowMissing(kMessageMissingObject, key);
    return value;
}

TString GetRequiredJsonString(const JsonObject& object, const TString& key) {
    TString value;
    if (!TryGetJsonString(object, key, value))
        ThrowMissing(kMessageMissingField, key);
    return value;
}

// The requirement covers presence and JSON type, not the content: the string "abc" passes and
// yields 0, while true or null raises message 86.
std::int32_t GetRequiredJsonInt(const JsonObject& object, const TString& key) {
    std::int32_t value = 0;
    if (!TryGetJsonInt(object, key, value))
        ThrowMissing(kMessageMissingField, key);
    return value;
}

// An empty array meets the requirement and returns an empty vector.
std::vector<TString> GetRequiredJsonStringArray(const JsonObject& object, const TString& key) {
    std::vector<TString> values;
    if (!TryGetJsonStringArray(object, key, values))
        ThrowMissing(kMessageMissingField, key);
    return values;
}

void SetJsonString(JsonObject& object, const TString& key, const TString& value) {
    SetMember(object, key, ToJson(value));
}

void SetJsonBool(JsonObject& object, const TString& key, bool value) {
    SetMember(object, key, JsonValue(value));
}

// Written as a JSON number, although the matching reader also accepts a string.
void SetJsonInt(JsonObject& object, const TString& key, std::int32_t value) {
    SetMember(object, key, JsonValue(value));
}

void SetJsonObject(JsonObject& object, const TString& key, const JsonObject& value) {
    SetMember(object, key, value);
}

void SetJsonArray(JsonObject& object, const TString& key, const JsonArray& values) {
    SetMember(object, key, JsonValue(values));
}

// An empty vector is stored as an empty array, which GetRequiredJsonStringArray accepts when
// reading back.
void SetJsonStringArray(JsonObject& object, const TString& key, const std::vector<TString>& values) {
    JsonArray array;
    array.reserve(values.size());
    for (const TString& value : values)
        array.push_back(ToJson(value));
    SetJsonArray(object, key, array);
}

// Stored as a JSON string, the type that TryGetJsonDateTime looks for.
void SetJsonDateTime(JsonObject& object, const TString& key, const boost::posix_time::ptime& value) {
    SetJsonString(object, key, TimeToTString(value));
}

// The record type is deduced from the vector, and the lambda supplies the parser, which runs once
// per element. An exception from the parser passes through and ends the reading.
bool TryGetJsonDataSourceArray(const JsonObject& object, const TString& key,
                               std::vector<std::shared_ptr<DataSource>>& values) {
    return TryGetRecordArray(object, key, values, [](const JsonObject& o) { return ParseDataSource(o); });
}

// The conversion is left to each record's ToJson, so a new field of a record needs no change here.
void SetJsonDataSourceArray(JsonObject& object, const TString& key,
                            const std::vector<std::shared_ptr<DataSource>>& values) {
    SetRecordArray(object, key, values);
}

bool TryGetJsonSiteArray(const JsonObject& object, const TString& key,
                         std::vector<std::shared_ptr<Site>>& values) {
    return TryGetRecordArray(object, key, values, [](const JsonObject& o) { return ParseSite(o); });
}

void SetJsonSiteArray(JsonObject& object, const TString& key,
                      const std::vector<std::shared_ptr<Site>>& values) {
    SetRecordArray(object, key, values);
}

// Shares the append behaviour of the other record readers: reading twice into the same vector
// holds the settings twice.
bool TryGetJsonDataSourceSettingsArray(const JsonObject& object, const TString& key,
                                       std::vector<std::shared_ptr<DataSourceSettings>>& values) {
    return TryGetRecordArray(object, key, values,
                             [](const JsonObject& o) { return ParseDataSourceSettings(o); });
}

void SetJsonDataSourceSettingsArray(JsonObject& object, const TString& key,
                                    const std::vector<std::shared_ptr<DataSourceSettings>>& values) {
    SetRecordArray(object, key, values);
}

} // namespace DataSync
