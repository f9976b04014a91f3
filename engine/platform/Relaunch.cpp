#include "engine/platform/Relaunch.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

// Only the C and C++ runtimes here (no SDL, no engine): this file is all the launcher links.
namespace eng::platform {
namespace {
// This executable's folder, without the trailing slash; empty when the system cannot say.
std::string OwnFolder(const char* argv0) {
    std::string self;
#if defined(__linux__)
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) self.assign(buf, static_cast<std::size_t>(n));
#elif defined(__APPLE__)
    char buf[4096];
    std::uint32_t size = sizeof buf;
    if (_NSGetExecutablePath(buf, &size) == 0) self = buf;
#endif
    if (self.empty() && argv0 && std::strchr(argv0, '/')) self = argv0;
    auto slash = self.rfind('/');
    return slash == std::string::npos ? std::string() : self.substr(0, slash);
}
}  // namespace

std::string MemoryTunables(const char* existing) {
    // 32 MB is the largest threshold the C library takes.
    const std::string ours = "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=33554432";
    if (!existing || !*existing) return ours;
    if (std::string(existing).rfind(ours, 0) == 0) return existing;  // handed on once already
    return ours + ":" + existing;
}

int RunProgramBeside(const char* program, char** argv) {
    std::string folder = OwnFolder(argv[0]);
    if (folder.empty()) {
        std::fprintf(stderr, "dabbly: cannot tell which folder this program is in, so %s cannot be found\n", program);
        return 127;
    }
    std::string path = folder + "/" + program;
#if defined(__GLIBC__)
    ::setenv("GLIBC_TUNABLES", MemoryTunables(std::getenv("GLIBC_TUNABLES")).c_str(), 1);
#endif
#if defined(__unix__) || defined(__APPLE__)
    ::execv(path.c_str(), argv);
    std::fprintf(stderr, "dabbly: cannot start %s: %s\n", path.c_str(), std::strerror(errno));
#else
    std::fprintf(stderr, "dabbly: cannot start %s on this system; start it directly\n", path.c_str());
#endif
    return 127;
}
}  // namespace eng::platform
