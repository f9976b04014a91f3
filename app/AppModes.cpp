#include "app/AppModes.h"
#include "app/VideoRoundPlay.h"
#include "app/SpeedRoundPlay.h"
#include "engine/Prefs.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "app/GameApp.h"
#include "app/PlatformServices.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/AudioBackend.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/ui/UiJson.h"
#include "engine/render/EventPump.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/WindowRenderer.h"
#include "bingo/PlayerDataMannager.h"
#include "lobby/DatingUICtrl.h"
#include "profile/PlayerGlobalData.h"
#include "profile/PlayerLeveUpUICtrl.h"
#include "profile/ShowRewardCoinUICtrl.h"

namespace {
std::uint64_t SeedFor(const AppOptions& opt) {
    if (opt.seed != 0) return opt.seed;
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The desktop device of a runtime made here (dropped files go to it).
DesktopDevice*& Device(eng::Runtime& rt) {
    struct Slot {
        DesktopDevice* device = nullptr;
    };
    return rt.Statics<Slot>().device;
}

std::unique_ptr<eng::Runtime> MakeRuntime(const AppOptions& opt, bool headless) {
    eng::Runtime::Options ro;
    ro.prefsPath = SavePathFor(opt, headless);
    ro.seed = SeedFor(opt);
    ro.headless = headless;
    ro.steppedLoads = headless;
    ro.assetsRoot = opt.assetsRoot;
    auto rt = std::make_unique<eng::Runtime>(ro);
    GameApp::RegisterGameComponents(*rt);
    // Headless runs never open a sound device; they record what would have played.
    eng::InstallAudio(*rt, !headless && !opt.mute, opt.mute);
    GameApp::PlatformOptions platform;
    platform.store = !opt.store.empty() ? opt.store : headless ? "approve" : "ask";
    if (const char* photo = std::getenv("DABBLY_PHOTO")) platform.device.photoPath = photo;
    Device(*rt) = GameApp::InstallPlatformServices(*rt, platform);
    return rt;
}

const GameAsset* FindScreen(const std::string& name) {
    for (auto& [field, asset] : UIType::All())
        if (eng::LowerAscii(field) == eng::LowerAscii(name)) return asset;
    return nullptr;
}

// SIGINT and SIGTERM end a headless run between two frames, so that its save is flushed. Our own
// handlers: SDL's event system would turn them into a quit event as well, but starting it reaches for the
// desktop's message bus, which a run without a window has no business with.
volatile std::sig_atomic_t quitSignalled = 0;
extern "C" void OnQuitSignal(int) { quitSignalled = 1; }

struct QuitSignals {
    using Handler = void (*)(int);
    Handler oldInt, oldTerm;
    QuitSignals() {
        quitSignalled = 0;
        oldInt = std::signal(SIGINT, OnQuitSignal);
        oldTerm = std::signal(SIGTERM, OnQuitSignal);
    }
    ~QuitSignals() {
        std::signal(SIGINT, oldInt == SIG_ERR ? SIG_DFL : oldInt);
        std::signal(SIGTERM, oldTerm == SIG_ERR ? SIG_DFL : oldTerm);
    }
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;
    bool requested() const { return quitSignalled != 0; }
};
}  // namespace

std::string SavePathFor(const AppOptions& opt, bool headless) {
    if (headless && opt.dataDir.empty()) return ":memory:";
    return GameApp::PrefsPathFor(opt.dataDir);
}

std::string ScreenNames() {
    std::string names;
    for (auto& [field, asset] : UIType::All()) names += (names.empty() ? "" : ", ") + std::string(field);
    return names;
}

int RunHeadless(const AppOptions& opt) {
    QuitSignals quit;
    {
        auto rt = MakeRuntime(opt, true);
        eng::Runtime::Scope scope(*rt);
        GameApp::BuildStartScene(*rt);
        const double step = 1.0 / 30.0;
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        while (opt.seconds < 0 || rt->clock.time + 1e-9 < opt.seconds) {
            rt->Tick(step);
            if (quit.requested()) break;
            if (opt.fast) continue;
            // Real time, like any background process: game time never runs ahead of the wall clock.
            double ahead = rt->clock.time - std::chrono::duration<double>(clock::now() - start).count();
            if (ahead > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
        }
        rt->prefs().Flush();
        eng::Log("headless: ran " + std::to_string(rt->clock.frameCount) + " frames");
    }  // the scope closes before the runtime goes
    return 0;
}

int RunWindow(const AppOptions& opt) {
    // Without a display SDL quietly falls back to drawing off screen, and the game would run unseen until
    // killed. Asked before anything else starts (the sound device included).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "dabbly: no display (%s); try --headless\n", SDL_GetError());
        return 1;
    }
    struct VideoRef {
        ~VideoRef() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    } videoRef;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;  // asked for by name: the caller knows
    if (!chosen && (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        std::fprintf(stderr, "dabbly: no display; try --headless\n");
        return 1;
    }
    auto rt = MakeRuntime(opt, false);
    eng::Runtime::Scope scope(*rt);
    eng::WindowRenderer window;
    if (!window.ok()) {
        std::fprintf(stderr, "dabbly: could not open a window (no display?); try --headless\n");
        return 1;
    }
    eng::EventPump pump(window.sdl());
    // A picture dropped on the window becomes the player's photo.
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    pump.onOtherEvent = [&rt, &window](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT) window.Invalidate();  // uncovered, resized, ...: draw it again
        if (DesktopDevice* device = Device(*rt)) device->OnSdlEvent(e);
        else if (e.type == SDL_DROPFILE) SDL_free(e.drop.file);
    };
    // The speed-bingo round on its own, for a developer's look (the lobby never opens it); leaving it
    // goes to the lobby as usual.
    if (opt.speedRound > 0)
        SpeedRoundPlay::Open(opt.speedRound);
    else
        GameApp::BuildStartScene(*rt);
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (opt.seconds < 0 || rt->clock.time + 1e-9 < opt.seconds) {
        if (pump.Pump(rt->input)) break;
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        rt->Tick(dt);  // capped at 0.1 s inside
        window.Render(*rt);
        // Vsync usually paces us; without it, keep to the target rate instead of spinning.
        int fps = rt->Statics<eng::FrameRate>().targetFps;
        double budget = fps > 0 ? 1.0 / fps : 0;
        double spent = std::chrono::duration<double>(clock::now() - now).count();
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
    }
    rt->prefs().Flush();
    return 0;
}

bool ParseScreenSize(const std::string& text, int& width, int& height) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto number = [](const std::string& s, int& out) {
        if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::stoi(s);
        return out >= 16 && out <= 8192;
    };
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    width = w, height = h;
    return true;
}

std::string ShowForScreenshot(eng::Runtime& rt, const GameAsset* asset, const std::string& screen, const AppOptions& opt) {
    constexpr double kFrame = 1.0 / 30;
    rt.Tick(kFrame);
    double settle = 1.0;
    if (asset == &UIType::RaltoMainGame) {
        // A round is worth a look mid-game: counted down, played for a while.
        SpeedRoundPlay::Open(opt.roundCards);
        if (!SpeedRoundPlay::StepUntilPlaying(rt)) return "the round never started";
        SpeedRoundPlay::PlayFor(rt, opt.roundPlayed);
    } else if (asset == &UIType::VdioBingoMainGame) {
        // The video round mid-game: counted down, balls called and daubed for a while (long enough and the
        // balls run out: the end clock with its offers).
        VideoRoundPlay::Open(opt.roundCards);
        if (!VideoRoundPlay::StepUntilPlaying(rt)) return "the round never started";
        VideoRoundPlay::PlayFor(rt, opt.roundPlayed);
    } else {
        // The start covers every screen with the loading bar for several seconds of game time (fewer once
        // the first ad is ready). Game time costs next to nothing here (frames are stepped, not drawn), so
        // step past it: the shot shows the screen, never the bar.
        if (asset != &UIType::LoadingUI) {
            auto* ui = UIManager::instance();
            auto loading = [ui] { return DatingUICtrl::isShowLoadUI() || ui->IsOpen(&UIType::LoadingUI); };
            const double limit = rt.clock.time + 30;
            while (rt.clock.time < limit && loading()) rt.Tick(kFrame);
        }
        // A fresh run has no room until a lobby card is pressed, and the screens that show a room (the bet
        // screen's title and bets, the summary's picture map) would show none: show the first room, as a
        // player who pressed its card sees them.
        if (PlayerGlobalData::gameNowrRoomId() <= 0) PlayerGlobalData::gameNowrRoomId() = 1;
        // Two popups are only ever opened with something to show; opened bare they are an empty frame.
        if (asset == &UIType::RaltoPayerUpLevel) {
            const int level = PlayerGlobalData::PlayerCurrentLevel() + 1;
            PlayerLeveUpUICtrl::ShowPlayerLevelUpUI(PlayerGlobalData::GetLevelUpReward(level), level, {});
            settle = 2.0;  // the level counted in and its reward out, before the popup fades
        } else if (asset == &UIType::ShowRewardCoinUI) {
            // The room's picture-map reward, as the summary shows it.
            ShowRewardCoinUICtrl::ShowRewardDiamon(PlayerDataMannager::xiaochuComplishSpriteReward(), {});
            settle = 2.5;  // the diamonds flown to the bar and the button out
        } else {
            UIManager::instance()->OpenUI(asset);
        }
    }
    // Let the screen start and its opening animation settle.
    if (opt.seconds >= 0) settle = opt.seconds;
    double end = rt.clock.time + settle;
    while (rt.clock.time + 1e-9 < end) rt.Tick(kFrame);
    if (!UIManager::instance()->IsOpen(asset)) {
        // A round played past its end closes itself for the summary: say that, not whatever was logged last.
        if (asset == &UIType::RaltoMainGame || asset == &UIType::VdioBingoMainGame)
            return "screen '" + screen + "' closed before the shot: its round was over; ask for fewer --played seconds";
        std::string why = rt.logLines.empty() ? "it did not open" : rt.logLines.back();
        return "screen '" + screen + "' could not be built (" + why + ")";
    }
    return "";
}

int RunScreenshot(const AppOptions& opt, const std::string& screen, const std::string& out) {
    // Every failure is one line on stderr that says what to do, and a non-zero exit.
    if (out.size() < 5 || eng::LowerAscii(out.substr(out.size() - 4)) != ".png") {
        std::fprintf(stderr, "screenshot: --out must name a .png file (got '%s')\n", out.c_str());
        return 2;
    }
    const GameAsset* asset = FindScreen(screen);
    if (!asset) {
        std::fprintf(stderr, "screenshot: unknown screen '%s'; screens: %s\n", screen.c_str(), ScreenNames().c_str());
        return 2;
    }
    int width = static_cast<int>(eng::kCanvasWidth), height = static_cast<int>(eng::kCanvasHeight);
    if (!opt.size.empty() && !ParseScreenSize(opt.size, width, height)) {
        std::fprintf(stderr, "screenshot: --size wants WIDTHxHEIGHT, each 16 to 8192 (e.g. 1024x768), not '%s'\n",
                     opt.size.c_str());
        return 2;
    }
    // The same command gives the same picture: without --seed a shot plays seed 1, not the clock's.
    AppOptions seeded = opt;
    if (seeded.seed == 0) seeded.seed = kScreenshotSeed;
    auto rt = MakeRuntime(seeded, true);
    eng::Runtime::Scope scope(*rt);
    rt->echoLog = false;  // the game's own log stays out of the command's answer
    if (!rt->resources().FindFile(asset->prefabName(), {".json"})) {
        std::fprintf(stderr, "screenshot: screen '%s' cannot be built: it has no template (%s.json) in %s\n",
                     screen.c_str(), asset->prefabName().c_str(), rt->resources().root().c_str());
        return 1;
    }
    // The device's screen: the canvas and the camera fit themselves to it.
    rt->input.screenWidth = width;
    rt->input.screenHeight = height;
    eng::HeadlessRenderer shot({}, width, height);
    if (!shot.ok()) {
        std::fprintf(stderr, "screenshot: no software renderer available\n");
        return 1;
    }
    GameApp::BuildStartScene(*rt);
    if (std::string why = ShowForScreenshot(*rt, asset, screen, opt); !why.empty()) {
        std::fprintf(stderr, "screenshot: %s\n", why.c_str());
        return 1;
    }
    shot.Render(*rt);
    if (!shot.SavePng(out)) {
        std::fprintf(stderr, "screenshot: could not write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
