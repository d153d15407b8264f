#pragma once
// A temporary file owned by this object: created empty (mode 0600, unique name) on construction and
// removed when the object is destroyed. SetPath hands ownership over to another file.

#include "platform/zyncore/FileUtils.h"
#include "platform/zyncore/TPath.h"

class AutoTempFile {
public:
    // Empty texts take the defaults of TempFileProperties. Throws VeltaraException when the file
    // cannot be created.
    AutoTempFile(const TString& prefix = {}, const TString& extension = {}, const TString& folder = {});
    explicit AutoTempFile(const TempFileProperties& properties);
    ~AutoTempFile();
    AutoTempFile(const AutoTempFile&) = delete;
    AutoTempFile& operator=(const AutoTempFile&) = delete;

    const TPath& GetPath() const { return m_path; }
    // The object now owns path: that file is removed on destruction. The file owned so far is removed
    // at once unless it is the same path, so no temporary file is left behind.
    void SetPath(const TPath& path);

private:
    TPath m_path;
};
