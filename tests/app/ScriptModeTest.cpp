#include <gtest/gtest.h>

#include <sstream>

#include "app/GameDriver.h"
#include "app/ScriptMode.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopScreens.h"

namespace {
struct ScriptRun {
    int rc;
    std::string err;
};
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
        test::Harness h({.startGame = true});
        test::loop::PastLoading(h);
        ScriptRun r = RunText(h, c.script);
        EXPECT_EQ(r.rc, 1) << c.script;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    }
}
