#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "core/GamePlayPosManager.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/DatingCenter.h"
#include "lobby/DatingUICtrl.h"
#include "lobby/GameTypeMannager.h"
#include "lobby/LoadUICtrl.h"
#include "profile/PlayerGlobalData.h"
#include "tests/support/CanvasBox.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopScreens.h"
#include "tests/support/TempDir.h"

namespace {
const std::string kCenter = "Canvas/UIRoot/DaTing/Content/Center";
std::string Card(int page, int n) {
    return kCenter + "/GameSelect/Connect/Page" + std::to_string(page) + "/Level/Card" + std::to_string(n);
}
// Boots the game and lets the first lobby's loading screen run out.
void BootPastLoading(test::Harness& h) { test::loop::PastLoading(h); }
void Drag(test::Harness& h, float fromX, float toX) {
    auto& in = h.rt().input;
    eng::Vec2 a = eng::WorldToScreen(in, {fromX / 100.f, 0.5f, 0});
    eng::Vec2 b = eng::WorldToScreen(in, {toX / 100.f, 0.5f, 0});
    in.Queue(eng::Input::EventType::PointerDown, a);
    h.Frames(1);
    in.Queue(eng::Input::EventType::PointerMove, b);
    h.Frames(1);
    in.Queue(eng::Input::EventType::PointerUp, b);
    h.Frames(1);
}
}  // namespace

TEST(Lobby, LockedCardShowsItsUnlockLevelAndOpensNothing) {
    test::Harness h({.startGame = true});
    BootPastLoading(h);
    eng::Node* lock = h.Find(Card(2, 9) + "/Lock");  // room 9 unlocks at 48
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->activeInHierarchy());
    EXPECT_EQ(h.Find(Card(1, 2) + "/Lock/Text")->GetComponent<eng::Text>()->text, "3");
    EXPECT_FALSE(h.Find(Card(1, 1) + "/Lock")->activeSelf());

    ASSERT_TRUE(h.Tap(Card(1, 2)));
    h.Step(0.2);
    EXPECT_EQ(PlayerGlobalData::gameNowrRoomId(), 0);
    EXPECT_EQ(GameTypeMannager::gamePlayType(), GamePalyType::None);
    // No way around the lock: asking for the room directly is refused as well.
    DatingCenter::instance()->OpenLevel(2);
    EXPECT_EQ(PlayerGlobalData::gameNowrRoomId(), 0);

    ASSERT_TRUE(h.Tap(Card(1, 1)));
    EXPECT_EQ(PlayerGlobalData::gameNowrRoomId(), 1);
    EXPECT_EQ(GameTypeMannager::gamePlayType(), GamePalyType::VdioBingo);
}

// The jackpot pill straddles the card's top edge. A locked card used to be dimmed by a cover the size of the
// card, so the pill was dim below the edge, bright above it and crossed by the cover's frame.
TEST(Lobby, LockedCardIsDimmedAsAWholePillIncluded) {
    test::Harness h({.startGame = true});
    BootPastLoading(h);
    eng::HeadlessRenderer shot;
    ASSERT_TRUE(shot.ok());
    shot.Render(h.rt());
    auto brightness = [&](const std::string& card, float y) {
        eng::Node* pill = h.Find(card + "/Play/Jackpot");
        eng::Vec2 s = eng::WorldToScreen(h.rt().input, pill->TransformPoint({80, y, 0}));
        auto p = shot.PixelAt(static_cast<int>(s.x), static_cast<int>(s.y));
        return static_cast<float>(p.r + p.g + p.b);
    };
    // The pill is 34 high at 100 on a card whose top edge is at 111: +14 is above the edge, -8 below it.
    for (float y : {14.f, -8.f}) {
        SCOPED_TRACE(y);
        const float open = brightness(Card(1, 1), y), locked = brightness(Card(1, 2), y);
        ASSERT_GT(open, 60);
        EXPECT_LT(locked / open, 0.75f);
    }
}

TEST(Lobby, UnlockLevelsFollowThePlayersLevel) {
    test::Harness h;
    PlayerGlobalData::SetPlayerCurrentLevel(6);
    for (int room = 1; room <= 16; ++room)
        EXPECT_EQ(DatingCenter::CheckLevelIsOpen(room), room <= 3) << room;
}

TEST(Lobby, EachRoomOpensAtExactlyItsUnlockLevel) {
    test::Harness h;
    const int unlock[16] = {0, 3, 6, 10, 15, 20, 25, 35, 48, 58, 78, 98, 108, 128, 148, 158};
    for (int room = 1; room <= 16; ++room) {
        const int at = unlock[room - 1];
        SCOPED_TRACE(room);
        PlayerGlobalData::SetPlayerCurrentLevel(at);
        EXPECT_TRUE(DatingCenter::CheckLevelIsOpen(room));
        if (at > 0) {
            PlayerGlobalData::SetPlayerCurrentLevel(at - 1);
            EXPECT_FALSE(DatingCenter::CheckLevelIsOpen(room));
        }
    }
    PlayerGlobalData::SetPlayerCurrentLevel(1000);
    for (int room : {0, 17}) EXPECT_FALSE(DatingCenter::CheckLevelIsOpen(room)) << room;
}

// A card on the second page at exactly its unlock level: shown open, and a tap plays that room.
TEST(Lobby, SecondPageCardAtItsUnlockLevelShowsOpenAndPlaysItsRoom) {
    test::TempDir dir;
    const std::string prefs = dir.File("prefs.sqlite");
    {
        test::Harness before({.prefsPath = prefs});
        PlayerGlobalData::SetPlayerCurrentLevel(48);  // room 9, the second page's first card, opens at 48
    }
    test::Harness h({.prefsPath = prefs, .startGame = true});
    BootPastLoading(h);
    DatingCenter::instance()->OnRightButtonClick();
    h.Step(0.6);
    EXPECT_FALSE(h.Find(Card(2, 9) + "/Lock")->activeSelf());
    EXPECT_TRUE(h.Find(Card(2, 10) + "/Lock")->activeSelf());  // room 10 waits for 58
    ASSERT_TRUE(h.Tap(Card(2, 9)));
    EXPECT_EQ(PlayerGlobalData::gameNowrRoomId(), 9);
    EXPECT_EQ(GameTypeMannager::gamePlayType(), GamePalyType::VdioBingo);
}

TEST(Lobby, DragsPastThirtyUnitsTurnThePage) {
    struct Case {
        float from, to;
        int page;
    } cases[] = {{0, -100, 1}, {0, -30, 0}, {0, -10, 0}, {0, 10, 0}, {0, 30, 0}};
    for (const Case& c : cases) {
        test::Harness h({.startGame = true});
        BootPastLoading(h);
        Drag(h, c.from, c.to);
        h.Step(0.6);
        EXPECT_EQ(DatingCenter::instance()->currIndex, c.page) << c.from << " -> " << c.to;
    }
    // And back again: +40 goes one page back.
    test::Harness h({.startGame = true});
    BootPastLoading(h);
    Drag(h, 0, -100);
    h.Step(0.6);
    Drag(h, 0, 40);
    h.Step(0.6);
    EXPECT_EQ(DatingCenter::instance()->currIndex, 0);
}

// A drag that starts on a card pages the carousel (or, too short to page, does nothing); only a tap,
// a press that stays put within a few pixels, opens the card's room.
TEST(Lobby, DragStartedOnACardPagesAndPressesNothing) {
    struct Case {
        const char* what;
        float dx;  // reference pixels, through two moves
        int page;
        int room;
    } cases[] = {{"long drag", -100, 1, 0}, {"short drag", -20, 0, 0}, {"wobbly tap", -4, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h({.startGame = true});
        BootPastLoading(h);
        auto& in = h.rt().input;
        eng::Vec2 a = eng::WorldToScreen(in, h.Find(Card(1, 1) + "/Play")->GetWorldPosition());
        in.Queue(eng::Input::EventType::PointerDown, a);
        h.Frames(1);
        in.Queue(eng::Input::EventType::PointerMove, {a.x + c.dx / 2, a.y});
        h.Frames(1);
        in.Queue(eng::Input::EventType::PointerMove, {a.x + c.dx, a.y});
        h.Frames(1);
        in.Queue(eng::Input::EventType::PointerUp, {a.x + c.dx, a.y});
        h.Step(0.6);
        EXPECT_EQ(DatingCenter::instance() ? DatingCenter::instance()->currIndex : -1, c.page);
        EXPECT_EQ(PlayerGlobalData::gameNowrRoomId(), c.room);
    }
}

TEST(Lobby, ArrowPressedTwiceDuringAMoveTurnsOnePage) {
    test::Harness h({.startGame = true});
    BootPastLoading(h);
    auto* center = DatingCenter::instance();
    center->right_Btn->Press();
    center->right_Btn->Press();
    h.Step(0.6);
    EXPECT_EQ(center->currIndex, 1);
    EXPECT_FALSE(center->right_Btn->node()->activeSelf());
    EXPECT_TRUE(center->left_Btn->node()->activeSelf());
    EXPECT_FLOAT_EQ(h.Find(kCenter + "/GameSelect/Connect")->rect.anchoredPosition.x, DatingCenter::disUnit);
}

TEST(Lobby, SecondPageIsRememberedAcrossRestartsFromLevel48) {
    for (int level : {47, 48}) {
        test::TempDir dir;
        std::string prefs = dir.File("prefs.sqlite");
        {
            test::Harness h({.prefsPath = prefs, .startGame = true});
            PlayerGlobalData::SetPlayerCurrentLevel(level);
            BootPastLoading(h);
            DatingCenter::instance()->OnRightButtonClick();
            h.Step(0.6);
            EXPECT_EQ(DatingCenter::instance()->currIndex, 1);
        }
        test::Harness h({.prefsPath = prefs, .startGame = true});
        EXPECT_EQ(DatingCenter::instance()->currIndex, level >= 48 ? 1 : 0) << level;
    }
}

TEST(Lobby, LoadingScreenShowsOncePerRunAndCountsTheRun) {
    test::Harness h({.startGame = true});
    EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::LoadingUI));
    EXPECT_EQ(PlayerGlobalData::playTimes(), 1);
    EXPECT_FALSE(PlayerGlobalData::playerInstallAppTime().empty());
    BootPastLoading(h);
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::LoadingUI));
    // Back in the lobby later in the same run: no loading screen, the lobby fades in instead.
    UIManager::instance()->Close(&UIType::Dating2UI);
    h.Frames(1);
    GameTypeMannager::instance()->OpenDating();
    h.Frames(2);
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::LoadingUI));
    EXPECT_EQ(PlayerGlobalData::playTimes(), 1);
}

TEST(Lobby, LoadingBarIsHurriedOnceTheConditionHolds) {
    test::Harness h;
    bool ready = false;
    bool finished = false;
    LoadUICtrl::ShowLoading(8, [&] { return ready; }, [&] { finished = true; });
    h.Step(4.0);
    auto text = [&] {
        return h.Find("Canvas/UIRoot/LoadingUI/Content/ProgressText/Text")->GetComponent<eng::Text>()->text;
    };
    EXPECT_EQ(text(), "Loading:50%");
    ready = true;
    h.Step(2.4);
    EXPECT_EQ(text(), "Loading:75%");
    h.Step(2.5);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::LoadingUI));
}

// The bar's filled part ends in a half disc, as the bar itself does, and its shine runs over the filled part
// only, not along the empty track.
TEST(Lobby, LoadingBarsFilledPartEndsRound) {
    test::Harness h;
    LoadUICtrl::ShowLoading(8, nullptr, nullptr);
    h.Step(4.0);  // half full
    eng::Node* bar = h.Find("Canvas/UIRoot/LoadingUI/Content/Progress/Progress_Image");
    ASSERT_NE(bar, nullptr);
    const test::CanvasBox box = test::CanvasBox::Of(*bar);
    const float radius = (box.top - box.bottom) / 2;
    const float fill = bar->GetComponent<eng::Image>()->fillAmount();
    ASSERT_NEAR(fill, 0.5f, 0.05f);
    const int cut = static_cast<int>(667 + box.left + fill * (box.right - box.left));
    const int mid = static_cast<int>(375 - (box.top + box.bottom) / 2);
    const int top = static_cast<int>(375 - box.top) + 3;
    eng::HeadlessRenderer r;
    r.Render(h.rt());
    auto filled = [&](int x, int y) {
        const auto c = r.PixelAt(x, y);
        return c.r > 200 && c.b < 170;  // the fill's gold, not the navy track
    };
    EXPECT_TRUE(filled(cut - 10, top));
    const int tip = cut + static_cast<int>(radius) - 3;
    EXPECT_TRUE(filled(tip, mid)) << "the end stands out round past the cut";
    EXPECT_FALSE(filled(tip, top)) << "and its corners are rounded off";
    EXPECT_FALSE(filled(cut + static_cast<int>(radius) + 3, mid));
    // Along the empty track the shine's row reads as the track beside it.
    eng::Node* shine = h.Find("Canvas/UIRoot/LoadingUI/Content/Progress/Shine");
    ASSERT_NE(shine, nullptr);
    const int shineRow = static_cast<int>(375 - (test::CanvasBox::Of(*shine).top + test::CanvasBox::Of(*shine).bottom) / 2);
    const int x = cut + 100;
    const auto on = r.PixelAt(x, shineRow), beside = r.PixelAt(x, shineRow + 8);
    EXPECT_LT(std::abs(int(on.r) + on.g + on.b - (int(beside.r) + beside.g + beside.b)), 40);
}

TEST(Lobby, LoadingPercentRoundsUp) {
    EXPECT_EQ(LoadUICtrl::ProgressLabel(0), "Loading:0%");
    EXPECT_EQ(LoadUICtrl::ProgressLabel(0.001f), "Loading:1%");
    EXPECT_EQ(LoadUICtrl::ProgressLabel(0.37f), "Loading:37%");
    EXPECT_EQ(LoadUICtrl::ProgressLabel(0.371f), "Loading:38%");
    EXPECT_EQ(LoadUICtrl::ProgressLabel(1), "Loading:100%");
}

TEST(Lobby, RemovedAdsHurryTheFirstLoadingTo4Point8Seconds) {
    test::Harness h;
    PlayerGlobalData::SetplayerBuyRemoveAd(1);
    GameApp::BuildStartScene(h.rt());
    h.Step(4.7);
    EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::LoadingUI));
    h.Step(0.3);
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::LoadingUI));
}
