// Plays the game in a real window and drops a picture on it the way the window system does (an SDL drop
// event), then quits; the picture must end up as the player's photo in the data folder.
//   dabbly_drop_driver DATA_DIR PICTURE     (needs a display; exits 77 without one)
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/AppModes.h"
#include "profile/PlayerGlobalData.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR PICTURE\n", argv[0]);
        return 2;
    }
    if (!std::getenv("DISPLAY")) return 77;
    std::string picture = argv[2];
    auto photo = std::filesystem::path(argv[1]) / PlayerGlobalData::headPicTempImageName;
    std::error_code ec;
    std::filesystem::remove(photo, ec);  // a photo from an earlier run must not count
    std::thread dropper([picture] {
        // SDL_PushEvent may be called from any thread; the window's loop picks the events up.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        SDL_Event drop{};
        drop.type = SDL_DROPFILE;
        drop.drop.file = SDL_strdup(picture.c_str());
        SDL_PushEvent(&drop);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    AppOptions opt;
    opt.dataDir = argv[1];
    opt.mute = true;
    opt.seconds = 20;  // bounded even if the quit never arrives
    int rc = RunWindow(opt);
    dropper.join();
    if (rc != 0) return rc;
    bool ok = std::filesystem::exists(photo);
    std::printf("%s %s\n", ok ? "stored" : "missing", photo.string().c_str());
    return ok ? 0 : 1;
}
