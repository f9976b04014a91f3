#include <cstdio>
#include <cstring>

#include "engine/platform/Relaunch.h"

// What the player starts on the desktop. The full program links SDL and its libraries (a hundred shared
// objects, tens of milliseconds before main), so the launcher answers `--version` on its own and hands
// everything else, arguments untouched, to the full program beside it.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("dabbly %s\n", DABBLY_VERSION);
        return 0;
    }
    return eng::platform::RunProgramBeside(DABBLY_FULL_PROGRAM, argv);
}
