#pragma once
// A data-source archive opened into a private temporary folder (0700) that goes with the object: the
// definition document and, when asked, the data files. Archives are zip files (libzip).

#include "platform/zyncore/AutoTempDirectory.h"
#include "platform/zyncore/TPath.h"

#include <memory>

class ArchiveFile {
public:
    static constexpr const char16_t* kDocumentName = u"datasource.xml";
    static constexpr const char16_t* kDataFolder = u"Data";
    static constexpr const char16_t* kExtractName = u"Data/extract.sqlite";

    // What OpenArchiveDatasource extracts: bit 1 the document, bit 2 the data files (mode 3: both).
    static constexpr int kDocument = 1;
    static constexpr int kDataFiles = 2;

    ArchiveFile();
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    const TPath& GetFolder() const { return m_folder.GetPath(); }
    // The extracted definition document.
    TPath GetDocumentPath() const { return GetFolder() / TPath(kDocumentName); }
    // A file of the archive by its entry name ("Data/extract.sqlite"); it may not exist.
    TPath GetEntryPath(const TString& entry) const { return GetFolder() / TPath(entry); }

private:
    AutoTempDirectory m_folder;
};

// Opens the archive at path and extracts what the mode asks for. An archive that cannot be read, has
// no document, or holds an entry whose name is absolute or climbs with ".." (also with "\"), or a link,
// raises VeltaraException and extracts nothing that stays.
std::unique_ptr<ArchiveFile> OpenArchiveDatasource(const TString& path, int mode);
