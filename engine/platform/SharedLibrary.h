#pragma once
#include <string>
#include <vector>

// Libraries that only some modes use (the sound mixer, the web client, the general picture decoder) are opened when a mode first
// needs them instead of being linked: each linked library and everything it depends on is loaded and
// relocated before main, which made every start of the program pay for all of them.
namespace eng::platform {
class SharedLibrary {
public:
    // Opens the first of `files` (names as the system's loader takes them) that loads. The library stays
    // loaded for the rest of the process, so functions found in it never dangle.
    explicit SharedLibrary(const std::vector<std::string>& files);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool ok() const { return handle_ != nullptr; }
    // Why opening or the last Find failed, for a log line.
    const std::string& error() const { return error_; }

    // Sets fn to the function called `name`; false (and error() names it) when the library lacks it.
    template <class F>
    bool Find(F*& fn, const char* name) {
        fn = reinterpret_cast<F*>(Lookup(name));
        return fn != nullptr;
    }

private:
    void* Lookup(const char* name);
    void* handle_ = nullptr;
    std::string error_;
};

// The file names of the libraries opened on demand, as this system names them.
std::vector<std::string> SoundMixerLibraryFiles();
std::vector<std::string> WebClientLibraryFiles();
// SDL_image: JPEGs and the PNGs the engine's own reader leaves to it (16-bit, interlaced).
std::vector<std::string> PictureLibraryFiles();
}  // namespace eng::platform
