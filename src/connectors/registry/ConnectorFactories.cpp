/*
 * Picks one of two protocol creators from the connection attributes and runs it on a private copy
 * of them. The native and MySQL choices share one decision helper, which may write the
 * native-protocol attribute into the copy before the creator sees it. The location choice only
 * reads its attribute and makes no connection.
 */
#include "connectors/registry/ConnectorFactories.h"

#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnectionCustomization.h"
#include "platform/zyndata/DataConnectionFactory.h"

namespace {
const TString kNativeProtocolCustomization = u"CAP_ODBC_USE_NATIVE_PROTOCOL";

// "no" chooses the first creator; anything else sets "yes" and chooses the second.
ProtocolRef ChooseByNativeAttribute(ConnectionAttributes& attrs, Protocol::Creator whenNo,
                                    Protocol::Creator otherwise) {
    const TString key(DataConnection::attrNativeODBCProtocol);
    if (LookupString(attrs, key) == TString(DataConnection::valueNoAttr))
        return whenNo(attrs);
    // Overwrites whatever value was there, so the second creator finds a definite "yes"; on the
    // first path the "no" stays as it is.
    attrs[key] = TString(DataConnection::valueYesAttr);
    return otherwise(attrs);
}
} // namespace

ProtocolRef CreateNativeChoiceProtocol(const ConnectionAttributes& attrs, Protocol::Creator oleDb,
                                       Protocol::Creator odbc) {
    // Has to be writable: the customization below and the choice helper both set the native
    // attribute, and the incoming map is const.
    ConnectionAttributes copy = attrs;
    // Held until the protocol exists; the connection is not otherwise used.
    const RefCntPtr<DataConnection> connection = DataConnectionFactory::CreateConnection(copy);
    const DataConnectionCustomization::Map customizations =
        DataConnectionCustomization::UnflattenCustomizations(
            LookupString(copy, TString(DataConnection::attrProtocolCustomizations)));
    const auto customized = customizations.find(kNativeProtocolCustomization);
    // An empty customization counts as unset and leaves the attribute alone. With the attribute
    // "no" and the customization "yes", the copy becomes "yes" and the ODBC creator runs.
    if (customized != customizations.end() && !customized->second.empty())
        copy[TString(DataConnection::attrNativeODBCProtocol)] = customized->second;
    return ChooseByNativeAttribute(copy, oleDb, odbc);
}

ProtocolRef CreateMySQLChoiceProtocol(const ConnectionAttributes& attrs, Protocol::Creator myOdbc,
                                      Protocol::Creator mySqlOdbc) {
    ConnectionAttributes copy = attrs;
    return ChooseByNativeAttribute(copy, myOdbc, mySqlOdbc);
}

ProtocolRef CreateLocationChoiceProtocol(const ConnectionAttributes& attrs, Protocol::Creator local,
                                         Protocol::Creator olap) {
    ConnectionAttributes copy = attrs;
    if (LookupString(copy, TString(GeminiConstants::attrGeminiExcelLocation)) ==
        TString(GeminiConstants::valueLocalExcelAttr))
        return local(copy);
    return olap(copy);
}

bool AlwaysConnectOnThread(const ConnectionAttributes&) {
    return true;
}
