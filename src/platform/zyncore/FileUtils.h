#pragma once
// File helpers of the platform: existence, creation and removal, listing, times, name parts, the
// program's folder and unique temporary names. None throws; failures give false or empty results.

#include "platform/zyncore/DateTime.h"
#include "platform/zyncore/TPath.h"
#include "platform/zyncore/TString.h"

#include <vector>

bool FileExists(const TPath& path);
bool DirectoryExists(const TPath& path);
bool DirectoryExistsProg(const TPath& path);
// Creates the directory and any missing parents; true when it exists afterwards. On failure the
// reason goes to errorOutput when given.
bool CreateDirectory(const TPath& path, TString* errorOutput = nullptr);
// Removes a file, or a directory with its contents. True when nothing is left at the path; a
// failure is logged at severity 3.
bool RemovePath(const TPath& path);
// Names of the regular files in dir whose extension (without the dot, any case) is one of exts;
// all files when exts is empty. recursive also walks subfolders and gives names relative to dir
// with "/" between folders. Sorted ascending; empty when dir cannot be read.
std::vector<TString> ListFiles(const TPath& dir, const std::vector<TString>& exts, bool recursive);
// Last modification time in local time (DateTime::UTCFromLocal gives UTC); DateTime::OLEEpoch (unset)
// when the file cannot be read.
DateTime LastWriteTime(const TPath& path);
// The file name without its extension: "/a/report.tar.gz" gives "report.tar".
TString GetFileTitle(const TPath& path);
// The folder part: "/a/b/c.txt" gives "/a/b".
TString GetFileDirectory(const TPath& path);
TString JoinPath(const TString& folder, const TString& name);
// The folder of the running program (dirname of /proc/self/exe).
TPath GetModuleDirectory();
// A base folder of the user's files in the XDG layout: the variable's value when it is set and not
// empty, else underHome below $HOME ("XDG_CONFIG_HOME", ".config"); empty when neither is known.
TPath GetUserBaseDirectory(const char* variable, const char* underHome);

// Where temporary files go: folder empty means the default ($TMPDIR, else /tmp); prefix empty means
// "zyn"; extension with or without its dot, empty for none.
struct TempFileProperties {
    TString prefix;
    TString extension;
    TString folder;
};
TPath GetTempDirectory();
// Creates a new, uniquely named, empty file (mode 0600) and returns its path, so no other process
// can take the name between choosing and using it. Empty on failure.
TString GenerateTempFileName(const TempFileProperties& properties = {});
// The same, with the reason of a failure in errorOutput.
TPath CreateTempFile(const TempFileProperties& properties, TString* errorOutput = nullptr);
// A new, uniquely named directory (mode 0700); the extension is not used. Empty on failure.
TPath CreateTempDirectory(const TempFileProperties& properties, TString* errorOutput = nullptr);
