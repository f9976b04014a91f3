/*
 * Opens message boxes by type, presses their buttons and follows them until they are gone. A press
 * delivers the answer at once, then the box shrinks for 0.3 seconds and only after that leaves
 * UIManager. Because of that delay the tests also press a closing box again and open a second one
 * over it. The gap hint at the end follows a similar timed course: a warning, an end call, then
 * removal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GapHintUI.h"
#include "core/MessageBoxCtrl.h"
#include "core/UIManager.h"
#include "engine/Node.h"
#include "engine/NullAudioBackend.h"
#include "engine/ui/Text.h"
#include "tests/support/Harness.h"

namespace {
constexpr const char* kBox = "Canvas/UIRoot/MessageBoxBingoTip";

struct Box : ::testing::Test {
    test::Harness h;
    std::vector<bool> answers;
    eng::Action<bool> Record() {
        return [this](bool v) { answers.push_back(v); };
    }
    // Null means that UIManager no longer holds a box of this type; a box that is still shrinking
    // is returned.
    eng::Node* Live() { return UIManager::instance()->GetUI(&MessageBoxType::BingoTip); }
    bool Shown(const char* button) {
        eng::Node* n = h.Find(std::string(kBox) + "/Content/" + button);
        // A button also counts as hidden when a parent is inactive or when it does not exist.
        return n && n->activeInHierarchy();
    }
};

TEST_F(Box, AnswersOnceAndIsGoneThreeTenthsOfASecondLater) {
    struct Case {
        bool query;
        const char* press;
        bool want;
    } cases[] = {{false, "Ok", true}, {true, "Yes", true}, {true, "No", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.press);
        answers.clear();
        if (c.query)
            MessageBoxCtrl::OpenQueryBox(&MessageBoxType::BingoTip, "Title", "Body", Record(), true);
        else
            MessageBoxCtrl::OpenMessageBox(&MessageBoxType::BingoTip, "Title", "Body", Record(), true);
        eng::Node* box = Live();
        ASSERT_NE(box, nullptr);
        eng::Ref<eng::Node> boxRef(box);  // reads null once the box is gone; the raw pointer may dangle
        eng::Node* content = box->Find("Content");
        EXPECT_EQ(content->rect.scale.x, 0);  // grows in
        // Half the scale after 0.15 seconds puts the full growth at 0.3. The tolerance leaves room
        // for frame steps, and the further 0.2 goes past the end, where the scale must be exactly
        // 1.
        h.Step(0.15);
        EXPECT_NEAR(content->rect.scale.x, 0.5f, 0.07f);
        h.Step(0.2);
        EXPECT_EQ(content->rect.scale.x, 1);
        EXPECT_EQ(Shown("Yes"), c.query);
        EXPECT_EQ(Shown("No"), c.query);
        EXPECT_EQ(Shown("Ok"), !c.query);
        ASSERT_TRUE(h.Tap(std::string(kBox) + "/Content/" + c.press));
        // The answer is already there before time moves on, so callers do not wait for the
        // shrinking.
        EXPECT_EQ(answers, std::vector<bool>{c.want});
        h.Step(0.15);
        EXPECT_NEAR(content->rect.scale.x, 0.5f, 0.1f);  // shrinking
        EXPECT_EQ(Live(), box);
        h.Step(0.15);
        EXPECT_EQ(Live(), nullptr);
        EXPECT_FALSE(boxRef);
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(Box, BoxAnswersOnlyTheFirstPress) {
    MessageBoxCtrl::OpenQueryBox(&MessageBoxType::BingoTip, "T", "B", Record(), true);
    h.Step(0.4);
    ASSERT_TRUE(h.Tap(std::string(kBox) + "/Content/Yes"));
    // The later taps still land on the buttons while the box shrinks, so it is the box itself that
    // has to ignore them.
    ASSERT_TRUE(h.Tap(std::string(kBox) + "/Content/Yes"));
    ASSERT_TRUE(h.Tap(std::string(kBox) + "/Content/No"));
    EXPECT_EQ(answers, std::vector<bool>{true});
    h.Step(0.5);
    EXPECT_EQ(Live(), nullptr);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(Box, ContentIsSetOnlyWhenAsked) {
    MessageBoxCtrl::OpenMessageBox(&MessageBoxType::BingoTip, "New title", "New body", nullptr, false);
    h.Frames(1);
    auto text = [&](const char* path) { return h.Find(std::string(kBox) + path)->GetComponent<eng::Text>()->text; };
    // With the last argument false the box keeps its built-in text, and the title and body passed
    // in are not shown.
    EXPECT_EQ(text("/Content/Tile"), "How to play");
    EXPECT_NE(text("/Content/Content").find("BINGO"), std::string::npos);
    // No callback: pressing still closes it.
    h.Step(0.4);
    ASSERT_TRUE(h.Tap(std::string(kBox) + "/Content/Ok"));
    h.Step(0.4);
    EXPECT_EQ(Live(), nullptr);
    // The counterpart with true: the passed title replaces the built-in one, here on another box
    // type.
    MessageBoxCtrl::OpenQueryBox(&MessageBoxType::SlotQuit, "Quit?", "Really?", nullptr, true);
    h.Frames(1);
    EXPECT_EQ(h.Find("Canvas/UIRoot/MessageBoxSlotQuit/Content/Tile")->GetComponent<eng::Text>()->text, "Quit?");
}

TEST_F(Box, ABoxOpenedWhileTheLastOneShrinksIsFreshAndStays) {
    MessageBoxCtrl::OpenMessageBox(&MessageBoxType::BingoTip, "1", "first", Record(), true);
    h.Step(0.4);
    ASSERT_TRUE(h.Tap(std::string(kBox) + "/Content/Ok"));
    MessageBoxCtrl::OpenQueryBox(&MessageBoxType::BingoTip, "2", "second", Record(), true);
    eng::Node* second = Live();
    // Waits well past the 0.3 seconds the first box needs to vanish. If its removal went by type
    // rather than by its own node, it would take the second box with it.
    h.Step(0.6);
    ASSERT_EQ(Live(), second);
    ASSERT_TRUE(h.Tap(std::string(kBox) + "/Content/No"));
    // True came from the first box's Ok and false from the second one's No, so each box answered
    // once through its own callback.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(Box, ButtonsClick) {
    // The null backend counts one-shot sounds, which makes the click testable without an audio
    // device.
    auto* audio = dynamic_cast<eng::NullAudioBackend*>(h.rt().Service<eng::AudioBackend>());
    MessageBoxCtrl::OpenMessageBox(&MessageBoxType::BingoTip, "T", "B", nullptr, true);
    h.Step(0.4);
    ASSERT_TRUE(h.Tap(std::string(kBox) + "/Content/Ok"));
    EXPECT_EQ(audio->OneShotCount("Sound/Ralto/bingoSound/click"), 1u);
}

TEST(GapHint, WarnsThenEndsThenGoes) {
    test::Harness h;
    eng::Node* parent = h.rt().CreateRoot("Canvas");
    std::vector<std::string> calls;
    GapHintUI* hint = GapHintUI::ShowRestAdsUICtrl(
        parent, [&] { calls.push_back("will end at " + std::to_string(h.rt().time())); },
        [&] { calls.push_back("ended"); });
    ASSERT_NE(hint, nullptr);
    // The hint removes its own node, so the raw pointer must not be used after the steps; the Ref
    // reads null instead.
    eng::Ref<eng::Node> node(hint->node());
    // Nothing may happen in the first 1.2 seconds, the warning must come by 1.4, and the end call
    // and the removal by 1.7.
    h.Step(1.2);
    EXPECT_TRUE(calls.empty());
    h.Step(0.2);
    ASSERT_EQ(calls.size(), 1u);
    h.Step(0.3);
    ASSERT_EQ(calls.size(), 2u);
    // Only the second entry is compared as text, since the first contains the run time.
    EXPECT_EQ(calls[1], "ended");
    EXPECT_FALSE(node);
}
}  // namespace
