/*
 * Holds at most one opened archive; if opening another throws, the one held before stays in place.
 */
#include "platform/zyndoc/ArchiveWorkbook.h"

#include "platform/zyncore/VeltaraException.h"

void ArchiveWorkbook::Open(const TString& path, int mode) {
    m_archive = OpenArchiveDatasource(path, mode);
}

const ArchiveFile& ArchiveWorkbook::GetArchive() const {
    if (!m_archive)
        ThrowLogicException(u"ArchiveWorkbook.cpp", __LINE__, u"m_archive");
    return *m_archive;
}
