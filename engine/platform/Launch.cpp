/*
 * Starts another program without waiting for it to end, and reports this process's number.
 * OpenerCommand builds the list that RunProgram takes, with the address last, since the SDL branch
 * uses only that element.
 */
#include "engine/platform/Launch.h"

#include <SDL.h>

#include "engine/Log.h"

#if (defined(__unix__) || defined(__APPLE__)) && !defined(__ANDROID__)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#define DABBLY_HAVE_SPAWN 1
#elif defined(__ANDROID__)
#include <unistd.h>
#endif

namespace eng::platform {
std::vector<std::string> OpenerCommand(const std::string& uri) {
#if defined(__APPLE__)
    return {"open", uri};
#else
    return {"xdg-open", uri};
#endif
}

bool RunProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
#ifdef DABBLY_HAVE_SPAWN
    // Openers hand the address on and end; collect the ones that have since the last call.
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp finds the end of the arguments by this null. The pointers borrow argv's
    // strings, which outlive the call.
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // The error comes back as the result, and zero says only that the program started, not that it
    // succeeded.
    if (rc != 0) Log("open: could not start " + argv[0]);
    return rc == 0;
#else
    return SDL_OpenURL(argv.back().c_str()) == 0;
#endif
}

unsigned long ProcessId() {
#if defined(__unix__) || defined(__APPLE__)
    return static_cast<unsigned long>(::getpid());
#else
    return 0;
#endif
}
}  // namespace eng::platform
