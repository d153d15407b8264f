#pragma once
// Names of the statistical-file connections: the file a table stands for.

#include "platform/zyncore/QualifiedName.h"

class StatTransferConnectionHelpers {
public:
    // The table's leaf with its last "#" written as the dot of the extension: "survey#sav" gives
    // "survey.sav"; a leaf without "#" stays as it is.
    static TString FileFromTable(const QualifiedName& table);
};
