/*
 * Checks the remote switch that decides, once per install, whether the offer wall connects. A draw
 * from 1 to 1000 and a percentage parsed from the switch text give the decision, which the
 * controller stores as 1 for staying unconnected and 0 for connecting. The first two tests call
 * the deciding and parsing functions directly; the others run a controller through Start, with the
 * switch answered by a loopback server or by the default file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/Prefs.h"
#include "monetization/OfferWallSwitch.h"
#include "monetization/TapjoyController.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopbackServer.h"

namespace {
using test::LoopbackServer;

TEST(OfferWall, ShareOfHundredKeepsEveryInstallUnconnectedAndZeroNone) {
    int stay100 = 0, stay0 = 0, stay70 = 0;
    // Walking through the whole draw range turns a percentage into an exact count: 70 percent must
    // hold back 70 * 10 = 700 of the 1000 draws, with no randomness in the test.
    for (int r = 1; r <= 1000; ++r) {
        stay100 += StaysUnconnected(r, 100);
        stay0 += StaysUnconnected(r, 0);
        stay70 += StaysUnconnected(r, 70);
    }
    EXPECT_EQ(stay100, 1000) << "every draw, the top one included";
    EXPECT_EQ(stay0, 0);
    EXPECT_EQ(stay70, 700);
    EXPECT_TRUE(StaysUnconnected(1000, 2147483647)) << "no overflow for a hostile percentage";
    EXPECT_FALSE(StaysUnconnected(1, -2147483647 - 1));
}

TEST(OfferWall, SwitchFileParsesOneDecimalIntegerAndAnythingElseIsZero) {
    struct Case {
        const char* body;
        int percent;
    } cases[] = {{"70", 70}, {" 100\n", 100}, {"+5", 5}, {"-3", -3}, {"", 0},           {"7o", 0},
                 {"70%", 0}, {"1e2", 0},      {"0x10", 0}, {"99999999999", 0},   {"\xff\xfe", 0}};
    for (auto& c : cases) EXPECT_EQ(ParseSwitchPercent(c.body), c.percent) << c.body;
    // Leading blanks alone would be skipped, as the one before 100 is, and give 5; the result is 0
    // because the body is longer than kSwitchMaxBytes.
    EXPECT_EQ(ParseSwitchPercent(std::string(kSwitchMaxBytes + 1, ' ') + "5"), 0);
}

// A controller started once; the switch served from a loopback server.
struct Start {
    explicit Start(const std::string& url, test::Harness& h) {
        auto* node = h.rt().CreateRoot("Offers");
        auto* c = node->AddComponent<TapjoyController>();
        c->url = url;
        // The answer comes from the web worker in real time: step until it is in (bounded).
        for (int i = 0; i < 2000 && !h.rt().prefs().HasKey(TapjoyController::key); ++i) {
            h.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // With a key already stored the loop above runs no step at all, so this is the only frame
        // in which the controller can start.
        h.Frames(1);
    }
};

TEST(OfferWall, RemoteSwitchDecidesOncePerInstallAndAFailedRequestConnects) {
    LoopbackServer server([](const std::string& path) {
        if (path == "/all") return LoopbackServer::Response(200, "100");
        if (path == "/none") return LoopbackServer::Response(200, "0");
        if (path == "/junk") return LoopbackServer::Response(200, "{\"percent\": 100}");
        return LoopbackServer::Response(500, "down");
    });
    struct Case {
        const char* path;
        int stored;
    } cases[] = {{"/all", 1}, {"/none", 0}, {"/junk", 0}, {"/error", 0}};
    for (auto& c : cases) {
        test::Harness h;
        Start(server.Url(c.path), h);
        ASSERT_TRUE(h.rt().prefs().HasKey(TapjoyController::key)) << c.path;
        EXPECT_EQ(h.rt().prefs().GetInt(TapjoyController::key), c.stored) << c.path;
        EXPECT_EQ(TapjoyController::IsConnected(), c.stored == 0) << c.path;
    }
    // A stored decision is kept: no request at the next start, and the same answer.
    test::Harness h;
    // The stored 1 contradicts what /none would answer, so a request that overrode it would show
    // up as a connection.
    h.rt().prefs().SetInt(TapjoyController::key, 1);
    int hits = server.hits();
    Start(server.Url("/none"), h);
    EXPECT_EQ(server.hits(), hits);
    EXPECT_FALSE(TapjoyController::IsConnected());
}

TEST(OfferWall, DefaultSwitchIsAFileInTheGamesAssets) {
    test::Harness h;
    std::string url = TapjoyController::SwitchUrl("");
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    Start("", h);
    EXPECT_TRUE(h.rt().prefs().HasKey(TapjoyController::key));
    // A failed request stores 0 as well, as /error shows, so the key alone does not prove that the
    // file was read.
    EXPECT_FALSE(h.Logged("request error"));
}
}  // namespace
