/*
 * Maps a file extension to an ODBC driver name, comparing in lower case so that "Book.XLS" matches
 * ".xls".
 */
#include "platform/zynmixins/AccessConnection.h"

#include "platform/zyncore/TPath.h"

TString AccessConnection::DriverForFile(const TString& path) {
    const TString extension = TPath(path).Extension().toLower();
    if (extension == TString(u".mdb"))
        return u"Microsoft Access Driver (*.mdb)";
    if (extension == TString(u".xls"))
        return u"Microsoft Excel Driver (*.xls)";
    if (extension == TString(u".xlsx") || extension == TString(u".xlsm") || extension == TString(u".xlsb"))
        return u"Microsoft Excel Driver (*.xls, *.xlsx, *.xlsm, *.xlsb)";
    // ".accdb" has no test of its own and ends here with unknown extensions.
    return u"Microsoft Access Driver (*.mdb, *.accdb)";
}
