/*
 * Tries a list of file names with SDL's loader until one opens, then looks functions up in it by
 * name. The name lists are picked at compile time, one set per platform. A caller hands a list to
 * the constructor, tests ok() and then fetches its functions; failures collect as text in error_.
 */
#include "engine/platform/SharedLibrary.h"

#include <SDL.h>

namespace eng::platform {
SharedLibrary::SharedLibrary(const std::vector<std::string>& files) {
    for (const auto& file : files) {
        handle_ = SDL_LoadObject(file.c_str());
        if (handle_) {
            error_.clear();
            return;
        }
        // Two names that both fail leave "reason one; reason two"; a later success wipes this.
        error_ += (error_.empty() ? "" : "; ") + std::string(SDL_GetError());
    }
    if (files.empty()) error_ = "no library named for this system";
}

void* SharedLibrary::Lookup(const char* name) {
    // error_ is left alone here, so it still tells why opening failed.
    if (!handle_) return nullptr;
    void* fn = SDL_LoadFunction(handle_, name);
    if (!fn) error_ = std::string("missing ") + name;
    return fn;
}

std::vector<std::string> SoundMixerLibraryFiles() {
#if defined(_WIN32)
    return {"SDL2_mixer.dll"};
#elif defined(__APPLE__)
    return {"libSDL2_mixer-2.0.0.dylib", "SDL2_mixer.framework/SDL2_mixer"};
#elif defined(__ANDROID__)
    return {"libSDL2_mixer.so"};
#else
    return {"libSDL2_mixer-2.0.so.0"};
#endif
}

std::vector<std::string> WebClientLibraryFiles() {
#if defined(_WIN32)
    return {"libcurl.dll", "libcurl-x64.dll"};
#elif defined(__APPLE__)
    return {"libcurl.4.dylib"};
#elif defined(__ANDROID__)
    return {"libcurl.so"};
#else
    return {"libcurl.so.4", "libcurl-gnutls.so.4"};
#endif
}

std::vector<std::string> PictureLibraryFiles() {
#if defined(_WIN32)
    return {"SDL2_image.dll"};
#elif defined(__APPLE__)
    return {"libSDL2_image-2.0.0.dylib", "SDL2_image.framework/SDL2_image"};
#elif defined(__ANDROID__)
    return {"libSDL2_image.so"};
#else
    return {"libSDL2_image-2.0.so.0"};
#endif
}
}  // namespace eng::platform
