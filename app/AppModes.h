#pragma once
#include <cstdint>
#include <string>

namespace CLI {
class App;
}
namespace eng {
class Runtime;
}
class GameAsset;

struct AppOptions {
    bool headless = false;
    bool fast = false;    // headless: step as fast as possible instead of in real time
    double seconds = -1;  // < 0: until the player quits; game time either way
    std::string dataDir;
    std::uint64_t seed = 0;  // 0: from the clock
    bool mute = false;
    // The speed-bingo round's screenshot: its card count and how long it has been played.
    int roundCards = 2;
    double roundPlayed = 20;
    // A window opened straight onto the speed-bingo round with this many cards (0: the lobby, as always).
    int speedRound = 0;
    std::string script;  // with --headless: a file of driver commands
    std::string store;  // the sandbox store's answer; empty: ask in the window, approve headless
    std::string assetsRoot;  // empty: the game's own assets (tests point it elsewhere)
    std::string size;        // screenshot's device size "WxH"; empty: the reference 1334x750
};

// The save a mode plays on: the one in --data-dir; without it the player's own save in a window, and a
// fresh in-memory one for the headless modes (so a test or a bot never touches the player's progress).
std::string SavePathFor(const AppOptions& opt, bool headless);
// The screen registry's names, comma-separated, for help and error texts.
std::string ScreenNames();

int RunHeadless(const AppOptions& opt);
int RunWindow(const AppOptions& opt);
// "1024x768" -> 1024, 768; false (and nothing set) for anything else or sides outside 16..8192.
bool ParseScreenSize(const std::string& text, int& width, int& height);
// Brings a freshly started game (start scene built) to `asset` as a screenshot shows it: past the start's
// loading screen, the screen open (a round counted down and played for a while) and settled for
// opt.seconds of game time (default 1). Empty when it is showing, else what went wrong, in words that
// name the screen as `screen`.
std::string ShowForScreenshot(eng::Runtime& rt, const GameAsset* asset, const std::string& screen,
                              const AppOptions& opt);
// The seed a screenshot plays when none is given, so that one command always draws one picture.
inline constexpr std::uint64_t kScreenshotSeed = 1;
int RunScreenshot(const AppOptions& opt, const std::string& screen, const std::string& out);
// Subcommands that live in their own files (the simulator); -1 when none of them was chosen.
void AddExtraCommands(CLI::App& app);
int RunExtraCommands(CLI::App& app);
