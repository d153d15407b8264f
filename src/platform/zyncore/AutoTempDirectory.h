#pragma once
// A temporary directory owned by this object: created (mode 0700, unique name) on construction and
// removed with its contents on destruction, unless Detach was called (to keep it for inspection).

#include "platform/zyncore/FileUtils.h"
#include "platform/zyncore/TPath.h"

class AutoTempDirectory {
public:
    // Throws VeltaraException when the directory cannot be created.
    explicit AutoTempDirectory(const TempFileProperties& properties = {});
    ~AutoTempDirectory();
    AutoTempDirectory(const AutoTempDirectory&) = delete;
    AutoTempDirectory& operator=(const AutoTempDirectory&) = delete;

    const TPath& GetPath() const { return m_path; }
    // Leaves the directory in place when this object is destroyed.
    void Detach() { m_detached = true; }
    bool IsDetached() const { return m_detached; }

private:
    TPath m_path;
    bool m_detached = false;
};
