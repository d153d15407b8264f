/*
 * Holds one error report and converts it to and from a JSON object. Both directions share the same
 * five field names, so a rename here changes what is written and what is accepted together.
 * Writing runs from ToJsonText through ToJson, while reading collects all values before it touches
 * the object.
 */
#include "datasync/client/ErrorInformation.h"

#include "datasync/common/DateTimeTexts.h"

#include <utility>

namespace DataSync {
namespace {

const TString kErrorId = u"errorId";
const TString kErrorArguments = u"errorArguments";
const TString kErrorFormat = u"errorFormat";
const TString kErrorFormatUs = u"errorFormatUs";
const TString kErrorTime = u"errorTime";

} // namespace

// The arguments come by value and are moved, so a temporary vector is not copied.
ErrorInformation::ErrorInformation(std::int32_t errorId, std::vector<TString> errorArguments,
                                   const TString& errorFormat, const TString& errorFormatUs,
                                   const boost::posix_time::ptime& errorTime)
    : m_errorId(errorId), m_errorArguments(std::move(errorArguments)), m_errorFormat(errorFormat),
      m_errorFormatUs(errorFormatUs), m_errorTime(errorTime) {}

ErrorInformation::~ErrorInformation() = default;

TString ErrorInformation::ToJsonText() const {
    // ToJson is virtual, so fields added by a derived class appear in this text too.
    return JsonObjectToText(ToJson());
}

JsonObject ErrorInformation::ToJson() const {
    JsonObject object = JsonObject::object();
    SetJsonInt(object, kErrorId, m_errorId);
    SetJsonStringArray(object, kErrorArguments, m_errorArguments);
    SetJsonString(object, kErrorFormat, m_errorFormat);
    SetJsonString(object, kErrorFormatUs, m_errorFormatUs);
    SetJsonDateTime(object, kErrorTime, m_errorTime);
    return object;
}

void ErrorInformation::FromJson(const JsonObject& object) {
    // What can reject the input works on locals first. If errorTime is missing, the four values
    // already read are discarded and the object keeps its old state.
    const std::int32_t errorId = GetRequiredJsonInt(object, kErrorId);
    std::vector<TString> arguments = GetRequiredJsonStringArray(object, kErrorArguments);
    const TString format = GetRequiredJsonString(object, kErrorFormat);
    const TString formatUs = GetRequiredJsonString(object, kErrorFormatUs);
    const boost::posix_time::ptime time = ParseDateTimeText(GetRequiredJsonString(object, kErrorTime));
    m_errorId = errorId;
    m_errorArguments = std::move(arguments);
    m_errorFormat = format;
    m_errorFormatUs = formatUs;
    m_errorTime = time;
}

} // namespace DataSync
