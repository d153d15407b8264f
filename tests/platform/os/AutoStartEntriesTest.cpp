/*
 * Checks the three parts of an autostart entry: the file name derived from a display name, the
 * Exec line written for a program path, and the command read back from an entry. Formatting and
 * parsing are tested as a round trip, and then a formatted line is given to a real shell, because
 * a parser that mirrors a quoting mistake would hide it.
 */
#include "platform/os/AutoStartEntries.h"

#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

TEST(AutoStartEntries, FileNamesAreReadableAndNeverShared) {
    const fs::path folder = "/x";
    const auto name = [&](const TString& value) {
        return os::AutoStartEntryPath(folder, value).filename().string();
    };
    EXPECT_EQ(name(u"Veltara Online Sync Client"), "veltara-online-sync-client.desktop");
    EXPECT_EQ(name(u"VELTARA online SYNC client"), "veltara-online-sync-client.desktop") << "case is ignored";
    // A blank is written as '-', so a literal '-' has to become %2D; otherwise "a-b" and "a b"
    // would end up in the same file.
    EXPECT_EQ(name(u"a-b"), "a%2Db.desktop") << "differs from \"a b\"";
    EXPECT_EQ(name(u"../up/x"), "..%2Fup%2Fx.desktop") << "never leaves the folder";
    // The escape works on UTF-8 bytes: U+00FC is the two bytes C3 BC and gives %C3%BC, while the
    // ASCII letter Z is only lowered.
    EXPECT_EQ(name(u"Z\u00fcrich"), "z%C3%BCrich.desktop");
    EXPECT_EQ(os::AutoStartEntryPath(folder, u"../x").parent_path(), folder);
}

TEST(AutoStartEntries, ProgramPathsSurviveQuotingAndTheShellStartsThem) {
    // The characters that the desktop-entry rules escape, and blanks.
    const std::vector<std::string> paths = {"/opt/Sync/ZynOnlineSyncClient.exe",
                                            "/opt/my sync/p",
                                            "/opt/q\"uote/p",
                                            "/opt/$HOME/`id`/p",
                                            "/opt/back\\slash/p",
                                            "/opt/100%/p"};
    for (const std::string& path : paths) {
        const std::string entry = os::FormatAutoStartEntry(u"Name", TString::fromUtf8(path));
        EXPECT_EQ(os::ParseAutoStartEntryCommand(entry).toUtf8(), path) << entry;
    }

    // Without '%' (a desktop field code), the unescaped Exec is a shell word that runs the program.
    TempDir dir("zynautostart");
    // The folder name holds a blank, a dollar sign, backquotes, a backslash and double quotes, all
    // of which the shell would act on if they were left unquoted. The script writes to its first
    // argument, which proves that it ran and that the path was taken as one word.
    const fs::path program = dir.WriteFile("a $dir/`x`\\\"q\"/run me", "#!/bin/sh\necho started > \"$1\"\n");
    fs::permissions(program, fs::perms::owner_all);
    const std::string entry = os::FormatAutoStartEntry(u"N", TString::fromUtf8(program.string()));
    const std::string exec = entry.substr(entry.find("Exec=") + 5,
                                          entry.find('\n', entry.find("Exec=")) - entry.find("Exec=") - 5);
    std::string unescaped;
    // Undoes the entry file's own escape layer, where two backslashes stand for one. A backslash
    // before another character is kept, since it belongs to the shell quoting: \\$ in the file
    // becomes \$, which the shell reads as a plain dollar sign.
    for (std::size_t i = 0; i < exec.size(); ++i)
        unescaped += exec[i] == '\\' && i + 1 < exec.size() && exec[i + 1] == '\\' ? exec[++i] : exec[i];
    const fs::path marker = dir / "marker";
    const std::string command = unescaped + " '" + marker.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(marker);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "started");
}

TEST(AutoStartEntries, ReadsTheExecOfTheMainGroupOnly) {
    struct Case {
        const char* content;
        const char* command;
    };
    // A command that is one quoted word loses its quotes, but with arguments behind it the text is
    // kept as written. Blanks around the value are dropped, and %% becomes a single %.
    const Case cases[] = {
        {"[Desktop Entry]\nType=Application\nExec = \"/a b/c\"  \n",              "/a b/c"                 },
        {"[Desktop Entry]\r\nExec=\"/a\"\r\n",                                    "/a"                     },
        {"[Desktop Entry]\nExec=/usr/bin/tool --flag %%u\n",                      "/usr/bin/tool --flag %u"},
        {"[Desktop Entry]\nExec=\"/a\" --minimised\n",                            "\"/a\" --minimised"     },
        {"[Desktop Entry]\n# Exec=/commented\nExec[de]=/localised\nExec=/real\n", "/real"                  },
        {"[Desktop Action x]\nExec=/action\n[Desktop Entry]\nName=n\n",           ""                       },
        {"[Desktop Entry]\nName=n\n",                                             ""                       },
        {"",                                                                      ""                       },
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::ParseAutoStartEntryCommand(c.content).toUtf8(), c.command) << c.content;
}
