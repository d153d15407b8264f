// Data-source archives: what each mode extracts, the private folder that goes with the archive, and the
// entries that make the whole archive refused before anything is written.

#include "platform/zyndoc/ArchiveFile.h"

#include "platform/zyncore/VeltaraException.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/http/CrewbaseServerStandIn.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

namespace {

using standin::CrewbaseServerStandIn;

// Keeps the archives under test in m_dir and points TMPDIR at the separate m_tmp, so whatever
// extraction leaves behind shows up in TemporaryEntries() without the archives themselves being
// counted.
class ArchiveFileTest : public ::testing::Test {
protected:
    TString Write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = m_dir / name;
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // the path is handed out.
        std::ofstream(path, std::ios::binary) << bytes;
        return TString::fromUtf8(path.string());
    }

    std::vector<std::filesystem::path> TemporaryEntries() const {
        std::vector<std::filesystem::path> entries;
        for (const auto& entry : std::filesystem::directory_iterator(m_tmp.Path()))
            entries.push_back(entry.path());
        return entries;
    }

    TempDir m_dir{"zynarchive"};
    TempDir m_tmp{"zynarchivetmp"};
    // Must stay below m_tmp: members are initialised in declaration order and this one reads its
    // path.
    ScopedEnv m_env{"TMPDIR", m_tmp.Path().string()};
};

TEST_F(ArchiveFileTest, ExtractsWhatTheModeAsksForIntoAPrivateFolderThatGoesWithIt) {
    const TString archive = Write(
        "a.zip",
        CrewbaseServerStandIn::MakeArchive({
            {"datasource.xml",      "<datasource/>"},
            {"Data/extract.sqlite", "rows"         },
            {"notes.txt",           "other"        }
    }));
    std::filesystem::path folder;
    {
        const std::unique_ptr<ArchiveFile> both = OpenArchiveDatasource(archive, 3);
        // Copied out of the inner scope so that the folder can still be looked for after the
        // archive object is gone.
        folder = both->GetFolder().GetStdPath();
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        // The mask drops the file-type bits; 0700 leaves access to the owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(folder.parent_path(), m_tmp.Path());
        EXPECT_TRUE(std::filesystem::exists(both->GetDocumentPath().GetStdPath()));
        EXPECT_TRUE(std::filesystem::exists(both->GetEntryPath(ArchiveFile::kExtractName).GetStdPath()));
        EXPECT_FALSE(std::filesystem::exists(folder / "notes.txt"));

        // Opened while the first archive is still alive, so both folders exist side by side. The
        // same zip holds an extract, but this mode leaves it packed; GetEntryPath still gives a
        // path for it, and only the file is absent.
        const std::unique_ptr<ArchiveFile> document = OpenArchiveDatasource(archive, ArchiveFile::kDocument);
        EXPECT_TRUE(std::filesystem::exists(document->GetDocumentPath().GetStdPath()));
        EXPECT_FALSE(std::filesystem::exists(document->GetEntryPath(ArchiveFile::kExtractName).GetStdPath()));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(TemporaryEntries().empty());
}

TEST_F(ArchiveFileTest, RefusesEntriesOutsideItsFolderAndLeavesNothing) {
    // Covers a plain climb, an absolute path, a climb hidden behind a valid folder, and the
    // backslash and drive-letter forms. In Data/../../evil the first .. returns to the root and
    // the second leaves it.
    const std::vector<std::string> names{"../evil.txt", "/etc/evil", "Data/../../evil", "Data\\..\\..\\evil",
                                         "C:\\evil"};
    for (const std::string& name : names) {
        // The harmless document comes first, so a check made entry by entry during extraction
        // would already have written it when the bad name is met.
        const TString archive = Write("bad.zip", CrewbaseServerStandIn::MakeArchive({
                                                     {"datasource.xml", "<datasource/>"},
                                                     {name,             "x"            }
        }));
        try {
            OpenArchiveDatasource(archive, 3);
            // Records the failure without leaving the loop, so the remaining names are still
            // tried.
            ADD_FAILURE() << name;
        } catch (const VeltaraException& e) {
            EXPECT_NE(e.GetConcatenatedMessages().toStdString().find("outside its folder"), std::string::npos)
                << name;
        }
        // A climb by one level from the private folder would land directly in m_tmp, so an empty
        // listing rules out both an escaped file and a leftover folder.
        EXPECT_TRUE(TemporaryEntries().empty()) << name;
        EXPECT_FALSE(std::filesystem::exists(m_dir.Path().parent_path() / "evil.txt"));
    }
}

TEST_F(ArchiveFileTest, RefusesLinksArchivesWithoutDocumentAndDamagedFiles) {
    const std::filesystem::path linked = m_dir / "link.zip";
    int error = 0;
    zip_t* archive = zip_open(linked.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(archive);
    // Both strings must outlive zip_close: the sources are created with a final argument of 0, so
    // libzip neither copies nor frees the buffers, and it reads them only on closing.
    const std::string document = "<datasource/>";
    const std::string target = "/etc/passwd";
    zip_file_add(archive, "datasource.xml", zip_source_buffer(archive, document.data(), document.size(), 0),
                 0);
    const zip_int64_t index = zip_file_add(archive, "Data/extract.sqlite",
                                           zip_source_buffer(archive, target.data(), target.size(), 0), 0);
    // For Unix entries the file mode sits in the upper 16 bits of the external attributes, hence
    // the shift. S_IFLNK marks the entry as a symbolic link, whose content is then the link's
    // target.
    zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    ASSERT_EQ(zip_close(archive), 0);

    // Pairs each archive with a part of the message it must raise, so a refusal for the wrong
    // reason fails too.
    const std::vector<std::pair<TString, std::string>> cases{
        {TString::fromUtf8(linked.string()),                                   "a link"          },
        { Write("nodoc.zip", CrewbaseServerStandIn::MakeArchive({{"Data/extract.sqlite", "x"}})),
         "no data-source document"},
        {                                                                Write("damaged.zip",                                                   "not a zip file"), "cannot be opened"},
    };
    for (const auto& [path, expected] : cases) {
        try {
            OpenArchiveDatasource(path, 3);
            ADD_FAILURE() << expected;
        } catch (const VeltaraException& e) {
            EXPECT_NE(e.GetConcatenatedMessages().toStdString().find(expected), std::string::npos)
                << e.GetConcatenatedMessages().toStdString();
        }
    }
    EXPECT_TRUE(TemporaryEntries().empty());
}

} // namespace
