#pragma once
#include <string>

// The desktop launcher's half of start-up. The program the player starts is a small launcher that loads
// no library: it answers the questions that need none (the version) at once and hands every other command
// to the full program installed beside it, which links the engine and its libraries.
namespace eng::platform {
// Replaces this process with the program named `program` in this executable's folder, with the same
// arguments (argv[0] included) and environment. Returns only when that failed: it prints one line saying
// why on stderr and returns the exit status to end with.
// Before that it sets the C library's memory settings (see MemoryTunables).
int RunProgramBeside(const char* program, char** argv);

// The value of GLIBC_TUNABLES the game is started with, given the one in the environment (null when
// unset): the C library's heap asks for huge pages, so the thousands of small blocks a screen is built
// from fault in 2 MB at a time instead of 4 KB, and blocks up to 32 MB (decoded pictures, shapes, the
// drawing surface) are taken from that heap too instead of each being mapped alone in 4 KB pages and
// unmapped again when freed: a lobby screenshot faults ~500 pages instead of ~4,600. Ours come first, so
// whatever the environment already sets wins.
std::string MemoryTunables(const char* existing);
}  // namespace eng::platform
