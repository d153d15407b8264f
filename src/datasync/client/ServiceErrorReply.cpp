/*
 * Unpacks the service's error reply in two steps, the outer object and then its "error" member,
 * and fills the caller's struct only after both succeed.
 */
#include "datasync/client/ServiceErrorReply.h"

#include "datasync/client/JsonFieldHelpers.h"

namespace DataSync {

bool ParseServiceErrorReply(const TString& text, ServiceErrorReply& reply) {
    JsonObject object;
    if (!TryParseJsonObject(text, object))
        return false;
    JsonObject error;
    if (!TryGetJsonObject(object, u"error", error))
        return false;
    TryGetJsonString(error, u"errorId", reply.errorId);
    TryGetJsonString(error, u"message", reply.message);
    TryGetJsonString(error, u"stack", reply.stack);
    return true;
}

} // namespace DataSync
