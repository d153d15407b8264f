#pragma once
// The SAP connections defined on this machine: the entries of the SAP logon file (saplogon.ini),
// found through the environment variable SAPLOGON_INI_FILE. No file means no defined connection.

#include "platform/zyncore/TPath.h"
#include "platform/zyndata/ConnectionAttributes.h"

#include <map>
#include <vector>

class SapBWConnectionHelpers {
public:
    // The attribute of an entry's SAP system number.
    static constexpr std::u16string_view attrSystemNumber = u"sap-system-number";

    // The logon file; empty when SAPLOGON_INI_FILE is not set.
    static TPath LocateSapLogonIniFile();
    // The entry names in file order ([Description] ItemN), and for each name its server ([Server]
    // ItemN) and system number ([Database] ItemN). A file that cannot be read gives none.
    static void GetDefinedConnections(std::vector<TString>& names,
                                      std::map<TString, ConnectionAttributes>& connections);
};
