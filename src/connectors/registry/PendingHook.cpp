#include "connectors/registry/PendingHook.h"

#include "platform/zyndata/DataSourceException.h"

namespace PendingHook {

void ThrowNotAvailable(std::u16string_view what, const ConnectionAttributes* attrs) {
    TString message = u"The connector is not available yet: " + TString(what);
    // Null attributes give an empty class, which is then left out of both places.
    const TString cls = attrs ? LookupString(*attrs, TString(DataConnection::attrClass)) : TString();
    if (!cls.empty())
        message += u" (class \"" + cls + u"\")";
    DataSourceException failure(message, DataSourceExceptionType::UnsupportedPlatform);
    if (!cls.empty())
        failure.SetAttribute(DataSourceException::attrClass, cls);
    throw failure;
}

} // namespace PendingHook
