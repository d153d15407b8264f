#include "datasync/client/LastErrorText.h"

#include <cerrno>
#include <cstring>

namespace DataSync {

TString GetLastErrorText() {
    const int code = errno;
    if (code == 0)
        return {};
    char buffer[1024] = {};
    // The GNU form: the text may be a static string rather than the buffer.
    const char* text = ::strerror_r(code, buffer, sizeof(buffer));
    errno = code;
    return text ? TString::fromStdString(text) : TString();
}

} // namespace DataSync
