/*
 * Plays the start of the game through the test harness and checks what the player meets: the
 * lobby, its coin label and the profile behind them. Two tests let the harness start the game; the
 * middle one builds the start scene itself, so it can change the profile first.
 */
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "profile/PlayerGlobalData.h"
#include "tests/support/Harness.h"

namespace {
std::string CoinsShown(test::Harness& h) {
    eng::Node* n = h.Find("Canvas/UIRoot/DaTing/Content/TopBar/Coin/Count");
    auto* t = n ? n->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<none>";
}
}  // namespace

TEST(StartSequence, OpensTheLobbyShowingStoredCoins) {
    test::Harness h({.startGame = true});
    EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::Dating2UI));
    EXPECT_EQ(CoinsShown(h), "2,000");
}

TEST(StartSequence, ClearDataMakesEveryStartAFirstInstall) {
    test::Harness h;
    // Both values differ from the 2000 and 1 expected below, so the checks pass only if the start
    // really resets them.
    PlayerGlobalData::SetPlayerCoinCount(5);
    PlayerGlobalData::SetPlayerCurrentLevel(9);
    GameApp::BuildStartScene(h.rt(), /*clearData=*/true);
    h.Frames(2);
    EXPECT_EQ(PlayerGlobalData::PlayerCoinCount(), 2000);
    EXPECT_EQ(PlayerGlobalData::PlayerCurrentLevel(), 1);
    EXPECT_EQ(CoinsShown(h), "2,000");
}

TEST(StartSequence, AnimatedCloseSwitchesAnOpenAnimatorToClose) {
    test::Harness h({.startGame = true});
    eng::Node* lobby = UIManager::instance()->GetUI(&UIType::Dating2UI);
    ASSERT_NE(lobby, nullptr);
    auto* anim = lobby->GetChild(0)->GetComponent<eng::Animator>();
    ASSERT_NE(anim, nullptr);
    h.Step(0.5);
    anim->Play("Open");
    UIManager::instance()->CloseUIAnim(&UIType::Dating2UI);
    EXPECT_EQ(anim->CurrentStateName(), "Close");
    h.Step(0.25);
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::Dating2UI));
}
