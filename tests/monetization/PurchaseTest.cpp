/*
 * Checks the purchase path from the buy call through the sandbox store and the order ledger to the
 * player's profile. The store records a paid order and reports it on a later frame; the report
 * goes to the callback waiting for that product or, without one, to the restore path, which books
 * the goods itself. Tests therefore call Init, then Purch, then run a few frames before they look
 * at results. Those about a dead game reopen the same save file and expect the ledger to prevent
 * both a loss and a second grant.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/PlatformServices.h"
#include "bridge/DesktopNativeBridge.h"
#include "bridge/SDKManager.h"
#include "engine/Prefs.h"
#include "monetization/GoogleInAppPurchManager.h"
#include "monetization/SandboxBillingChannel.h"
#include "monetization/VesperInAppPurchManager.h"
#include "profile/PlayerGlobalData.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace {
using Goods = VesperInAppPurchManager;

// Collects the ids of successful purchases only. The callback points back to this object, which
// must outlive the frames that deliver the report.
struct Bought {
    std::vector<std::string> ids;
    IPurchManager::PurchCallback Callback() {
        return [this](bool ok, std::string id) {
            if (ok) ids.push_back(id);
        };
    }
};

// A game with the desktop services; the store answers as told.
struct Store {
    // The default path is an in-memory database, so a Store starts with an empty ledger unless a
    // test passes a file to share between starts.
    explicit Store(const std::string& answer = "approve", const std::string& prefsPath = ":memory:")
        : h(Options(prefsPath)) {
        // The harness exists by now, and the services go into its runtime before a test calls
        // Init.
        GameApp::PlatformOptions o;
        o.store = answer;
        // Claims success without opening anything outside the test.
        o.device.opener = [](const std::vector<std::string>&) { return true; };
        GameApp::InstallPlatformServices(h.rt(), o);
    }
    static test::Harness::Options Options(const std::string& path) {
        test::Harness::Options o;
        o.prefsPath = path;
        return o;
    }
    // The cast relies on the desktop bridge that the constructor installed; the result is
    // dereferenced without a null check.
    DesktopNativeBridge& bridge() { return *dynamic_cast<DesktopNativeBridge*>(h.rt().Service<NativeBridge>()); }
    SandboxBillingChannel& channel() {
        return *bridge().GetClass<SandboxBillingChannel>(GoogleInAppPurchManager::kJavaClass);
    }
    // Gives the states without ids, enough for tests that expect a single order.
    std::vector<std::string> States() {
        std::vector<std::string> out;
        for (auto& o : h.rt().prefs().Orders()) out.push_back(o.state);
        return out;
    }
    test::Harness h;
};

TEST(Purchases, FirstLobbyStartConnectsAndLaterOnesQuery) {
    Store s;
    Goods::instance()->Init();
    Goods::instance()->Init();
    Goods::instance()->Init();
    // Three Init calls make one connection and two queries. The whole list is compared, so an
    // extra call or a changed order fails too.
    std::vector<std::string> expected{"com.pellix.pellixgame.SDKManager.SetStrictMode",
                                      "com.kavlin.billing.BillingChannel.InitGoogleIAP",
                                      "com.kavlin.billing.BillingChannel.TryQueryPurchasesInApp",
                                      "com.kavlin.billing.BillingChannel.TryQueryPurchasesInApp"};
    EXPECT_EQ(s.bridge().calls, expected);
    EXPECT_EQ(s.channel().products().size(), 15u);
    // The position matches myGoods[13], which the next test buys, so the product list reaches the
    // channel in the same order.
    EXPECT_EQ(s.channel().products()[13], "com.norvane.dabbly.3balls");
}

TEST(Purchases, ApprovedPurchaseCallsTheWaitingScreenOnceAndLedgerEndsAcknowledged) {
    Store s;
    Goods::instance()->Init();
    Bought bought;
    Goods::instance()->Purch(Goods::myGoods[13], bought.Callback());
    EXPECT_TRUE(bought.ids.empty()) << "the answer comes on a later frame, never inside the call";
    s.h.Frames(3);
    // A single entry also rules out a second call for the same purchase.
    EXPECT_EQ(bought.ids, std::vector<std::string>{"com.norvane.dabbly.3balls"});
    EXPECT_EQ(s.States(), std::vector<std::string>{"acknowledged"});
}

TEST(Purchases, DeclinedOrUnknownProductCallsNothingAndRecordsNoOrder) {
    // The first case is a known product that the store refuses; the second is an id outside the
    // product list, which fails even though the store would approve.
    for (auto [answer, id] : {std::pair{"decline", Goods::myGoods[2]}, std::pair{"approve", "com.norvane.dabbly.free"}}) {
        Store s(answer);
        Goods::instance()->Init();
        int coins = PlayerGlobalData::PlayerCoinCount();
        Bought bought;
        Goods::instance()->Purch(id, bought.Callback());
        s.h.Frames(3);
        EXPECT_TRUE(bought.ids.empty()) << answer << " " << id;
        EXPECT_TRUE(s.h.rt().prefs().Orders().empty());
        EXPECT_EQ(PlayerGlobalData::PlayerCoinCount(), coins);
    }
}

TEST(Purchases, PurchBeforeInitDoesNothing) {
    Store s;
    Bought bought;
    // Without Init there is no store connection, and the request is dropped: no callback, no
    // order, and nothing kept for later frames.
    Goods::instance()->Purch(Goods::myGoods[0], bought.Callback());
    s.h.Frames(3);
    EXPECT_TRUE(bought.ids.empty());
    EXPECT_TRUE(s.h.rt().prefs().Orders().empty());
}

TEST(Purchases, SecondBuyOfTheSameProductReplacesTheWaitingCallbackAndTheSpareCompletionIsRestored) {
    Store s;
    Goods::instance()->Init();
    Bought first, second;
    int coins = PlayerGlobalData::PlayerCoinCount();
    Goods::instance()->Purch(Goods::myGoods[2], first.Callback());
    // One callback waits per product, so this call pushes out the first. Two purchases still
    // complete: one goes to the second callback, which grants no coins here, and the other finds
    // nobody waiting and is restored. That gives 40,000 coins, not 80,000.
    Goods::instance()->Purch(Goods::myGoods[2], second.Callback());
    s.h.Frames(3);
    EXPECT_TRUE(first.ids.empty());
    EXPECT_EQ(second.ids.size(), 1u);
    EXPECT_EQ(PlayerGlobalData::PlayerCoinCount(), coins + 40000) << "the second completion took the restore path";
}

TEST(Purchases, RestoreGrantsTheShopsAmountsAndNothingForRoundBoostsOrUnknownIds) {
    // The amounts are changes against the fresh profile, while removeAd is the flag's final value.
    struct Case {
        const char* id;
        int coins;
        double diamonds;
        int removeAd;
    } cases[] = {
        {"com.norvane.dabbly.300kcoins", 300000, 0, 0}, {"com.norvane.dabbly.3kcoins", 3000, 0, 0},
        {"com.norvane.dabbly.2500gems", 0, 2500, 0},    {"com.norvane.dabbly.30gems", 0, 30, 0},
        {"com.norvane.dabbly.removeads", 0, 0, 1},      {"com.norvane.dabbly.3balls", 0, 0, 0},
        {"com.norvane.dabbly.rocket", 0, 0, 0},         {"com.norvane.dabbly.x15", 0, 0, 0},
        {"com.norvane.dabbly.unknown", 0, 0, 0},        {"", 0, 0, 0},
    };
    for (auto& c : cases) {
        // A new game for each case keeps an earlier grant, above all the remove-ads flag, from
        // leaking into the next.
        Store s;
        int coins = PlayerGlobalData::PlayerCoinCount();
        double diamonds = PlayerGlobalData::PlayerDiamonCount();
        // Calls the restore path directly, so neither Init nor an order in the ledger is needed.
        Goods::instance()->RePurchase(c.id);
        EXPECT_EQ(PlayerGlobalData::PlayerCoinCount() - coins, c.coins) << c.id;
        EXPECT_EQ(PlayerGlobalData::PlayerDiamonCount() - diamonds, c.diamonds) << c.id;
        EXPECT_EQ(PlayerGlobalData::playerBuyRemoveAd(), c.removeAd) << c.id;
    }
}

TEST(Purchases, PowerUpPacksAreRestoredThroughTheShopsHookAndLoggedWithoutOne) {
    Store s;
    Goods::instance()->RePurchase(Goods::myGoods[11]);
    EXPECT_TRUE(s.h.Logged("no power-up shop installed"));
    std::vector<std::string> restored;
    // Once a hook is set, the pack's id goes to it. What the pack contains is left to the hook, so
    // the test compares ids and not amounts.
    Goods::SetRestoryPowerupsHook([&](const std::string& sku) { restored.push_back(sku); });
    Goods::instance()->RePurchase(Goods::myGoods[12]);
    EXPECT_EQ(restored, std::vector<std::string>{Goods::myGoods[12]});
}

TEST(Purchases, PurchaseReportedTwiceIsGrantedOnce) {
    Store s;
    Goods::instance()->Init();
    int coins = PlayerGlobalData::PlayerCoinCount();
    // The screen grants in its callback, as the shop does; a second report would take the restore path.
    Goods::instance()->Purch(Goods::myGoods[4], [](bool, std::string) {
        PlayerGlobalData::SetPlayerCoinCount(PlayerGlobalData::PlayerCoinCount() + 3000);
    });
    // The store is asked again before the first report was delivered: the same order comes twice.
    Goods::instance()->Init();
    // One report comes from the purchase and one from the query that the second Init made; neither
    // is delivered until frames run.
    EXPECT_EQ(s.bridge().pending(), 2u);
    s.h.Frames(3);
    EXPECT_TRUE(s.h.Logged("was granted already"));
    // The first report used up the callback, so the second would have been restored for another
    // 3,000. The ledger recognises the order as granted, and the total rises by 3,000, not 6,000.
    EXPECT_EQ(PlayerGlobalData::PlayerCoinCount(), coins + 3000);
    EXPECT_EQ(s.States(), std::vector<std::string>{"acknowledged"});
}

TEST(Purchases, PaidButNotGrantedWhenTheGameDiedIsGrantedOnceAtTheNextStart) {
    test::TempDir dir;
    std::string path = dir.File("prefs.sqlite");
    int coinsBefore = 0;
    {
        // Leaving this block destroys the whole game and its undelivered report, so only the file
        // survives, as after a crash.
        Store s("approve", path);
        Goods::instance()->Init();
        s.h.Frames(1);
        coinsBefore = PlayerGlobalData::PlayerCoinCount();
        // No callback is needed, because no frame runs after this and the report never arrives.
        Goods::instance()->Purch(Goods::myGoods[3], nullptr);
        // The game ends before the report is delivered.
        EXPECT_EQ(s.States(), std::vector<std::string>{"paid"});
    }
    // Start 0 finds the paid order and grants 15,000. Start 1 opens the same file with the order
    // acknowledged, and the total must still be 15,000 above the old one, not 30,000.
    for (int start = 0; start < 2; ++start) {
        Store s("approve", path);
        Goods::instance()->Init();
        s.h.Frames(3);
        EXPECT_EQ(PlayerGlobalData::PlayerCoinCount(), coinsBefore + 15000) << "start " << start;
        EXPECT_EQ(s.States(), std::vector<std::string>{"acknowledged"});
    }
}

TEST(Purchases, AskModeShowsTheConfirmationAndOnlyBuyPays) {
    for (bool buy : {true, false}) {
        Store s("ask");
        s.h.Step(0.1);
        Goods::instance()->Init();
        Bought bought;
        Goods::instance()->Purch(Goods::myGoods[14], bought.Callback());
        // The confirmation opens on a later frame, not inside Purch.
        s.h.Frames(2);
        ASSERT_NE(s.h.Find("Canvas/UIRoot/SandboxStore/Content/Buy"), nullptr);
        ASSERT_TRUE(s.h.Tap(buy ? "Canvas/UIRoot/SandboxStore/Content/Buy" : "Canvas/UIRoot/SandboxStore/Content/Cancel"));
        s.h.Frames(3);
        EXPECT_EQ(s.h.Find("Canvas/UIRoot/SandboxStore"), nullptr);
        // Cancel leaves no trace: the callback is not run with a success and no order is written,
        // so a later start has nothing to restore.
        EXPECT_EQ(bought.ids.size(), buy ? 1u : 0u);
        EXPECT_EQ(s.h.rt().prefs().Orders().size(), buy ? 1u : 0u);
    }
}

// The price number comes in as text from "1" to "6". Anything else costs 0, including "3x", so a
// leading digit is not enough.
TEST(Purchases, GetCostReadsTheSixPricesByNumber) {
    GoogleInAppPurchManager m;
    EXPECT_EQ(m.GetCost("1"), 9999);
    EXPECT_EQ(m.GetCost("3"), 1999);
    EXPECT_EQ(m.GetCost("6"), 299);
    for (const char* bad : {"0", "7", "x", "", "3x", "-1"}) EXPECT_EQ(m.GetCost(bad), 0) << bad;
}
}  // namespace

namespace {
// Through the real start: the lobby's start connects the store, which reports the order a dead run paid
// for, and the restore path books it into the profile (and the lobby's top bar counts it up).
TEST(Purchases, LobbyStartRestoresAnOrderPaidBeforeTheGameDied) {
    test::TempDir dir;
    std::string path = dir.File("prefs.sqlite");
    {
        // The block closes this connection before the harness opens the same file.
        eng::Prefs prefs(path);
        // The order has its payment but no grant, the state a game leaves when it dies between the
        // two.
        prefs.PutOrder({"GPA.sandbox-dead-run", "com.norvane.dabbly.1100gems", "paid"});
    }
    // The harness is told not to start the game, because the platform services have to be in place
    // before the lobby's start connects to the store.
    test::Harness::Options o;
    o.prefsPath = path;
    test::Harness h(o);
    GameApp::PlatformOptions platform;
    platform.device.opener = [](const std::vector<std::string>&) { return true; };
    GameApp::InstallPlatformServices(h.rt(), platform);
    // Read before the start scene is built, since the restore may add the gems at any point after
    // that.
    double diamonds = PlayerGlobalData::PlayerDiamonCount();
    GameApp::BuildStartScene(h.rt());
    h.Step(2);
    EXPECT_EQ(PlayerGlobalData::PlayerDiamonCount(), diamonds + 1100);
    // Stops the test when the ledger is empty, as the next line reads the first order.
    ASSERT_EQ(h.rt().prefs().Orders().size(), 1u);
    EXPECT_EQ(h.rt().prefs().Orders()[0].state, "acknowledged");
    EXPECT_TRUE(h.Logged("reporting order GPA.sandbox-dead-run again"));
}
}  // namespace
