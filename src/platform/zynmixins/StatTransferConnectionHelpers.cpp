/*
 * Finds a statistical file's name from its table by rewriting only the last "#" of the leaf, so
 * "a#b#sav" becomes "a#b.sav".
 */
#include "platform/zynmixins/StatTransferConnectionHelpers.h"

TString StatTransferConnectionHelpers::FileFromTable(const QualifiedName& table) {
    TString file = table.GetLeafValue();
    if (const int hash = file.ReverseFind(u'#'); hash >= 0)
        file[static_cast<std::size_t>(hash)] = u'.';
    return file;
}
