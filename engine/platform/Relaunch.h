#pragma once

// The desktop launcher's half of start-up. The program the player starts is a small launcher that loads
// no library: it answers the questions that need none (the version) at once and hands every other command
// to the full program installed beside it, which links the engine and its libraries.
namespace eng::platform {
// Replaces this process with the program named `program` in this executable's folder, with the same
// arguments (argv[0] included) and environment. Returns only when that failed: it prints one line saying
// why on stderr and returns the exit status to end with.
int RunProgramBeside(const char* program, char** argv);
}  // namespace eng::platform
