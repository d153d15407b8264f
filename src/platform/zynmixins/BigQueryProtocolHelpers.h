#pragma once
// The rules a BigQuery connection follows to choose its protocol and its billing project: the native
// REST protocol unless the connection asks for the ODBC driver, and the public data sets as the one
// shared project, whose queries run (and are billed) in a project of the user's own.

#include "platform/zyndata/ConnectionAttributes.h"

class BigQueryProtocolHelpers {
public:
    // False only when the protocol attribute (BigQueryConstants::attrConnectionProtocol) names ODBC.
    static bool PreferNativeProtocol(const ConnectionAttributes& attrs);
    // True when the connection reads the public data sets: its catalog, or its project when it has no
    // catalog, is BigQueryConstants::valuePublicDataProject.
    static bool IsSharedProject(const ConnectionAttributes& attrs);
    // The catalog of the user's first own project in name order (project name to catalog); empty when
    // the user has none.
    static TString FindOwnedProject(const ConnectionAttributes& projects);
};
