/*
 * Registers a fixed list of connection classes whose factory always throws. The classes are
 * thereby known by name, while an attempt to make a connection through the registered factory ends
 * in an error that names the class.
 */
#include "platform/zynui/RegisterDesktopDataSources.h"

#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceException.h"

namespace {

// Has the return type a connection factory needs but never returns; the class in the message is
// read from the attributes of the requested connection.
RefCntPtr<DataConnection> UnavailableConnection(const ConnectionAttributes& attrs) {
    throw DataSourceException(u"Connections of the class \"" +
                                  LookupString(attrs, TString(DataConnection::attrClass)) +
                                  u"\" are not available on this system.",
                              DataSourceExceptionType::UnsupportedPlatform);
}

} // namespace

void RegisterDesktopDataSources::RegisterPlatform() {
    for (std::u16string_view cls : {AccessConstants::valueClassAttr, ExcelConstants::valueClassAttr,
                                    ExcelDirectConstants::valueClassAttr, TextFileConstants::valueClassAttr,
                                    TextScanConstants::valueClassAttr, NetezzaConstants::valueClassAttr,
                                    ODataConstants::valueClassAttr, GenericODBCConstants::valueClassAttr}) {
        // Each class needs both steps: the first makes the name known, the second ties it to the
        // throwing factory.
        DataConnection::AddKnownDataConnection(TString(cls));
        RegisterConnectionImpl(TString(cls), &UnavailableConnection, nullptr, nullptr);
    }
}
