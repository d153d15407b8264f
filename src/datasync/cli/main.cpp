// ZynOnlineSyncClientCmd: the command-line program of the sync client.

#include "datasync/cli/CommandProgram.h"

int main(int argc, char** argv) {
    return DataSync::RunCommandProgram(argc, argv);
}
