#pragma once
// Keys and separators of ODBC connect strings, shared by every ODBC protocol's connect-string builder.

struct ODBCConnectStringConstants {
    static constexpr const char16_t* KEY_DRIVER = u"DRIVER";
    static constexpr const char16_t* KEY_DSN = u"DSN";
    static constexpr const char16_t* KEY_FILEDSN = u"FILEDSN";
    static constexpr const char16_t* KEY_SAVEFILE = u"SAVEFILE";
    static constexpr const char16_t* KEY_SERVER = u"SERVER";
    static constexpr const char16_t* KEY_DATABASE = u"DATABASE";
    static constexpr const char16_t* KEY_PORT = u"PORT";
    static constexpr const char16_t* KEY_UID = u"UID";
    static constexpr const char16_t* KEY_PWD = u"PWD";
    static constexpr const char16_t* SEP_PARAM = u";";
    static constexpr const char16_t* SEP_EQ = u"=";
    // Characters that make a value braced; FormatKeyValuePair always adds ";{}=" and edge blanks.
    static constexpr const char16_t* SPECIAL_CHARS = u"[]{}(),;?*=!@ ";
};
