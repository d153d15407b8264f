/*
 * Builds a libcurl string list line by line and wipes its text on destruction.
 */
#include "datasync/client/CurlList.h"

#include "datasync/common/DataSyncExceptionFactory.h"

#include <cstring>
#include <curl/curl.h>
#include <strings.h>

namespace DataSync {

CurlList::~CurlList() {
    for (curl_slist* node = m_list; node; node = node->next)
        if (node->data)
            ::explicit_bzero(node->data, std::strlen(node->data));
    curl_slist_free_all(m_list);
}

void CurlList::Append(const std::string& line) {
    curl_slist* appended = curl_slist_append(m_list, line.c_str());
    if (!appended)
        throw DataSyncExceptionFactory::Instance().CreateException(0, 59);
    // Stored only after the null check: a failed append leaves the old list valid, and the
    // destructor must still free it.
    m_list = appended;
}

} // namespace DataSync
