#include "platform/zynmixins/SQLODBCProtocol.h"

#include "platform/zyndata/DataConnection.h"
#include "platform/zynmixins/ODBCConnectStringConstants.h"

SQLODBCProtocol::SQLODBCProtocol(const ConnectionAttributes& attrs, ConnectStringBuilder builder)
    : ODBCProtocol(attrs) {
    ConnectionAttributes normalised = attrs;
    std::vector<TString> parts;
    if (builder)
        builder(normalised, parts);
    TString text = JoinString(parts, ODBCConnectStringConstants::SEP_PARAM);
    try {
        Connect(text);
    } catch (...) {
        WipeTString(text);
        for (TString& part : parts)
            WipeTString(part);
        throw;
    }
    // the joined text and its parts hold the password
    WipeTString(text);
    for (TString& part : parts)
        WipeTString(part);
    GetMutableConnectionAttributes() = std::move(normalised);
}

void SQLODBCProtocol::InitSession() {
    EstablishInitialSQLImpl(u"SQLODBCProtocol::InitSession");
}

TString SQLODBCProtocol::MatchDriver(const std::set<TString>& installed, const TString& wanted) {
    if (installed.count(wanted) != 0)
        return wanted;
    for (const TString& name : installed)
        if (name.EqualsIgnoreCase(wanted))
            return name;
    return {};
}
