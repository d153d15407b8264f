#pragma once
// Connection-attribute names of the ODBC connections.

struct ODBCConstants {
    // A connect-string fragment of extra name=value pairs that the user adds to a connection.
    static constexpr const char16_t* attrODBCConnectStringExtras = u"odbc-connect-string-extras";
};
