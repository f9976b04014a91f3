/*
 * Answers questions about the host system, some fixed when compiling by preprocessor branches and
 * others asked of the system or SDL at run time.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>

namespace eng::platform {

std::string ExecutableDir() {
#if defined(__linux__) && !defined(__ANDROID__)
    // Exact even when the program was started through a symbolic link or from another folder.
    std::error_code ec;
    // With an error code a failed read does not throw, and control falls through to SDL's answer.
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return p.parent_path().string();
#endif
    char* base = SDL_GetBasePath();
    std::string s = base ? base : ".";
    // The path was copied into s, so SDL's buffer can go; SDL_free accepts null.
    SDL_free(base);
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

std::string SystemFontPath() {
#if defined(__ANDROID__)
    return "/system/fonts/Roboto-Bold.ttf";
#elif defined(_WIN32)
    return "C:/Windows/Fonts/arialbd.ttf";
#elif defined(__APPLE__)
    return "/System/Library/Fonts/Supplemental/Arial Bold.ttf";
#else
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
#endif
}

bool IsPhone() {
    const char* name = SDL_GetPlatform();
    return name && (std::strcmp(name, "Android") == 0 || std::strcmp(name, "iOS") == 0);
}

}  // namespace eng::platform
