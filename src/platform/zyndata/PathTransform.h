#pragma once
// Maps the file paths a document names when the document is written somewhere else (packaged, moved,
// published): a writer hands every local path through it.

#include "platform/zyncore/TString.h"

class PathTransform {
public:
    virtual ~PathTransform() = default;
    // The path to write for a path of the connection.
    virtual TString Transform(const TString& path) const = 0;
};
