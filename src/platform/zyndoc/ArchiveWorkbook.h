#pragma once
// A workbook stored as a data-source archive: empty until an archive is opened into it, then the
// extracted archive, kept while the workbook lives.

#include "platform/zyndoc/ArchiveFile.h"

#include <memory>

class ArchiveWorkbook {
public:
    ArchiveWorkbook() = default;
    ArchiveWorkbook(const ArchiveWorkbook&) = delete;
    ArchiveWorkbook& operator=(const ArchiveWorkbook&) = delete;

    // Opens the archive (OpenArchiveDatasource) in place of any opened before.
    void Open(const TString& path, int mode);
    bool IsOpen() const { return static_cast<bool>(m_archive); }
    // Only when open; a logic exception otherwise.
    const ArchiveFile& GetArchive() const;

private:
    std::unique_ptr<ArchiveFile> m_archive;
};
