#pragma once
// What a document is written for: the document version the writers target (features of newer
// versions are left out of older documents).

#include "platform/zyncore/VersionNumber.h"

class XMLOutputContext {
public:
    // The version of the documents this build writes.
    static VersionNumber CurrentDocumentVersion() { return VersionNumber(8, 3, 0); }

    XMLOutputContext() : m_targetVersion(CurrentDocumentVersion()) {}
    explicit XMLOutputContext(VersionNumber targetVersion) : m_targetVersion(std::move(targetVersion)) {}

    const VersionNumber& GetTargetDocumentVersion() const { return m_targetVersion; }

private:
    VersionNumber m_targetVersion;
};
