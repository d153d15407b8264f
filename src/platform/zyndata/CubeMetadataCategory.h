#pragma once
// Kinds of cube metadata a cube configuration lists for the user to browse. Only the numbers are
// fixed.

struct CubeMetadataCategory {
    enum : int {
        Dimensions = 0,
        Measures = 1,
        NamedSets = 2,
    };
};
