#pragma once
// What a workbook document needs from the document layer: where its temporary files go.

#include "platform/zyncore/FileUtils.h"
#include "platform/zynsys/RefCntObject.h"

class ZyndocServices : public RefCntObject {
public:
    explicit ZyndocServices(TempFileProperties temporaryFiles)
        : m_temporaryFiles(std::move(temporaryFiles)) {}

    const TempFileProperties& GetTemporaryFiles() const { return m_temporaryFiles; }

private:
    TempFileProperties m_temporaryFiles;
};
