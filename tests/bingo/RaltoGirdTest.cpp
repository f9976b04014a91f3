/*
 * Tests the 5 x 5 bingo card and its cells: dealing, layout, taps, daubs with their rewards,
 * delayed effects, lines and dealing anew. Many cases share one fixture card built from scene
 * objects; others use cards without objects and compare the results cell by cell. Fake HUD and
 * round objects are hooked in through BingoRoundLinks and log their calls as text, so order and
 * amounts are checked together. Rewards go to counters shared by all cards, so they are mostly
 * read as the difference before and after a daub. Delayed effects appear only when the harness
 * clock is stepped, and each such test steps just short of the effect and then past it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "bingo/BingoRoundLinks.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoGird.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/PlayerGlobalData.h"
#include "tests/support/Harness.h"

namespace {
using D = PlayerDataMannager;
using G = PlayerGlobalData;

// Stands in for the HUD and logs each effect as a short text. Picture lookups are not logged, so
// an expected list holds effects only.
struct FakeHud : IBingoHud {
    // Not owned; while it is null every item counts as having no picture.
    eng::Node* prefabs = nullptr;  // children named after the item type number
    std::vector<std::string> calls;
    eng::Node* GetFlyPreFabByItemType(ItemType type) override {
        return prefabs ? prefabs->Find(std::to_string(static_cast<int>(type))) : nullptr;
    }
    void ShowFlyXp(eng::Vec3, int n) override { calls.push_back("xp" + std::to_string(n)); }
    void ShowFlyCoin(eng::Vec3, int n) override { calls.push_back("coin" + std::to_string(n)); }
    // Logs the name of the node it is given. Prefabs are named after their type number, so a
    // flying coin picture reads "icon:1".
    void ShowFlayAdd(eng::Vec3, eng::Node* p, const std::string&) override {
        calls.push_back(std::string("icon:") + (p ? p->name : "none"));
    }
    void ShowFlyDiamon(eng::Vec3) override { calls.push_back("diamond"); }
    void ShowTimeAddEffect(int n) override { calls.push_back("time" + std::to_string(n)); }
};

// Logs the calls a cell makes to the round, arguments included, so a wrong amount or flag fails as
// surely as a missing call.
struct FakeRound : IBingoRound {
    std::vector<std::string> calls;
    void AddTime(int count, bool show) override {
        calls.push_back("AddTime(" + std::to_string(count) + "," + (show ? "true" : "false") + ")");
    }
    void ToolsAddBingoNumber(int count) override { calls.push_back("ToolsAddBingoNumber(" + std::to_string(count) + ")"); }
};

// A card on screen: a 500 x 500 "Grid" with its cell template, laid out at the scale the bet screen measures.
struct CardFixture : ::testing::Test {
    test::Harness h;
    // The grid and its node live in the harness's scene; these pointers do not own them.
    RaltoGird* grid = nullptr;
    eng::Node* gridNode = nullptr;
    std::vector<std::pair<int, int>> taps;
    void SetUp() override {
        // Set before the grid is laid out: 500 / 5 = 100 units per cell, times 0.01, makes a cell
        // 1 world unit wide. Cell centres then sit at whole coordinates from -2 to 2.
        D::localToWroldRate() = {0.01f, 0.01f, 0.01f};
        G::gameNowrRoomId() = 1;
        gridNode = h.rt().CreateRoot("Grid");
        gridNode->rect.sizeDelta = {500, 500};
        // The children's names matter: cells reach their label and their mark through "Text" and
        // "Selectd". The font size of 40 is checked later on a dealt cell, to show that it was
        // built from this template.
        eng::Node* tmpl = gridNode->CreateChild("GirdItem");
        tmpl->AddComponent<eng::Image>()->color = {0.9f, 0.9f, 1, 1};
        tmpl->CreateChild("Text")->AddComponent<eng::Text>()->fontSize = 40;
        tmpl->CreateChild("Selectd")->AddComponent<eng::Image>();
        grid = gridNode->AddComponent<RaltoGird>();
        grid->onClickRaltoGird = [this](RaltoGamePanelCtrl*, int x, int y) { taps.push_back({x, y}); };
        // The arguments are 6 although the card has 5 x 5 cells: GetNode(5, 0) is null, and a
        // cell's width is a fifth of the grid.
        grid->InitGird(6, 6);
        grid->InitGridNumber(RaltoGird::DealNumbers());
    }
    // Calls the click handler directly, without a press and release, so a tap's world position
    // maps straight to a cell.
    void TapWorld(float x, float y) { grid->ExecuteClick(ToScreen(x, y)); }
    eng::Vec3 ToScreen(float x, float y) {
        eng::Vec2 s = eng::WorldToScreen(h.rt().input, {x, y, 0});
        return {s.x, s.y, 0};
    }
};
}  // namespace

// Numbers come column by column: entry i belongs to column i / 5 and row i % 5, and column h holds
// 15h + 1 to 15h + 15.
TEST_F(CardFixture, DealsFiveDistinctNumbersPerColumnInCellOrder) {
    std::set<int> dealt;
    // One card uses 5 of a column's 15 numbers, so with even draws a given number is missing from
    // all fifty cards with a chance of (2/3)^50, about 2 in a billion. The check for all 75
    // numbers therefore practically never fails by chance.
    for (int round = 0; round < 50; ++round) {
        std::vector<int> numbers = RaltoGird::DealNumbers();
        ASSERT_EQ(numbers.size(), 25u);
        EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 25u);
        dealt.insert(numbers.begin(), numbers.end());
        for (int i = 0; i < 25; ++i) {
            // For example, i = 12 is the centre: h = 2, so its number lies from 31 to 45.
            int h = i / 5;
            EXPECT_GE(numbers[i], 15 * h + 1);
            EXPECT_LE(numbers[i], 15 * h + 15);
        }
    }
    // Over fifty cards every number of every column comes up, the top one of each column too.
    EXPECT_EQ(dealt.size(), 75u);
    // The centre keeps its dealt number; the label shows the number and the mark is hidden.
    BingoGirdNode* centre = grid->GetNode(2, 2);
    ASSERT_NE(centre->text.Get(), nullptr);
    auto* label = centre->text->GetComponent<eng::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, std::to_string(centre->number));
    EXPECT_EQ(label->fontSize, 40);
    ASSERT_NE(centre->girdItem->GetComponent<eng::Image>(), nullptr);
    EXPECT_EQ(centre->girdItem->GetComponent<eng::Image>()->color.b, 1);
    EXPECT_GE(centre->number, 31);
    EXPECT_LE(centre->number, 45);
    EXPECT_TRUE(centre->labelShown());
    EXPECT_FALSE(centre->markShown());
    ASSERT_NE(centre->seleced.Get(), nullptr);
    EXPECT_FALSE(centre->seleced->activeSelf());
    EXPECT_FALSE(grid->m_tempGirdNode->activeSelf());
    // A list of the wrong length is ignored.
    RaltoGird* other = h.rt().CreateRoot("Other")->AddComponent<RaltoGird>();
    // One number short of 25: the whole list is refused, not filled in as far as it goes, and the
    // cell keeps -1, the value of a cell never dealt.
    other->InitGridNumber(std::vector<int>(24, 1));
    EXPECT_EQ(other->GetNode(0, 0)->number, -1);
    // Coordinates off the card give a null cell, so callers must check. GetPos gives the zero
    // vector instead, which differs from a real cell's position by its z of 0 where cells have 1.
    EXPECT_EQ(grid->GetNode(5, 0), nullptr);
    EXPECT_EQ(grid->GetNode(0, -1), nullptr);
    EXPECT_EQ(grid->GetPos(-1, 0), (eng::Vec3{0, 0, 0}));
}

TEST_F(CardFixture, LaysCellsOutOverTheGridRectangleAndFollowsItWhenMoved) {
    EXPECT_FLOAT_EQ(grid->w(), 1.0f);  // 500 / 5 units at 0.01 world per unit
    // The grid is centred on the origin, so its left edge is at -2.5 and the first centre half a
    // cell further, at -2. Cell (4, 1) follows as -2.5 + 4 + 0.5 = 2 and -2.5 + 1 + 0.5 = -1.
    EXPECT_EQ(grid->GetPos(0, 0), (eng::Vec3{-2.0f, -2.0f, 1}));
    EXPECT_EQ(grid->GetPos(4, 1), (eng::Vec3{2.0f, -1.0f, 1}));
    ASSERT_NE(grid->GetNode(4, 1)->girdItem.Get(), nullptr);
    EXPECT_NEAR(grid->GetNode(4, 1)->girdItem->GetWorldPosition().x, 2.0f, 1e-5);
    // Positions are in world space: 620 units at 0.01 move the cells up by 6.2 once the grid is
    // laid out again.
    gridNode->rect.anchoredPosition = {0, 620};  // a page further down
    grid->ReInitGird();
    EXPECT_NEAR(grid->GetPos(4, 1).y, -1.0f + 6.2f, 1e-5);
}

TEST_F(CardFixture, TapsMapToCellsAndIgnoreFarEdgesDaubedCellsAndLockedCards) {
    // A tap's cell is its distance from the lower left corner at -2.5, in whole cells: 2.4 gives
    // 4.9, column 4, and 0.1 gives 2.6, row 2. The x of -0.5 lies exactly between columns 1 and 2
    // and counts as the higher one.
    TapWorld(-2.4f, -2.4f);
    TapWorld(2.4f, 0.1f);
    TapWorld(-0.5f, 2.49f);
    EXPECT_EQ(taps, (std::vector<std::pair<int, int>>{{0, 0}, {4, 2}, {2, 4}}));
    taps.clear();
    // The far right and top edges, and points off the card.
    grid->ExecuteClick(ToScreen(0, 0));  // sanity: the centre is a cell
    ASSERT_EQ(taps.size(), 1u);
    taps.clear();
    // The start position is the lower left corner. It belongs to the card while the far edges do
    // not: a point on the right edge would work out as column 5, which has no cell.
    float right = grid->m_StartPos.x + 5 * grid->w(), top = grid->m_StartPos.y + 5 * grid->h();
    int hh = 0, vv = 0;
    EXPECT_FALSE(grid->WorldToCell(right, 0, hh, vv));
    EXPECT_FALSE(grid->WorldToCell(0, top, hh, vv));
    EXPECT_FALSE(grid->WorldToCell(-2.6f, 0, hh, vv));
    EXPECT_TRUE(grid->WorldToCell(grid->m_StartPos.x, grid->m_StartPos.y, hh, vv));
    TapWorld(2.6f, 0);
    EXPECT_TRUE(taps.empty());

    // The three flags are show the mark, credit the reward and play the animation. Cell (1, 1) has
    // its centre at (-1, -1), so the tap below lands on a cell whose mark already shows.
    grid->GetNode(1, 1)->SetNodeSelectd(true, false, false);
    TapWorld(-1.0f, -1.0f);
    EXPECT_TRUE(taps.empty());
    // The centre is not daubed at this point, so only the lock can be what stops the tap.
    grid->girdCanClick = false;
    TapWorld(0, 0);
    EXPECT_TRUE(taps.empty());

    // Through the pointer, press and release on a cell.
    grid->girdCanClick = true;
    // World (1, 2) is the centre of cell (3, 4). This tap takes the way of a real pointer and so
    // also covers the link from press and release to the click handler, which the direct calls
    // above skip.
    eng::Vec3 s = ToScreen(1.0f, 2.0f);
    h.TapScreen({s.x, s.y});
    EXPECT_EQ(taps, (std::vector<std::pair<int, int>>{{3, 4}}));
}

namespace {
// A snapshot of the round's reward counters. They only make sense as a difference between two
// snapshots, since earlier daubs of the same test have added to them.
struct Credits {
    int xp, coins, gems, boxes, maps;
};
// The values must stay in the order of the struct's fields. XP, coins and gems come from the
// global profile, boxes and maps from the player data.
Credits Now() {
    return {G::getXpForNowBureau(), G::getCoinForNowBureau(), G::getZhuanShiForNowBureau(), D::getBoxForNowBureau(),
            D::palyerNowBureauGetXiaochuMapCount()};
}
}  // namespace

// Each daub here earns 1 XP whatever the cell carries, except that an Xp item makes it 20 in all,
// not 21. Bonus pool diamonds are left to their own test, as they change the pool and not just
// these counters.
TEST_F(CardFixture, EveryItemCreditsItsRewardOnceAndOnlyOnce) {
    FakeRound round;
    // Declared after the fake round, so the link is gone before the object it points to.
    auto roundLink = BingoRoundLinks::Install(&round);
    struct Case {
        ItemType type;
        Credits delta;
        // Null means that the round must not be called at all, not merely that the call does not
        // matter.
        const char* roundCall;
    };
    const Case cases[] = {
        {ItemType::None, {1, 0, 0, 0, 0}, nullptr},
        {ItemType::Coin, {1, 100, 0, 0, 0}, nullptr},
        {ItemType::Xp, {20, 0, 0, 0, 0}, nullptr},
        {ItemType::Box, {1, 0, 0, 1, 0}, nullptr},
        {ItemType::BingoEffect, {1, 0, 0, 0, 0}, nullptr},
        {ItemType::Bingo, {1, 0, 0, 0, 0}, nullptr},
        {ItemType::AddTime, {1, 0, 0, 0, 0}, "AddTime(10,false)"},
        {ItemType::ZhuanShi, {1, 0, 1, 0, 0}, nullptr},
        {ItemType::AutoSelect2, {1, 0, 0, 0, 0}, nullptr},
        {ItemType::MapSprite, {1, 0, 0, 0, 1}, nullptr},
        {ItemType::AddBall_1, {1, 0, 0, 0, 0}, "ToolsAddBingoNumber(1)"},
    };
    int i = 0;
    for (const auto& c : cases) {
        // Each case takes the next cell in column order, since a daubed cell would not credit
        // again: case 7 uses cell (1, 2).
        BingoGirdNode* cell = grid->GetNode(i / 5, i % 5);
        ++i;
        cell->SetNodeItemType(c.type, false);
        round.calls.clear();
        Credits before = Now();
        grid->SetGridSelecd(cell->hori, cell->vert);
        Credits after = Now();
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(after.xp - before.xp, c.delta.xp);
        EXPECT_EQ(after.coins - before.coins, c.delta.coins);
        EXPECT_EQ(after.gems - before.gems, c.delta.gems);
        EXPECT_EQ(after.boxes - before.boxes, c.delta.boxes);
        EXPECT_EQ(after.maps - before.maps, c.delta.maps);
        EXPECT_EQ(round.calls, c.roundCall ? std::vector<std::string>{c.roundCall} : std::vector<std::string>{});
        EXPECT_EQ(cell->itemState, ItemState::Selected);
        // A pattern cell shows its effect in place of the mark, so its mark stays hidden even
        // though the cell is selected. The second daub below is therefore tried only on the other
        // items.
        EXPECT_EQ(cell->markShown(), c.type != ItemType::BingoEffect);
        // A second daub of a cell whose mark shows changes nothing.
        if (cell->markShown()) {
            grid->SetGridSelecd(cell->hori, cell->vert);
            EXPECT_EQ(Now().xp, after.xp);
            EXPECT_EQ(Now().coins, after.coins);
        }
    }
    // With no round on screen (or a speed-bingo one) the extra ball is only its XP.
    roundLink.Reset();
    // Cell (3, 3) lies beyond the eleven cells used above, so it is still undaubed and can credit.
    BingoGirdNode* ball = grid->GetNode(3, 3);
    ball->SetNodeItemType(ItemType::AddBall_1, false);
    int xp = G::getXpForNowBureau();
    ball->SetNodeSelectd(true, true, false);
    EXPECT_EQ(G::getXpForNowBureau(), xp + 1);
}

// A cell without objects (a headless card) skips the steps on screen. Daub for daub it must end up as a
// cell on screen does and credit the same, whatever it carries and however it is daubed: the auto-daub's
// silent mark before the full daub, a daub again, a daub that credits nothing.
TEST_F(CardFixture, AHeadlessCellDaubsAndCreditsAsACellOnScreen) {
    FakeRound round;
    auto roundLink = BingoRoundLinks::Install(&round);
    h.wall().Set(637'000'000'000'000'000);
    // Never attached to a node, so its cells have no scene objects.
    auto headless = std::make_shared<RaltoGird>();
    // The flags in the order SetNodeSelectd takes them.
    struct Daub {
        bool show, credit, animation;
    };
    const std::vector<std::vector<Daub>> sequences = {
        {{true, true, true}},
        {{true, true, false}},
        {{false, true, true}},
        {{true, false, false}},
        {{false, false, false}, {true, true, false}},
        {{false, true, false}, {true, true, true}},
        {{true, false, true}, {true, true, true}},
        {{true, true, true}, {true, true, true}},
    };
    // What one daub leaves: the cell's state and what it credited (the fifth pool diamond cashes the pool).
    auto daub = [&](BingoGirdNode& cell, const Daub& d) {
        // Emptied so that the result holds only the calls of this one daub.
        round.calls.clear();
        const Credits before = Now();
        const int diamonds = D::playerGameDiamonCount();
        cell.SetNodeSelectd(d.show, d.credit, d.animation);
        const Credits after = Now();
        // Counters are compared as differences because both cards add to the same ones. The pool's
        // amount is taken as it stands, since it is set to the same value before each card's turn.
        return std::tuple{static_cast<int>(cell.itemState), cell.markShown(), cell.labelShown(), cell.credited(),
                          after.xp - before.xp, after.coins - before.coins, after.gems - before.gems,
                          after.boxes - before.boxes, after.maps - before.maps,
                          D::playerGameDiamonCount() - diamonds, D::PlayerGameCoinForDiamon(), round.calls};
    };
    const std::vector<int> numbers = RaltoGird::DealNumbers();
    for (int type = 0; type <= static_cast<int>(ItemType::AddBall_1); ++type)
        for (std::size_t s = 0; s < sequences.size(); ++s) {
            SCOPED_TRACE("item " + std::to_string(type) + ", sequence " + std::to_string(s));
            // The call inside decltype is never run; it only names the tuple's type, which would
            // be long to write out.
            std::vector<decltype(daub(*grid->GetNode(0, 0), {}))> onScreen, withoutObjects;
            for (RaltoGird* card : {grid, headless.get()}) {
                // The same cell serves for every item and sequence. Without a reset it would keep
                // the mark and the credit of the run before, and the new daubs would do nothing.
                card->ResetCells();
                card->InitGridNumber(numbers);
                BingoGirdNode& cell = *card->GetNode(1, 3);
                cell.SetNodeItemType(static_cast<ItemType>(type), false);
                // Four diamonds make the next Diamond the fifth, which pays out the 7350. The pool
                // is shared, so it has to be put back before each card or the second would start
                // from what the first left.
                D::SetplayerGameDiamonCount(4);
                D::SetPlayerGameCoinForDiamon(7350);
                auto& out = card == grid ? onScreen : withoutObjects;
                for (const Daub& d : sequences[s]) out.push_back(daub(cell, d));
            }
            // Makes sure the comparison is between a cell with objects and one without; otherwise
            // equal results would prove nothing.
            ASSERT_NE(grid->GetNode(1, 3)->girdItem.Get(), nullptr);
            ASSERT_EQ(headless->GetNode(1, 3)->girdItem.Get(), nullptr);
            EXPECT_EQ(onScreen, withoutObjects);
        }
}

// The silent daub selects the cell without a mark or a reward. The selected state alone must
// therefore not block the later daub, or the coins would be lost.
TEST_F(CardFixture, AutoDaubMarksFirstAndCreditsOnTheFullDaub) {
    BingoGirdNode* cell = grid->GetNode(0, 3);
    cell->SetNodeItemType(ItemType::Coin, false);
    cell->SetNodeSelectd(false, false, false);
    EXPECT_EQ(cell->itemState, ItemState::Selected);
    EXPECT_EQ(G::getCoinForNowBureau(), 0);
    EXPECT_FALSE(cell->markShown());
    cell->SetNodeSelectd(true, true, false);
    EXPECT_EQ(G::getCoinForNowBureau(), 100);
    EXPECT_EQ(G::getXpForNowBureau(), 1);
    EXPECT_TRUE(cell->markShown());
    EXPECT_FALSE(cell->labelShown());
}

TEST_F(CardFixture, BonusPoolDiamondsStampTheFirstAndCashThePoolOnTheFifth) {
    h.wall().Set(637'000'000'000'000'000);
    // The pool's starting value in room 1, to which it must return after a payout.
    const int start = D::PlayerStartGameCoinForDiamon();
    ASSERT_EQ(start, 2000);
    BingoGirdNode* first = grid->GetNode(0, 0);
    first->SetNodeItemType(ItemType::Diamond, false);
    first->SetNodeSelectd(true, true, false);
    EXPECT_EQ(D::playerGameDiamonCount(), 1);
    // The time is stored as text and is the wall clock's value at the first diamond, which is why
    // the clock is fixed above.
    EXPECT_EQ(D::PlayerGetFirstGetGameDiamonTime(), "637000000000000000");

    // Jumps to four diamonds instead of daubing three more cells.
    D::SetplayerGameDiamonCount(4);
    D::SetPlayerGameCoinForDiamon(7350);
    BingoGirdNode* fifth = grid->GetNode(0, 1);
    fifth->SetNodeItemType(ItemType::Diamond, false);
    int coins = G::getCoinForNowBureau();
    fifth->SetNodeSelectd(true, true, false);
    // The payout adds the pool to the round's coins and sets the pool back from 7350 to 2000. The
    // count stays at 5 and the time remains that of the first diamond; neither is cleared here.
    EXPECT_EQ(D::playerGameDiamonCount(), 5);
    EXPECT_EQ(G::getCoinForNowBureau(), coins + 7350);
    EXPECT_EQ(D::PlayerGameCoinForDiamon(), start);
    EXPECT_EQ(D::PlayerGetFirstGetGameDiamonTime(), "637000000000000000");
}

TEST_F(CardFixture, ItemIconsComeFromTheHudAndAPatternEffectIsPlacedOnce) {
    FakeHud hud;
    hud.prefabs = h.rt().CreateRoot("Prefabs");
    // The coin's prefab is inactive on purpose: the cell has to switch its own copy on, or the
    // icon would stay invisible.
    hud.prefabs->CreateChild(std::to_string(static_cast<int>(ItemType::Coin)))->SetActive(false);
    hud.prefabs->CreateChild(std::to_string(static_cast<int>(ItemType::BingoEffect)));
    auto hudLink = BingoRoundLinks::Install(&hud);

    BingoGirdNode* cell = grid->GetNode(1, 2);
    eng::Node* icon = cell->SetNodeItemType(ItemType::Coin, true);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name, "samllTool");
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_EQ(icon->parent(), cell->girdItem.Get());
    // The icon goes in front of the label and the mark in the order of children.
    EXPECT_EQ(icon->GetSiblingIndex(), 0);
    EXPECT_EQ(cell->itemType, ItemType::Coin);
    // The one-cell auto-daub only shows its icon; the cell keeps its coin.
    cell->SetNodeItemType(ItemType::AutoSelect1, true);
    EXPECT_EQ(cell->itemType, ItemType::Coin);
    // An item the HUD has no picture for creates nothing.
    EXPECT_EQ(grid->GetNode(1, 3)->SetNodeItemType(ItemType::Box, true), nullptr);
    EXPECT_EQ(grid->GetNode(1, 3)->itemType, ItemType::Box);

    // Shows the mark first, so that the checks below prove that the pattern effect hides the mark
    // and the icon rather than finding them hidden already.
    cell->SetNodeSelectd(true, false, false);
    eng::Node* effect = cell->SetNodeItemType(ItemType::BingoEffect, true);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->name, "BingoEffect");
    EXPECT_FALSE(cell->markShown());
    EXPECT_FALSE(cell->labelShown());
    EXPECT_FALSE(icon->activeSelf());
    // Placing the effect a second time returns null and adds no child, so repeated calls do not
    // pile up effects.
    const std::size_t children = cell->girdItem->childCount();
    EXPECT_EQ(cell->SetNodeItemType(ItemType::BingoEffect, true), nullptr);
    EXPECT_EQ(cell->girdItem->childCount(), children);
    // The fake HUD ends with this test body while the harness and its cells live on, so the link
    // is dropped first.
    hudLink.Reset();
}

TEST_F(CardFixture, RewardAnimationFliesHalfASecondAfterTheDaub) {
    FakeHud hud;
    hud.prefabs = h.rt().CreateRoot("Prefabs");
    for (ItemType t : {ItemType::Coin, ItemType::Bingo, ItemType::AddTime, ItemType::BingoEffect})
        hud.prefabs->CreateChild(std::to_string(static_cast<int>(t)));
    auto hudLink = BingoRoundLinks::Install(&hud);

    BingoGirdNode* coin = grid->GetNode(0, 0);
    coin->SetNodeItemType(ItemType::Coin, true);
    // Daubing through the grid plays the animation. Nothing may reach the HUD by 0.4 s, the icon
    // has flown by 0.55 s and the coin amount follows by 0.8 s.
    grid->SetGridSelecd(0, 0);
    h.Step(0.4);
    EXPECT_TRUE(hud.calls.empty());
    h.Step(0.15);
    EXPECT_EQ(hud.calls, (std::vector<std::string>{"icon:1"}));
    // The cell's own icon disappears once its picture flies, so the coin is not seen twice.
    EXPECT_FALSE(coin->girdItem->Find("samllTool")->activeSelf());
    h.Step(0.25);
    EXPECT_EQ(hud.calls, (std::vector<std::string>{"icon:1", "coin100"}));

    // Without the flourish an extra-time cell still shows its time gain of 10.
    hud.calls.clear();
    BingoGirdNode* time = grid->GetNode(0, 1);
    time->SetNodeItemType(ItemType::AddTime, false);
    time->SetNodeSelectd(true, true, false);
    h.Step(0.6);
    EXPECT_EQ(hud.calls, (std::vector<std::string>{"time10"}));

    // A free bingo turns into a pattern cell 1.5 s after its animation.
    BingoGirdNode* bingo = grid->GetNode(0, 2);
    bingo->SetNodeItemType(ItemType::Bingo, false);
    grid->SetGridSelecd(0, 2);
    // The change comes about 0.5 s + 1.5 s = 2 s after the daub: the cell is still a free bingo at
    // 1.9 s and a pattern cell at 2.2 s.
    h.Step(1.9);
    EXPECT_EQ(bingo->itemType, ItemType::Bingo);
    h.Step(0.3);
    EXPECT_EQ(bingo->itemType, ItemType::BingoEffect);
    hudLink.Reset();
}

// A free bingo and a map piece give null instead of the plain "daub", so a caller must check for
// null before playing the name.
TEST(BingoGirdNode, DaubSoundsByItem) {
    EXPECT_STREQ(BingoGirdNode::DaubSoundName(ItemType::None), "daub");
    EXPECT_STREQ(BingoGirdNode::DaubSoundName(ItemType::Coin), "daub_coin");
    EXPECT_STREQ(BingoGirdNode::DaubSoundName(ItemType::Xp), "daub_xp");
    EXPECT_STREQ(BingoGirdNode::DaubSoundName(ItemType::Diamond), "daub_events");
    EXPECT_STREQ(BingoGirdNode::DaubSoundName(ItemType::ZhuanShi), "daub_events");
    EXPECT_STREQ(BingoGirdNode::DaubSoundName(ItemType::AddTime), "add_time");
    EXPECT_STREQ(BingoGirdNode::DaubSoundName(ItemType::Box), "daub_chest");
    EXPECT_EQ(BingoGirdNode::DaubSoundName(ItemType::Bingo), nullptr);
    EXPECT_EQ(BingoGirdNode::DaubSoundName(ItemType::MapSprite), nullptr);
}

// The 13 lines are the four corners, two diagonals, five columns and five rows. The corners come
// first and have only four cells, so code that walks a line must use its size and not assume five.
TEST_F(CardFixture, LinesComeInTheCardsOrder) {
    auto lines = grid->GetBingoShape();
    ASSERT_EQ(lines.size(), 13u);
    auto coords = [](const RaltoGird::CellLine& l) {
        std::vector<std::pair<int, int>> out;
        for (auto* c : l) out.push_back({c->hori, c->vert});
        return out;
    };
    using V = std::vector<std::pair<int, int>>;
    EXPECT_EQ(coords(lines[0]), (V{{0, 0}, {0, 4}, {4, 0}, {4, 4}}));
    EXPECT_EQ(coords(lines[1]), (V{{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}));
    EXPECT_EQ(coords(lines[2]), (V{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(coords(lines[3 + 2 * i]), (V{{i, 0}, {i, 1}, {i, 2}, {i, 3}, {i, 4}}));
        EXPECT_EQ(coords(lines[4 + 2 * i]), (V{{0, i}, {1, i}, {2, i}, {3, i}, {4, i}}));
    }
    // The lines hold the cells themselves.
    EXPECT_EQ(lines[2][2], grid->GetNode(2, 2));
}

TEST_F(CardFixture, FreeCentreMarkFliesInFromTheHudAndThenHidesTheLabel) {
    BingoGirdNode* centre = grid->GetNode(2, 2);
    // Credits the cell while its mark stays hidden, so the XP is paid before the mark flies. The
    // count is still 1 at the end, which shows that neither the flight nor a later daub pays
    // again.
    centre->SetNodeSelectd(false, true, true);
    EXPECT_FALSE(centre->markShown());
    EXPECT_EQ(G::getXpForNowBureau(), 1);
    centre->ShowSelectMoveAnimation({-5, 3, 0}, 1.0f);
    EXPECT_TRUE(centre->markShown());
    EXPECT_TRUE(centre->seleced->activeSelf());
    EXPECT_NEAR(centre->seleced->GetWorldPosition().x, -5, 1e-4);
    // Halfway through the one-second flight the number must still be readable; it is hidden only
    // when the mark has arrived at the cell.
    h.Step(0.5);
    EXPECT_TRUE(centre->labelShown());
    h.Step(0.6);
    EXPECT_FALSE(centre->labelShown());
    EXPECT_NEAR(centre->seleced->GetWorldPosition().x, centre->pos.x, 1e-4);
    EXPECT_NEAR(centre->seleced->GetWorldPosition().y, centre->pos.y, 1e-4);
    // Daubed with its mark showing, the centre takes no second daub.
    grid->SetGridSelecd(2, 2);
    EXPECT_EQ(G::getXpForNowBureau(), 1);
}

TEST_F(CardFixture, DealingAnewDropsTheOldCellsPendingAnimations) {
    FakeHud hud;
    hud.prefabs = h.rt().CreateRoot("Prefabs");
    auto hudLink = BingoRoundLinks::Install(&hud);
    grid->SetGridSelecd(1, 1);
    const std::size_t objects = gridNode->childCount();
    grid->ResetCells();
    grid->InitGridNumber(RaltoGird::DealNumbers());
    EXPECT_EQ(gridNode->childCount(), objects);  // the old cell objects are gone, the new ones in place
    // Twice the half second after which a daub's reward animation would start, so a pending one
    // would have reached the HUD by now.
    h.Step(1.0);
    EXPECT_TRUE(hud.calls.empty());
    EXPECT_EQ(grid->GetNode(1, 1)->itemState, ItemState::UnSelected);
    hudLink.Reset();
}

// A headless card keeps its cells between deals: each one must come back as a new card's cell would be.
TEST(RaltoGird, AHeadlessCardDealtAnewHasTheCellsOfANewCard) {
    test::Harness h;
    G::gameNowrRoomId() = 1;
    // The fresh card is the yardstick: after the reset the used one must match it in every field
    // compared below.
    auto usedCard = std::make_shared<RaltoGird>(), freshCard = std::make_shared<RaltoGird>();
    RaltoGird &used = *usedCard, &fresh = *freshCard;
    used.InitGridNumber(RaltoGird::DealNumbers());
    for (int i = 0; i < 25; ++i) {
        BingoGirdNode& cell = used.allNewGirdNodes()[static_cast<std::size_t>(i)];
        // Goes through the item types 1 to 8, and the fields below get values a new cell does not
        // have, so anything the reset forgets shows up.
        cell.SetNodeItemType(static_cast<ItemType>(1 + i % 8), false);
        cell.useTimesForBingoShape = 3;
        cell.type = 2;
        cell.index = 7;
        // Leaves three kinds of cells: daubed and credited, selected without a mark, and (i % 3 ==
        // 2) not daubed at all.
        if (i % 3 == 0) cell.SetNodeSelectd(true, true, false);
        if (i % 3 == 1) cell.SetNodeSelectd(false, false, false);
    }
    // The cells stay where they are on a headless card, so the generation is what tells one deal
    // from the next; a reset must raise it by exactly one.
    const std::uint32_t before = used.cellGeneration();
    used.ResetCells();
    EXPECT_EQ(used.cellGeneration(), before + 1);
    const std::vector<int> numbers = RaltoGird::DealNumbers();
    used.InitGridNumber(numbers);
    fresh.InitGridNumber(numbers);
    for (int i = 0; i < 25; ++i) {
        const BingoGirdNode& a = used.allNewGirdNodes()[static_cast<std::size_t>(i)];
        const BingoGirdNode& b = fresh.allNewGirdNodes()[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(a.number, b.number);
        EXPECT_EQ(a.itemType, b.itemType);
        EXPECT_EQ(a.itemState, b.itemState);
        EXPECT_EQ(a.useTimesForBingoShape, b.useTimesForBingoShape);
        EXPECT_EQ(a.markShown(), b.markShown());
        EXPECT_EQ(a.labelShown(), b.labelShown());
        EXPECT_EQ(a.credited(), b.credited());
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.index, b.index);
        EXPECT_EQ(a.hori, b.hori);
        EXPECT_EQ(a.vert, b.vert);
        // Checked against the used card itself, because the owner is the one field that rightly
        // differs between the two.
        EXPECT_EQ(a.owner, &used);
        EXPECT_EQ(a.girdItem.Get(), nullptr);
    }
}

// Dealing anew in one pass is the reset, the deal and the numbering one after another: the same cards,
// the same cells, the same draws and the number source left the same, whatever the card went through.
TEST(RaltoGird, DealingAfreshIsResetDealAndNumbersInOnePass) {
    // The states a card can be dealt from: no cells yet, cells changed by play, and a headless
    // card with one cell that was given a scene object.
    enum class Before { NoCellsYet, Played, GivenAnObject };
    for (const Before before : {Before::NoCellsYet, Before::Played, Before::GivenAnObject})
        for (std::uint64_t seed = 1; seed <= 150; ++seed) {
            // Everything the two ways of dealing could differ in. The next random draw is part of
            // it: it matches only if both ways leave the generator in the same state, so later
            // draws in a game stay the same too.
            struct Way {
                std::vector<int> numbers;
                std::vector<int> source;
                std::uint64_t nextDraw = 0;
                std::uint32_t generation = 0;
                bool objectDestroyed = false;
                std::vector<std::tuple<int, ItemType, ItemState, int, bool, bool, bool, int, bool>> cells;
            } way[2];
            // Way 0 makes the three separate calls and is the reference; way 1 deals in one pass.
            // Each gets its own harness with the same seed, so both begin with the same random
            // numbers.
            for (int w = 0; w < 2; ++w) {
                test::Harness::Options o;
                o.seed = seed;
                test::Harness h(o);
                G::gameNowrRoomId() = 1;
                auto keep = std::make_shared<RaltoGird>();
                RaltoGird& card = *keep;
                eng::Node* object = nullptr;
                if (before != Before::NoCellsYet) {
                    card.InitGridNumber(RaltoGird::DealNumbers());
                    // The seed varies how many cells were played: seed 3 steps by 1 and touches
                    // all 25, seed 1 steps by 2 and touches 13, seed 2 steps by 3 and touches 9.
                    for (int i = 0; i < 25; i += 1 + static_cast<int>(seed % 3)) {
                        BingoGirdNode& cell = card.allNewGirdNodes()[static_cast<std::size_t>(i)];
                        cell.SetNodeItemType(static_cast<ItemType>(1 + (i + static_cast<int>(seed)) % 8), false);
                        cell.useTimesForBingoShape = 2;
                        cell.type = 1;
                        cell.index = i;
                        cell.SetNodeSelectd(i % 2 == 0, true, false);
                    }
                }
                if (before == Before::GivenAnObject) {
                    object = h.rt().CreateRoot("Cell");
                    card.SetGirdItem(1, 3, object);
                }
                // Read after the preparation, so that only the generations added by the deal
                // itself are compared.
                const std::uint32_t generation = card.cellGeneration();
                if (w == 0) {
                    card.ResetCells();
                    way[w].numbers = RaltoGird::DealNumbers();
                    card.InitGridNumber(way[w].numbers);
                } else {
                    // A byte is enough, as the highest number on a card is 75.
                    std::array<std::uint8_t, 25> numbers{};
                    card.DealAfresh(numbers);
                    way[w].numbers.assign(numbers.begin(), numbers.end());
                }
                way[w].source = D::canUseNumbers();
                // Must come after the deal, since drawing moves the generator on.
                way[w].nextDraw = h.rt().random.Next();
                way[w].generation = card.cellGeneration() - generation;
                way[w].objectDestroyed = object && object->IsDestroyed();
                for (const BingoGirdNode& c : card.allNewGirdNodes())
                    way[w].cells.emplace_back(c.number, c.itemType, c.itemState, c.useTimesForBingoShape, c.markShown(),
                                              c.labelShown(), c.credited(), c.type + c.index, c.girdItem.Get() != nullptr);
            }
            SCOPED_TRACE(::testing::Message() << "case " << static_cast<int>(before) << " seed " << seed);
            ASSERT_EQ(way[1].numbers, way[0].numbers);
            ASSERT_EQ(way[1].cells, way[0].cells);
            ASSERT_EQ(way[1].source, way[0].source);
            ASSERT_EQ(way[1].nextDraw, way[0].nextDraw);
            ASSERT_EQ(way[1].generation, way[0].generation);
            // Both ways are checked against the expected value and not just against each other, as
            // an object left alive by both would otherwise pass.
            ASSERT_EQ(way[1].objectDestroyed, before == Before::GivenAnObject);
            ASSERT_EQ(way[0].objectDestroyed, before == Before::GivenAnObject);
        }
}

// Several cards dealt in a row may leave the number source to the last one: it ends as the plain deals leave it.
TEST(RaltoGird, CardsDealtAfreshInARowLeaveTheSourceAsTheirLastDeal) {
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        // Index 0 holds the plain deals, index 1 the one-pass deals.
        std::vector<int> source[2], numbers[2];
        for (int w = 0; w < 2; ++w) {
            test::Harness::Options o;
            o.seed = seed;
            test::Harness h(o);
            std::vector<std::shared_ptr<RaltoGird>> cards;
            for (int c = 0; c < 3; ++c) {
                cards.push_back(std::make_shared<RaltoGird>());
                // Gives the cards cells before the deal; the number 1 everywhere is only a filler
                // that the deal replaces.
                cards.back()->InitGridNumber(std::vector<int>(25, 1));
            }
            for (int c = 0; c < 3; ++c) {
                std::array<std::uint8_t, 25> dealt{};
                if (w == 0) {
                    // The cards themselves are left alone here, because only the numbers and the
                    // source are compared.
                    const std::vector<int> plain = RaltoGird::DealNumbers();
                    std::copy(plain.begin(), plain.end(), dealt.begin());
                } else {
                    // The flag is true for the last card only. The source is therefore compared
                    // after the whole row and not between cards, where it may differ from what
                    // plain deals leave.
                    cards[static_cast<std::size_t>(c)]->DealAfresh(dealt, c == 2);
                }
                numbers[w].insert(numbers[w].end(), dealt.begin(), dealt.end());
            }
            source[w] = D::canUseNumbers();
        }
        ASSERT_EQ(numbers[1], numbers[0]) << "seed " << seed;
        ASSERT_EQ(source[1], source[0]) << "seed " << seed;
    }
}

// A card on screen dealt afresh gets new cell objects, as after ResetCells and InitGridNumber.
TEST_F(CardFixture, DealingAfreshOnScreenMakesNewCellObjects) {
    // Kept from before the deal, because afterwards the cell points to its new object.
    eng::Node* oldCentre = grid->GetNode(2, 2)->girdItem.Get();
    const std::size_t objects = gridNode->childCount();
    std::array<std::uint8_t, 25> numbers{};
    grid->DealAfresh(numbers);
    EXPECT_TRUE(oldCentre->IsDestroyed());
    // An equal count means that the new cell objects replaced the old ones and were not added
    // beside them.
    EXPECT_EQ(gridNode->childCount(), objects);
    BingoGirdNode* centre = grid->GetNode(2, 2);
    ASSERT_NE(centre->text.Get(), nullptr);
    // Cell (2, 2) is entry 2 * 5 + 2 = 12. The label is checked as well, so the new object must
    // show the new number and not just the cell hold it.
    EXPECT_EQ(centre->number, numbers[12]);
    EXPECT_EQ(centre->text->GetComponent<eng::Text>()->text, std::to_string(numbers[12]));
}
