/*
 * Turns a request's body type into its media type text.
 */
#include "datasync/client/ContentType.h"

#include "datasync/common/DataSyncExceptionFactory.h"

namespace DataSync {

TString ContentTypeText(ContentType contentType) {
    switch (contentType) {
    case ContentType::Json:
        return u"application/json";
    case ContentType::FormUrlEncoded:
        return u"application/x-www-form-urlencoded";
    case ContentType::OctetStream:
        return u"application/octet-stream";
    }
    // The switch has no default, so a number cast to the enumeration without a matching case ends
    // up here.
    throw DataSyncExceptionFactory::Instance().CreateException(0, 122);
}

} // namespace DataSync
