#include <cstdio>
#include <cstring>

#include "engine/platform/Relaunch.h"

// What the player starts on the desktop. The game links SDL and its libraries (tens of shared objects,
// milliseconds before main), so the launcher answers `--version` on its own and hands everything else,
// arguments untouched, to the game beside it: the headless build where there is one (it passes a command
// that wants a window on to the full program), else the full program.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("dabbly %s\n", DABBLY_VERSION);
        return 0;
    }
    return eng::platform::RunProgramBeside(DABBLY_FIRST_PROGRAM, argv);
}
