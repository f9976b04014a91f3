/*
 * Plays short text scripts against the game and checks the exit code and the error text. Two tests
 * pass their text straight to RunScriptText on a harness that is already past the loading screen,
 * so the same harness can be searched for nodes afterwards. The third writes a script file and
 * runs it through RunScript with its options, which brings in the choice of save as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameApp.h"
#include "app/GameDriver.h"
#include "app/ScriptMode.h"
#include "profile/PlayerGlobalData.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopScreens.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {
struct ScriptRun {
    int rc;
    std::string err;
};
// The driver works on the harness's own runtime, so what the script did can still be seen in h.
// The name play.txt is just a label: errors start with it and the line number.
ScriptRun RunText(test::Harness& h, const std::string& text) {
    GameDriver d(h.rt());
    std::ostringstream err;
    int rc = RunScriptText(d, text, "play.txt", err);
    return {rc, err.str()};
}
}  // namespace

TEST(ScriptMode, PlaysTheLobbyToTheBetScreen) {
    test::Harness h({.startGame = true});
    test::loop::PastLoading(h);
    ScriptRun r = RunText(h, R"(# from the lobby to the bet screen
expect DaTing/Content/TopBar/Coin/Count 2,000
tap DaTing/Content/Center/GameSelect/Connect/Page1/Level/Card1/Play
wait 0.5
expect "BingoYaZhuUI/Content/BuyButton/PlayBinoNow/TotalBet" 6
back
wait 0.5
)");
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(h.Find(test::loop::kBet), nullptr) << "the back press closed the bet screen";
}

TEST(ScriptMode, FirstFailureNamesItsLineAndStopsTheRun) {
    struct Case {
        std::string script, expected;
    } cases[] = {
        {"wait 0\nexpect DaTing/Content/TopBar/Coin/Count 5\nwait 1\n", "play.txt:2: expect DaTing/Content/TopBar/Coin/Count 5: shows \"2,000\""},
        {"\n\nfly away\n", "play.txt:3: fly away: unknown command"},
        {"wait soon\n", "play.txt:1: wait soon: wait takes a number"},
        {"tap Nowhere/At/All\n", "play.txt:1: tap Nowhere/At/All: no such node"},
        {"expect DaTing/Content/Center/GameSelect/Connect/Page1/Level/Card1/Lock\n", "not shown"},
        {"tap DaTing/Content/Center/GameSelect/Connect/Page1/Level/Card2/Play\n", "covered by Lock"},
    };
    for (const Case& c : cases) {
        // A fresh game per case keeps one script's taps and waits from changing what the next one
        // finds.
        test::Harness h({.startGame = true});
        test::loop::PastLoading(h);
        ScriptRun r = RunText(h, c.script);
        EXPECT_EQ(r.rc, 1) << c.script;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    }
}

// A script plays on the save --data-dir names, run after run; without it, on a fresh save of its own that
// never touches the player's.
TEST(ScriptMode, PlaysOnTheNamedSaveOrOnAFreshOneNeverThePlayers) {
    namespace fs = std::filesystem;
    test::TempDir temp;
    const std::string script = (temp.path / "wait.txt").string();
    std::ofstream(script) << "wait 0.5\n";
    AppOptions opt;
    opt.headless = true;
    opt.script = script;
    opt.dataDir = (temp.path / "save").string();
    {
        test::ScopedEnv home("XDG_DATA_HOME", (temp.path / "home").string());
        EXPECT_EQ(RunScript(opt), 0);
        EXPECT_EQ(RunScript(opt), 0);
        // With no directory named, this third run must leave the named save alone, which is why
        // two plays are expected below and not three.
        opt.dataDir.clear();
        EXPECT_EQ(RunScript(opt), 0);
    }
    EXPECT_FALSE(fs::exists(temp.path / "home")) << "a script opened the player's own save";
    test::Harness h({.prefsPath = GameApp::PrefsPathFor((temp.path / "save").string())});
    EXPECT_EQ(PlayerGlobalData::playTimes(), 2) << "both runs played on the named save";
}
