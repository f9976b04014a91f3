#include "engine/platform/Desktop.h"

#include <SDL.h>

namespace eng::platform {
#if defined(__linux__) && !defined(__ANDROID__)
namespace {
// The shape of ALSA's error handler: printf-like, after where the complaint came from.
using SoundLogHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
void IgnoreSoundLog(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void QuietSystemSoundLog() {
    // Loaded the way SDL loads it, so the handler reaches SDL's copy; kept loaded for the run.
    void* lib = SDL_LoadObject("libasound.so.2");
    if (!lib) return;  // no ALSA, nothing to quiet
    using SetHandler = int (*)(SoundLogHandler);
    if (auto set = reinterpret_cast<SetHandler>(SDL_LoadFunction(lib, "snd_lib_error_set_handler")))
        set(&IgnoreSoundLog);
    SDL_ClearError();
}

std::string DefaultSaveFolderText() { return "$XDG_DATA_HOME/Dabbly/dabbly, by default ~/.local/share/Dabbly/dabbly"; }
#else
void QuietSystemSoundLog() {}
std::string DefaultSaveFolderText() { return "the system's per-user data folder for Dabbly"; }
#endif
}  // namespace eng::platform
