#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/SpeedRoundPlay.h"
#include "app/VideoRoundPlay.h"
#include "bingo/BingoRoundLinks.h"
#include "bingo/BingoToolUiCtrl.h"
#include "engine/Node.h"
#include "engine/render/HeadlessRenderer.h"
#include "profile/PlayerGlobalData.h"
#include "tests/support/CanvasBox.h"
#include "tests/support/Harness.h"

namespace {
using Rgba = eng::HeadlessRenderer::Rgba;

int Difference(Rgba a, Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The pixels of one box of the screen (canvas units), row by row, with their canvas positions.
struct Patch {
    std::vector<Rgba> px;
    std::vector<eng::Vec2> at;
    int width = 0;
    Rgba Middle() const { return px[px.size() / static_cast<std::size_t>(width) / 2 * width + width / 2]; }
};
Patch Grab(const eng::HeadlessRenderer& r, const test::CanvasBox& box) {
    Patch p;
    p.width = static_cast<int>(box.right) - static_cast<int>(box.left);
    for (int y = static_cast<int>(box.bottom); y < static_cast<int>(box.top); ++y)
        for (int x = static_cast<int>(box.left); x < static_cast<int>(box.right); ++x) {
            p.px.push_back(r.PixelAt(667 + x, 375 - y));
            p.at.push_back({static_cast<float>(x), static_cast<float>(y)});
        }
    return p;
}
}  // namespace

// The power meter's icon shows the item it now holds, whole (a chest built of a lid, a body and a lock shows
// all of them), and once the meter cools down it shows the no-power picture and nothing of the item before:
// no corner of a square item is left around the round no-power disc.
TEST(PowerMeter, IconShowsTheWholeItemItHoldsAndNothingOfTheOneBefore) {
    const struct {
        const char* round;
        void (*open)();
        ItemType item;
    } cases[] = {
        {"speed", [] { SpeedRoundPlay::Open(1); }, ItemType::Box},
        {"speed", [] { SpeedRoundPlay::Open(1); }, ItemType::MapSprite},
        {"video", [] { VideoRoundPlay::Open(1); }, ItemType::Box},
        {"video", [] { VideoRoundPlay::Open(1); }, ItemType::MapSprite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.round) + " round, item " + std::to_string(static_cast<int>(c.item)));
        std::vector<std::string> sounds;
        test::Harness h;
        BingoRoundLinks::playSound() = [&sounds](std::string s) { sounds.push_back(std::move(s)); };
        PlayerGlobalData::SetplayerPlayerCurrentlevelTimes(5);  // no rules box before the countdown
        c.open();
        h.Frames(2);
        BingoToolUiCtrl* hud = BingoToolUiCtrl::instance();
        ASSERT_NE(hud, nullptr);
        eng::Node* icon = hud->powerIcon();
        ASSERT_NE(icon, nullptr);
        const test::CanvasBox box = test::CanvasBox::Of(*icon);
        const eng::Vec2 centre{(box.left + box.right) / 2, (box.bottom + box.top) / 2};
        const float radius = (box.right - box.left) / 2;
        eng::HeadlessRenderer r;
        auto render = [&](bool withIcon) {
            icon->SetActive(withIcon);
            r.Render(h.rt());
            icon->SetActive(true);
            return Grab(r, box);
        };

        hud->ChangeToolsIcon(c.item);
        h.Step(1.1);  // a meter still cooling down changes its icon a second later
        hud->ShowPowerUp();
        const Patch item = render(true), bare = render(false);
        EXPECT_GT(Difference(item.Middle(), bare.Middle()), 40) << "the item's picture is not shown";

        hud->ShowCoolDown();
        const Patch cooling = render(true);
        EXPECT_GT(Difference(item.Middle(), cooling.Middle()), 40) << "the no-power picture shows over the item";
        int outsideDisc = 0, leftOver = 0;
        for (std::size_t i = 0; i < item.px.size(); ++i) {
            const eng::Vec2 d{item.at[i].x - centre.x, item.at[i].y - centre.y};
            if (std::hypot(d.x, d.y) < radius + 2 || Difference(item.px[i], bare.px[i]) == 0) continue;
            ++outsideDisc;
            leftOver += Difference(cooling.px[i], bare.px[i]) > 0;
        }
        if (c.item == ItemType::MapSprite) {
            EXPECT_GT(outsideDisc, 20) << "a square map reaches its corners";
        }
        EXPECT_EQ(leftOver, 0) << "of " << outsideDisc << " corner pixels of the item";
    }
}

// With several cards one ball can charge the meter twice over, so the cool-down of the item before may come
// between the next item's charge and its power-up: the power-up lights the item, never the no-power picture,
// over a full power bar, never the cool-down's.
TEST(PowerMeter, PowerUpAfterAnEarlierItemsCoolDownLightsTheItemBeingPowered) {
    std::vector<std::string> sounds;
    test::Harness h;
    BingoRoundLinks::playSound() = [&sounds](std::string s) { sounds.push_back(std::move(s)); };
    PlayerGlobalData::SetplayerPlayerCurrentlevelTimes(5);
    SpeedRoundPlay::Open(1);
    h.Frames(2);
    BingoToolUiCtrl* hud = BingoToolUiCtrl::instance();
    ASSERT_NE(hud, nullptr);
    // The whole meter: its icon, its bar and its tip.
    ASSERT_NE(hud->m_Power.Get(), nullptr);
    const test::CanvasBox box = test::CanvasBox::Of(*hud->m_Power.Get());
    eng::HeadlessRenderer r;
    auto lit = [&] {
        hud->ShowPowerUp();
        r.Render(h.rt());
        return Grab(r, box).px;
    };
    hud->ChangeToolsIcon(ItemType::MapSprite);
    h.Step(1.1);
    const std::vector<Rgba> expected = lit();
    hud->ShowCoolDown();  // the earlier item's, late
    const std::vector<Rgba> late = lit();
    ASSERT_EQ(late.size(), expected.size());
    int differing = 0;
    for (std::size_t i = 0; i < late.size(); ++i) differing += Difference(late[i], expected[i]) > 0;
    EXPECT_EQ(differing, 0) << "of " << late.size() << " pixels of the meter";
}
