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

// The value of GLIBC_TUNABLES the full program is started with, given the one in the environment (null when
// unset): the heap hands out large blocks (decoded pictures, the screen, a screenshot's bytes) from memory
// backed by huge pages and keeps them for reuse, instead of mapping each one afresh and faulting it in 4 KB
// at a time (14,000 page faults for one lobby screenshot before, about 1,000 after). Ours come first, so
// whatever the environment already sets wins.
std::string MemoryTunables(const char* existing);
}  // namespace eng::platform
