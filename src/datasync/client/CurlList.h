#pragma once
// Owns one libcurl string list (the request header lines); freed when the last holder lets go.

#include <string>

struct curl_slist;

namespace DataSync {

class CurlList {
public:
    CurlList() = default;
    CurlList(const CurlList&) = delete;
    CurlList& operator=(const CurlList&) = delete;
    // The lines are overwritten before they are freed: one of them carries the credentials.
    ~CurlList();

    // libcurl refusing the line raises category 0, message 59.
    void Append(const std::string& line);

    curl_slist* Get() const { return m_list; }

private:
    curl_slist* m_list = nullptr;
};

} // namespace DataSync
