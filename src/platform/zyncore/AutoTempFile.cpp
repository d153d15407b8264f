/*
 * Ties a temporary file to an object's lifetime; both constructors end in the same creation step
 * and throw when it yields no path.
 */
#include "platform/zyncore/AutoTempFile.h"

#include "platform/zyncore/VeltaraException.h"

AutoTempFile::AutoTempFile(const TString& prefix, const TString& extension, const TString& folder)
    : AutoTempFile(TempFileProperties{prefix, extension, folder}) {}

AutoTempFile::AutoTempFile(const TempFileProperties& properties) {
    TString error;
    m_path = CreateTempFile(properties, &error);
    if (m_path.IsEmpty())
        throw VeltaraException(TString(u"Unable to create a temporary file: ") + error);
}

AutoTempFile::~AutoTempFile() {
    RemovePath(m_path);
}

void AutoTempFile::SetPath(const TPath& path) {
    // Setting the same path again must not delete the file the object goes on owning.
    if (m_path.Compare(path) != 0)
        RemovePath(m_path);
    m_path = path;
}
