/*
 * Unpacks a zip archive into the private folder of a new ArchiveFile, in two passes. The first
 * pass goes through the whole entry list, refuses the archive on a bad name or a link, and
 * collects the entries the mode asks for. The second creates the folder and writes those entries
 * one by one. Failures leave through Refuse, which throws, so the caller gets either a complete
 * ArchiveFile or an exception.
 */
#include "platform/zyndoc/ArchiveFile.h"

#include "platform/zyncore/FileUtils.h"
#include "platform/zyncore/VeltaraException.h"

#include <array>
#include <cctype>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace {

// zip_discard closes the archive without writing anything back, which suits one that is only read.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

[[noreturn]] void Refuse(const TString& archive, const TString& reason) {
    throw VeltaraException(
        std::vector<TString>{u"The data-source archive " + archive + u" cannot be opened.", reason});
}

// The name's elements, split at "/" and "\"; none when the name may not be written below the folder.
std::optional<std::vector<std::string>> SafeElements(const std::string& name) {
    // Absolute names are refused in both slash styles, and so are drive names such as "C:x".
    if (name.empty() || name[0] == '/' || name[0] == '\\' ||
        (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':'))
        return std::nullopt;
    std::vector<std::string> elements;
    std::string element;
    // The added "/" ends the last element, so it needs no handling after the loop. "Data/./a.txt"
    // gives "Data" and "a.txt", while "Data\..\a.txt" is refused at its second element, even
    // though it would still end inside the folder.
    for (char c : name + "/") {
        if (c == '/' || c == '\\') {
            if (element == "..")
                return std::nullopt;
            if (!element.empty() && element != ".")
                elements.push_back(element);
            element.clear();
        } else if (c == '\0') {
            return std::nullopt;
        } else {
            element += c;
        }
    }
    return elements;
}

bool IsLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // Entries made on Unix keep their file mode in the upper 16 bits of the attributes: 0xA1FF
    // there is octal 120777, a symbolic link. For other systems those bits are not read as a mode.
    return system == ZIP_OPSYS_UNIX && S_ISLNK(static_cast<mode_t>(attributes >> 16));
}

// Decides by the first element and the mode bits. With mode 1, "Data/extract.sqlite" gives 1 & 2 =
// 0 and is left out. A lone file called "Data" or a document in a subfolder matches neither case.
bool Wanted(const std::vector<std::string>& elements, int mode) {
    if (elements.size() == 1 && TString::fromUtf8(elements[0]) == TString(ArchiveFile::kDocumentName))
        return (mode & ArchiveFile::kDocument) != 0;
    if (elements.size() > 1 && TString::fromUtf8(elements[0]) == TString(ArchiveFile::kDataFolder))
        return (mode & ArchiveFile::kDataFiles) != 0;
    return false;
}

void Extract(zip_t* archive, zip_uint64_t index, const TPath& target, const TString& archivePath) {
    TString error;
    if (!CreateDirectory(target.Parent(), &error))
        Refuse(archivePath, error);
    const std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        Refuse(archivePath, TString::fromUtf8(zip_strerror(archive)));
    // O_EXCL makes the open fail when the file exists. Two different entry names can reach the
    // same target, since "Data/a" and "Data//a" split into the same elements.
    const int fd =
        ::open(target.GetStdPath().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        Refuse(archivePath, u"The entry cannot be written (it may be there twice): " + target.ToString());
    std::array<char, 65536> buffer{};
    bool failed = false;
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        const char* data = buffer.data();
        zip_int64_t left = n;
        // write may take fewer bytes than it was given, so the rest is offered again until the
        // block is used up.
        while (left > 0) {
            const ssize_t written = ::write(fd, data, static_cast<std::size_t>(left));
            if (written <= 0) {
                failed = true;
                break;
            }
            data += written;
            left -= written;
        }
        if (failed)
            break;
    }
    // close can report a write error that did not show before, so its result counts too. It runs
    // before Refuse throws, so a failed extraction does not leak the descriptor.
    if (::close(fd) != 0)
        failed = true;
    if (failed)
        Refuse(archivePath, u"The entry cannot be extracted: " + target.ToString());
}

} // namespace

ArchiveFile::ArchiveFile() : m_folder(TempFileProperties{u"zyn-archive", {}, {}}) {}

std::unique_ptr<ArchiveFile> OpenArchiveDatasource(const TString& path, int mode) {
    int error = 0;
    const std::unique_ptr<zip_t, ZipCloser> archive(zip_open(path.toStdString().c_str(), ZIP_RDONLY, &error));
    if (!archive) {
        // There is no archive object to ask for its error text when zip_open fails, so the code is
        // turned into text through a temporary zip_error_t. The text is copied before
        // zip_error_fini releases it.
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        const TString reason = TString::fromUtf8(zip_error_strerror(&details));
        zip_error_fini(&details);
        Refuse(path, reason);
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    struct Entry {
        zip_uint64_t index;
        std::vector<std::string> elements;
    };
    std::vector<Entry> wanted;
    bool hasDocument = false;
    // Every name is checked before anything is written.
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!name)
            Refuse(path, TString::fromUtf8(zip_strerror(archive.get())));
        const std::string text = name;
        const std::optional<std::vector<std::string>> safe = SafeElements(text);
        if (!safe)
            Refuse(path, u"The archive holds an entry outside its folder: " + TString::fromUtf8(text));
        if (IsLink(archive.get(), index))
            Refuse(path, u"The archive holds a link: " + TString::fromUtf8(text));
        const std::vector<std::string>& elements = *safe;
        // Folder entries, and names such as "." that leave no elements, are passed over; Extract
        // creates the parent folders it needs.
        if (text.back() == '/' || text.back() == '\\' || elements.empty())
            continue;
        // Noted whatever the mode is, so an archive without a document is refused even when only
        // the data files are asked for.
        if (elements.size() == 1 && TString::fromUtf8(elements[0]) == TString(ArchiveFile::kDocumentName))
            hasDocument = true;
        if (Wanted(elements, mode))
            wanted.push_back({index, elements});
    }
    if (!hasDocument)
        Refuse(path, u"The archive holds no data-source document.");

    // Owns the folder from here on: if an Extract below throws, the object is destroyed and the
    // files already written go with it.
    auto opened = std::make_unique<ArchiveFile>();
    for (const Entry& entry : wanted) {
        TPath target = opened->GetFolder();
        for (const std::string& element : entry.elements)
            target /= TPath(TString::fromUtf8(element));
        Extract(archive.get(), entry.index, target, path);
    }
    return opened;
}
