/*
 * Collects request headers in a map ordered by name and turns them into the list libcurl sends.
 * Setting a header again replaces its value. One value holds the credentials, so buffers that
 * carried them are overwritten after use, and strings are sized in advance so that growing them
 * leaves no copy in freed memory.
 */
#include "datasync/client/HttpHeaders.h"

#include "datasync/client/ClientLoginInformation.h"
#include "datasync/client/CurlList.h"
#include "datasync/client/SecureTString.h"
#include "datasync/common/UuidText.h"

#include <stdexcept>

namespace DataSync {

namespace {

const TString kAuthorization = u"Authorization";
const TString kContentType = u"Content-Type";
const TString kRequestDate = u"X-Request-Date";
const TString kRequestId = u"X-Request-ID";

} // namespace

HttpHeaders::~HttpHeaders() {
    for (auto& entry : m_headers)
        WipeTString(entry.second);
}

void HttpHeaders::SetRequestId(const boost::uuids::uuid& requestId) {
    (*this)[kRequestId] = UuidToTString(requestId);
}

void HttpHeaders::SetRequestDate(std::time_t time) {
    // tm_year counts from 1900 and tm_mon from 0: time 0 gives 70, 0 and day 1, written as
    // 1970-01-01T00:00:00.
    std::tm parts{};
    // The re-entrant form keeps its result in parts, so threads cannot overwrite each other's.
    if (!::gmtime_r(&time, &parts))
        throw std::runtime_error("could not convert calendar time to UTC time");
    (*this)[kRequestDate] =
        TString::Format(u"%04d-%02d-%02dT%02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                        parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
}

void HttpHeaders::SetContentType(ContentType contentType) {
    (*this)[kContentType] = ContentTypeText(contentType);
}

void HttpHeaders::SetAuthorization(const ClientLoginInformation& loginInformation) {
    TString encoded = loginInformation.GetBasicAuthorization();
    TString& value = (*this)[kAuthorization];
    // Credentials from an earlier call are overwritten before the string is replaced.
    WipeTString(value);
    value = TString();
    // 6 is the length of the scheme name with its space.
    value.reserve(6 + encoded.size());
    value += u"Basic ";
    value += encoded;
    WipeTString(encoded);
}

std::shared_ptr<CurlList> MakeCurlHeaderList(const HttpHeaders& headers) {
    auto list = std::make_shared<CurlList>();
    for (const auto& [name, value] : headers.GetHeaders()) {
        // Built in place and wiped: the Authorization line carries the credentials.
        std::string narrowValue = value.toStdString();
        const std::string narrowName = name.toStdString();
        std::string line;
        // The 2 is for the colon and the space.
        line.reserve(narrowName.size() + 2 + narrowValue.size());
        line += narrowName;
        line += ": ";
        line += narrowValue;
        ZeroBuffer(narrowValue.data(), narrowValue.size());
        try {
            // Append may throw, so the line is wiped on both ways out.
            list->Append(line);
        } catch (...) {
            ZeroBuffer(line.data(), line.size());
            throw;
        }
        ZeroBuffer(line.data(), line.size());
    }
    return list;
}

} // namespace DataSync
