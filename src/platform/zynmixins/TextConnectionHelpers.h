#pragma once
// Names of the text-file connections: the table a file becomes.

#include "platform/zyncore/TString.h"

class TextConnectionHelpers {
public:
    // The file name with the dot of its extension written as "#": "orders.csv" gives "orders#csv"; a name
    // without extension stays as it is. Any folder part of the argument is dropped.
    static TString TableFromFile(const TString& fileName);
};
