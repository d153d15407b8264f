#pragma once
// The four headers every request of the client carries, in the order of their names: Authorization,
// Content-Type, X-Request-Date, X-Request-ID.

#include "datasync/client/ContentType.h"
#include "platform/zyncore/TString.h"

#include <boost/uuid/uuid.hpp>
#include <ctime>
#include <map>
#include <memory>

namespace DataSync {

class ClientLoginInformation;
class CurlList;

class HttpHeaders {
public:
    using Map = std::map<TString, TString>;

    HttpHeaders() = default;
    HttpHeaders(const HttpHeaders&) = delete;
    HttpHeaders& operator=(const HttpHeaders&) = delete;
    // The Authorization value is a secret: every value is wiped.
    ~HttpHeaders();

    // Inserts an empty value when the name is new.
    TString& operator[](const TString& name) { return m_headers[name]; }
    const Map& GetHeaders() const { return m_headers; }

    // "X-Request-ID": 8-4-4-4-12 lower-case hexadecimal.
    void SetRequestId(const boost::uuids::uuid& requestId);
    // "X-Request-Date": the time in UTC as YYYY-MM-DDTHH:MM:SS. A time that cannot be broken down as UTC
    // raises std::runtime_error "could not convert calendar time to UTC time".
    void SetRequestDate(std::time_t time);
    void SetContentType(ContentType contentType);
    // "Authorization": "Basic " + Base64 of user name ":" password.
    void SetAuthorization(const ClientLoginInformation& loginInformation);

private:
    Map m_headers;
};

// "name: value" per header, in map order.
std::shared_ptr<CurlList> MakeCurlHeaderList(const HttpHeaders& headers);

} // namespace DataSync
