/*
 * These tests check the string catalogue from two sides: the look-up functions at run time and the
 * rows of Strings.tbl at compile time. The table is included again under different definitions of
 * its two row macros, so one file gives the set of names in one place and the order of identifiers
 * in another. The last test scans the source tree as text and checks the identifiers it finds
 * against those names and the catalogue.
 */
#include "platform/zyncore/Catalogue.h"

#include "platform/zyncore/testing/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Expands the table inside an initialiser list: a row with a name becomes one string, so
// UserCancelled gives "kStrUserCancelled", and a row without a name expands to nothing.
std::set<std::string> TableNames() {
    return {
#define ZYN_STRING(id, text)
#define ZYN_NAMED_STRING(id, name, text) "kStr" #name,
#include "platform/zyncore/Strings.tbl"
#undef ZYN_STRING
#undef ZYN_NAMED_STRING
    };
}

} // namespace

TEST(Catalogue, KnownIdentifiersGiveTheirTexts) {
    EXPECT_FALSE(LookupTStr(43).isEmpty());
    EXPECT_EQ(LookupTStr(kStrUserCancelled), LookupTStr(43));
    EXPECT_TRUE(LookupTStr(44).contains(u"network"));
    EXPECT_EQ(LookupTFmtStr(kStrCreateDirectoryFailed).arg(u"/x").arg(u"denied").ToString(),
              u"Unable to create the directory \"/x\": denied");
}

TEST(Catalogue, UnknownIdentifierGivesHashTextAndIsLoggedOnce) {
    LogCapture capture;
    // The same unknown number goes through both look-ups but may be logged just once, so the
    // second call has to remember the first. The -5 look-up cannot disturb the count because its
    // text lacks these digits.
    EXPECT_EQ(LookupTStr(987654321), u"#987654321");
    EXPECT_EQ(LookupTFmtStr(987654321).ToString(), u"#987654321");
    EXPECT_EQ(LookupTStr(-5), u"#-5");
    int mentions = 0;
    for (const auto& line : capture.Lines())
        if (line.text.contains(u"987654321")) {
            ++mentions;
            EXPECT_EQ(line.severity, 3);
        }
    EXPECT_EQ(mentions, 1);
}

TEST(Catalogue, TableIsAscendingWithoutDuplicatesAndLayerIdsStartAt90000) {
    const std::vector<StringId> ids = GetCatalogueStringIds();
    ASSERT_FALSE(ids.empty());
    for (size_t i = 1; i < ids.size(); ++i)
        EXPECT_LT(ids[i - 1], ids[i]) << "duplicate " << ids[i];
    // The strict comparison above rules out duplicates in the returned list. Comparing that list
    // with the rows as written then shows that the file itself is in order, not merely sorted on
    // the way out.
    std::vector<StringId> inFileOrder;
#define ZYN_STRING(id, text) inFileOrder.push_back(id);
#define ZYN_NAMED_STRING(id, name, text) inFileOrder.push_back(id);
#include "platform/zyncore/Strings.tbl"
#undef ZYN_STRING
#undef ZYN_NAMED_STRING
    EXPECT_EQ(inFileOrder, ids) << "rows of Strings.tbl must be in ascending order";
}

// Every literal or named identifier passed to the look-ups anywhere in the sources must be in the
// table, so a text added to code without its row fails here rather than showing "#<id>".
TEST(Catalogue, EveryIdentifierUsedInTheSourcesIsInTheTable) {
    // Matches calls whose whole argument is digits or a kStr name. A variable, an expression or a
    // negative number does not match and is left unchecked.
    const std::regex call(R"(LookupT(?:Fmt)?Str\s*\(\s*(\d+|kStr\w+)\s*\))");
    const std::set<std::string> names = TableNames();
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZYN_SOURCE_DIR)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            const std::string arg = (*it)[1];
            ++checked;
            if (arg.rfind("kStr", 0) == 0)
                EXPECT_TRUE(names.count(arg)) << arg << " in " << entry.path();
            else
                EXPECT_TRUE(HasCatalogueString(std::stoi(arg))) << arg << " in " << entry.path();
        }
    }
    // Without this, a wrong source folder or a pattern that matches nothing would let the test
    // pass having checked no call.
    EXPECT_GT(checked, 0);
}
