/*
 * Ties a temporary directory to an object's lifetime, turning a failed creation into an exception.
 */
#include "platform/zyncore/AutoTempDirectory.h"

#include "platform/zyncore/VeltaraException.h"

AutoTempDirectory::AutoTempDirectory(const TempFileProperties& properties) {
    TString error;
    m_path = CreateTempDirectory(properties, &error);
    // Throwing here skips the destructor, so RemovePath is not called for an empty path.
    if (m_path.IsEmpty())
        throw VeltaraException(TString(u"Unable to create a temporary directory: ") + error);
}

AutoTempDirectory::~AutoTempDirectory() {
    if (!m_detached)
        RemovePath(m_path);
}
