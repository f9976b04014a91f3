#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "app/AppModes.h"
#include "app/ScriptMode.h"

int main(int argc, char** argv) {
    CLI::App app{"Dabbly: video bingo"};
    AppOptions opt;
    app.add_flag("--headless", opt.headless, "run without a window or sound device");
    app.add_option("--seconds", opt.seconds, "stop after this much game time (seconds)");
    app.add_option("--data-dir", opt.dataDir, "folder of the saved game");
    app.add_option("--seed", opt.seed, "seed of the random generator");
    app.add_flag("--mute", opt.mute, "no sound");
    app.add_option("--speed-round", opt.speedRound,
                   "open the speed-bingo round with this many cards (1 to 4); the lobby never opens it")
        ->check(CLI::Range(1, 4));
    app.add_option("--script", opt.script, "with --headless: play the commands of FILE (wait, tap, back, expect, shot)");
    app.add_option("--store", opt.store, "sandbox store's answer to purchases: approve, decline or ask")
        ->check(CLI::IsMember({"approve", "decline", "ask"}));
    bool version = false;
    app.add_flag("--version", version, "print the version and exit");

    auto* shot = app.add_subcommand("screenshot", "render one screen headlessly to a PNG");
    std::string screen, out;
    shot->add_option("--screen", screen, "screen by registry name (e.g. Dating2UI)")->required();
    shot->add_option("--out", out, "PNG file to write")->required();
    shot->add_option("--data-dir", opt.dataDir, "folder of the saved game");
    shot->add_option("--seed", opt.seed, "seed of the random generator");
    shot->add_option("--seconds", opt.seconds, "game time to let the screen settle before the shot");
    shot->add_option("--size", opt.size, "device size to render at, WIDTHxHEIGHT (default 1334x750)");
    shot->add_option("--cards", opt.roundCards, "RaltoMainGame: cards in the round (1 to 4)")->check(CLI::Range(1, 4));
    shot->add_option("--played", opt.roundPlayed, "RaltoMainGame: seconds of play before the shot")
        ->check(CLI::Range(0.0, 600.0));

    AddExtraCommands(app);
    CLI11_PARSE(app, argc, argv);
    if (version) {
        std::printf("dabbly %s\n", DABBLY_VERSION);
        return 0;
    }
    if (*shot) return RunScreenshot(opt, screen, out);
    if (int rc = RunExtraCommands(app); rc >= 0) return rc;
    if (opt.headless && !opt.script.empty()) return RunScript(opt);
    return opt.headless ? RunHeadless(opt) : RunWindow(opt);
}
