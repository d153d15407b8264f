#pragma once
// The ODBC protocol of the SQL connectors: a connector's builder writes the connect-string parts and
// normalises the attribute map; this base joins the parts, connects and keeps the normalised map.

#include "platform/zynmixins/ODBCProtocol.h"

#include <set>
#include <vector>

class SQLODBCProtocol : public ODBCProtocol {
public:
    using ConnectStringBuilder = void (*)(ConnectionAttributes& attrs, std::vector<TString>& parts);

    // Runs builder on a copy of attrs, connects with the parts joined by ';' and keeps the copy.
    SQLODBCProtocol(const ConnectionAttributes& attrs, ConnectStringBuilder builder);

    // Runs the connection's initial SQL, when it has one.
    void InitSession() override;

    // The installed name equal to wanted, else the first equal ignoring case; empty when none.
    static TString MatchDriver(const std::set<TString>& installed, const TString& wanted);
};
