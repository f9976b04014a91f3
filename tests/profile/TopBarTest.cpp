/*
 * Tests the top bar's coin and diamond counters against the balances in PlayerGlobalData. Each
 * test boots its own harness, places one or two bars from the lobby's template under the UI root
 * and drives them in fixed frames. Gains are given to a bar; the balance is read straight from the
 * profile, while the labels are read from the bar's nodes after enough frames have passed.
 */
#include <gtest/gtest.h>

#include "core/UIManager.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/ui/Text.h"
#include "profile/PlayerGlobalData.h"
#include "profile/TopBarCtrl.h"
#include "tests/support/Harness.h"

namespace {
// A bar built from the lobby's template, alone under the canvas.
TopBarCtrl* MakeBar(test::Harness& h) {
    auto lobby = h.rt().resources().LoadTemplate("prefabs/common/dating");
    const eng::Json* bar = nullptr;
    for (auto& c : (*lobby)["children"][0]["children"])
        if (c["name"] == "TopBar") bar = &c;
    if (!bar) return nullptr;
    eng::Node* n = eng::Instantiate(*bar, UIManager::UIRoot());
    // One frame runs before the component is handed out, so a bar has been through a tick when the
    // test first uses it.
    h.Frames(1);
    return n->GetComponent<TopBarCtrl>();
}
std::string Shown(TopBarCtrl* bar, const char* path) {
    auto* t = bar->node()->Find(path)->GetComponent<eng::Text>();
    return t->text;
}
// The text of the newest rising "+N" copy under the bar.
std::string Risen(TopBarCtrl* bar) {
    std::string last;
    // The last active match wins, so a newer copy hides an older one; with no active copy the
    // result is empty, which the test reads as gone.
    for (auto& c : bar->node()->children())
        if (c->name == "AddText" && c->activeSelf()) last = c->GetComponent<eng::Text>()->text;
    return last;
}
}  // namespace

TEST(TopBar, GainsAreBookedAtOnceAndTheCounterCatchesUp) {
    struct Case {
        bool coins;
        double start, add;
        std::string end, rising;
    };
    for (const Case& c : {Case{true, 2000, 500, "2,500", "+500"}, Case{true, 2000, -100, "1,900", "-100"},
                          Case{false, 30, 0.5, "30.5", "+0.5"}}) {
        test::Harness h;
        PlayerGlobalData::SetPlayerCoinCount(static_cast<int>(c.coins ? c.start : 0));
        PlayerGlobalData::SetPlayerDiamonCount(c.coins ? 0 : c.start);
        TopBarCtrl* bar = MakeBar(h);
        ASSERT_NE(bar, nullptr);
        const char* counter = c.coins ? "Coin/Count" : "Diamond/Count";
        if (c.coins)
            bar->LerpAddCoin(static_cast<int>(c.add), 1.8f);
        else
            bar->LerpAddZhuanShi(static_cast<float>(c.add), 1.8f);
        // Read before any frame has run, so the balance can't depend on the counter's progress:
        // 2000 - 100 must already be 1900 here.
        EXPECT_EQ(c.coins ? PlayerGlobalData::PlayerCoinCount() : PlayerGlobalData::PlayerDiamonCount(), c.start + c.add);
        // Half of the 1.8 s count. The next step brings the time to 1.9 s, just past its end, and
        // the last one to 4.0 s, when the rising text must have left.
        h.Step(0.9);
        EXPECT_NE(Shown(bar, counter), c.end) << "still counting: " << c.rising;
        h.Step(1.0);
        EXPECT_EQ(Shown(bar, counter), c.end);
        EXPECT_EQ(Risen(bar), c.rising);
        h.Step(2.1);
        EXPECT_EQ(Risen(bar), "") << "the rising text is gone after 2 s";
    }
}

TEST(TopBar, FlyingCoinsLeaveOneDelayApartAndReportEachLanding) {
    test::Harness h;
    TopBarCtrl* bar = MakeBar(h);
    int landed = 0;
    bar->FlyObjAddCoin(100, {0, 0, 0}, 0.5f, 0.2f, 3, [&] { ++landed; });
    EXPECT_EQ(PlayerGlobalData::PlayerCoinCount(), 2100);
    auto flying = [&] {
        int n = 0;
        for (auto& c : bar->node()->children()) n += c->name == "Icon";
        return n;
    };
    // With 0.2 s between departures and 0.5 s of flight, one icon at 0.3 s means that the first
    // leaves after one delay, not at once. The third then leaves at 0.6 s and lands at about 1.1
    // s, before the check at 1.4 s.
    h.Step(0.3);
    EXPECT_EQ(flying(), 1);
    EXPECT_EQ(landed, 0);
    h.Step(1.1);
    EXPECT_EQ(landed, 3);
    EXPECT_EQ(flying(), 0);
}

// A screen with its own bar opened over the lobby and closed again used to leave no bar current, so a
// later reward was never booked and the lobby kept its old balance.
TEST(TopBar, ClosingBarHandsBackToTheBarBelowRefreshedFromTheProfile) {
    test::Harness h;
    TopBarCtrl* lobbyBar = MakeBar(h);
    TopBarCtrl* screenBar = MakeBar(h);
    EXPECT_EQ(TopBarCtrl::instance(), screenBar);
    EXPECT_EQ(TopBarCtrl::lastInstance(), lobbyBar);
    // The bar goes after a single frame of 1/30 s, too soon for its 0.1 s count to finish, so the
    // lobby bar's 2,700 can't come from the closed bar's label.
    screenBar->LerpAddCoin(700, 0.1f);
    eng::Destroy(screenBar->node());
    h.Frames(1);
    EXPECT_EQ(TopBarCtrl::instance(), lobbyBar);
    EXPECT_EQ(Shown(lobbyBar, "Coin/Count"), "2,700");
    eng::Destroy(lobbyBar->node());
    h.Frames(1);
    EXPECT_EQ(TopBarCtrl::instance(), nullptr);
}
