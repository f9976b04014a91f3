/*
 * Turns the command line into one run mode and returns that mode's result as the exit code.
 * Options are bound to local variables, parsing fills them, and a chain of early returns picks the
 * mode: version, screenshot, extra commands, script, headless, and last the window. The order of
 * that chain decides which mode wins when several are asked for.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "app/AppModes.h"
#include "app/ScriptMode.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/Relaunch.h"

int main(int argc, char** argv) {
    CLI::App app{"Dabbly: video bingo"};
    app.footer("The saved game lives in " + eng::platform::DefaultSaveFolderText() +
               ". --headless and screenshot play a fresh in-memory save unless --data-dir names a folder.");
    // The main command and screenshot write to this same object. An option that is not given
    // leaves its field alone, so a --seed of 5 placed before the word screenshot still holds for
    // the shot.
    AppOptions opt;
    app.add_flag("--headless", opt.headless, "run without a window or sound device, in real time");
    app.add_flag("--fast", opt.fast, "with --headless: step as fast as possible (tests, bots, CI)");
    app.add_option("--seconds", opt.seconds, "stop after this much game time (seconds)");
    app.add_option("--data-dir", opt.dataDir, "folder of the saved game (default: see below)");
    app.add_option("--seed", opt.seed, "seed of the random generator");
    app.add_flag("--mute", opt.mute, "no sound");
    app.add_option("--speed-round", opt.speedRound,
                   "open the speed-bingo round with this many cards (1 to 4); the lobby never opens it")
        ->check(CLI::Range(1, 4));
    app.add_option("--script", opt.script, "with --headless: play the commands of FILE (wait, tap, back, expect, shot)");
    app.add_option("--store", opt.store, "sandbox store's answer to purchases: approve, decline or ask")
        ->check(CLI::IsMember({"approve", "decline", "ask"}));
    // Like opt, screen and out, this is bound by reference, so it must stay alive until parsing is
    // done.
    bool version = false;
    app.add_flag("--version", version, "print the version and exit");

    auto* shot = app.add_subcommand("screenshot", "render one screen headlessly to a PNG");
    std::string screen, out;
    shot->add_option("--screen", screen, "screen by registry name, any case: " + ScreenNames())->required();
    shot->add_option("--out", out, "PNG file to write (.png)")->required();
    shot->add_option("--data-dir", opt.dataDir, "folder of a saved game to show (default: a fresh one)");
    shot->add_option("--seed", opt.seed, "seed of the random generator (default 1: the same shot every time)");
    shot->add_option("--seconds", opt.seconds, "game time to let the screen settle before the shot");
    shot->add_option("--size", opt.size, "device size to render at, WIDTHxHEIGHT (default 1334x750)");
    shot->add_option("--cards", opt.roundCards, "round screens (RaltoMainGame, VdioBingoMainGame): cards in the round (1 to 4)")->check(CLI::Range(1, 4));
    shot->add_option("--played", opt.roundPlayed, "round screens: seconds of play before the shot")
        ->check(CLI::Range(0.0, 600.0));

    // Extra subcommands must be registered before the parse, or their names would be rejected as
    // unknown arguments.
    AddExtraCommands(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help requests derive from ParseError in CLI11, so they are caught first; otherwise
        // asking for help would be reported as a mistake.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // One line that says what was wrong; --help has the rest.
        std::fprintf(stderr, "dabbly: %s (see --help)\n", e.what());
        return e.get_exit_code();
    }
    if (version) {
        std::printf("dabbly %s\n", DABBLY_VERSION);
        return 0;
    }
    // A subcommand converts to true once it was given on the command line.
    if (*shot) return RunScreenshot(opt, screen, out);
    // Zero or more is a finished command's exit code, so 0 also stops here; a negative value means
    // go on to the modes below.
    if (int rc = RunExtraCommands(app); rc >= 0) return rc;
    // Tested before plain headless, which would otherwise take the run and leave the script
    // unplayed.
    if (opt.headless && !opt.script.empty()) return RunScript(opt);
    if (opt.headless) return RunHeadless(opt);
#if defined(DABBLY_HEADLESS_BUILD)
    // This build has no window back end: the full program beside it opens the window.
    return eng::platform::RunProgramBeside(DABBLY_FULL_PROGRAM, argv);
#else
    return RunWindow(opt);
#endif
}
