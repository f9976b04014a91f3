/*
 * Runs the visual effect widgets on a simulated clock and compares node colours, scales,
 * positions, texts and meshes with values worked out by hand. The fixture gives a test its own
 * harness and a Canvas root; a test hangs nodes under that root, starts an effect, advances frames
 * or seconds, then reads the result back from the node. Component effects begin on their first
 * update, so many tests spend one frame before they measure. Tolerances are mostly tied to how far
 * an effect moves in one frame, so changing the frame length or a duration means working them out
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/Harness.h"
#include "widgets/AnimationExtent.h"
#include "widgets/ColorAnimation.h"
#include "widgets/CricleImage.h"
#include "widgets/HightLinghtMask.h"
#include "widgets/JianBianInterCtrl.h"
#include "widgets/MoveByPath.h"
#include "widgets/RotationBack.h"
#include "widgets/TextPrint.h"
#include "widgets/UIAnimation.h"

namespace {
using LT = ColorAnimation::LoopType;
constexpr double kFrame = test::Harness::kFrame;

struct Effects : ::testing::Test {
    test::Harness h;
    eng::Node* root = nullptr;
    // GoogleTest builds a new fixture for each test, so nodes and clock time do not carry over
    // from one test to the next.
    void SetUp() override { root = h.rt().CreateRoot("Canvas"); }
    eng::Node* ImageNode(const std::string& name, eng::Color c = {1, 1, 1, 1}) {
        eng::Node* n = root->CreateChild(name);
        n->AddComponent<eng::Image>()->color = c;
        return n;
    }
};

// One tween per row: how it starts, what it animates, where it must end and after how long. A tween
// starts on the frame after it is added (its first update), so its end lands `seconds` after that.
struct TweenCase {
    const char* name;
    std::function<void(eng::Node*)> start;
    std::function<float(eng::Node*)> value;
    float from, to;
    float atEnd;  // shown on the frame the pass ends: the end value, or the start again for a reset
    double seconds;
    int lag;  // frames before it starts: components begin on their first update, node tweens at once
    bool keepsRunning;  // a looping tween stays on its object
};

TEST_F(Effects, TweensReachTheirEndOnTimeAndLoopAsTold) {
    const std::vector<TweenCase> cases = {
        {"colour, once", [](eng::Node* n) { ColorAnimation::ColorTo(n, {1, 0, 0, 1}, 1.0f, LT::None); },
         [](eng::Node* n) { return n->GetComponent<eng::Image>()->color.g; }, 1, 0, 0, 1.0, 1, false},
        {"opacity, once", [](eng::Node* n) {
             n->AddComponent<eng::CanvasGroup>();
             ColorAnimation::OnlyCanvasGroup(n, 0.25f, 0.3f, LT::None);
         },
         [](eng::Node* n) { return n->GetComponent<eng::CanvasGroup>()->alpha; }, 1, 0.25f, 0.25f, 0.3, 1, false},
        {"colour, ping-pong", [](eng::Node* n) { ColorAnimation::ColorTo(n, {0, 0, 0, 1}, 0.5f, LT::PingPong); },
         [](eng::Node* n) { return n->GetComponent<eng::Image>()->color.r; }, 1, 0, 0, 0.5, 1, true},
        {"opacity, reset", [](eng::Node* n) {
             n->AddComponent<eng::CanvasGroup>();
             ColorAnimation::OnlyCanvasGroup(n, 0, 0.5f, LT::Reset);
         },
         [](eng::Node* n) { return n->GetComponent<eng::CanvasGroup>()->alpha; }, 1, 0, 1, 0.5, 1, true},
        {"alpha fade with callback", [](eng::Node* n) { JianBianInterCtrl::JianBianByAlpha(n, 1, 0, 0.4f); },
         [](eng::Node* n) { return n->GetComponent<eng::CanvasGroup>()->alpha; }, 1, 0, 0, 0.4, 1, false},
        {"scale", [](eng::Node* n) { JianBianInterCtrl::JianBianByScale(n, {0, 0}, {1, 1}, 0.3f); },
         [](eng::Node* n) { return n->rect.scale.x; }, 0, 1, 1, 0.3, 0, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Node* n = ImageNode(c.name);
        c.start(n);
        // The lag is added so that the duration is measured from the tween's first update and not
        // from the call that created it.
        double startedAt = h.rt().time() + c.lag * kFrame;
        double reached = -1;
        // Halfway through, the value is halfway (linear).
        h.Step(c.lag * kFrame + c.seconds / 2);
        // The expected value uses the clock's real reading, since stepping moves in frames and may
        // not land exactly on the middle. For the 0.3 s fade from 1 to 0.25, a reading of 0.15 s
        // gives 0.625.
        float half = c.from + (c.to - c.from) * static_cast<float>((h.rt().time() - startedAt) / c.seconds);
        EXPECT_NEAR(c.value(n), half, 0.02f);
        // The search stops at the first frame that shows the end value. The limit of 200 frames
        // turns a stuck tween into a failed assertion instead of an endless loop.
        for (int i = 0; i < 200 && reached < 0; ++i) {
            h.Frames(1);
            if (std::fabs(c.value(n) - c.atEnd) < 1e-6f) reached = h.rt().time();
        }
        ASSERT_GE(reached, 0) << "never reached its end value";
        // An end that falls between two frames only shows on the next one, so up to one frame of
        // difference is accepted.
        EXPECT_NEAR(reached - startedAt, c.seconds, kFrame + 1e-6);
        // The extra frame gives a one-way tween time to take itself off the object before its
        // component is looked for.
        h.Frames(1);
        EXPECT_EQ(n->GetComponent<ColorAnimation>() != nullptr, c.keepsRunning);
        if (c.keepsRunning) {
            // One more pass: ping-pong comes back, reset jumps back and goes again.
            h.Step(c.seconds / 2);
            // Half a pass later both loops are near the middle of their range, well over 0.2 from
            // the end value. A loop that had stopped would still sit on it.
            EXPECT_GT(std::fabs(c.value(n) - c.atEnd), 0.2f);
        } else {
            EXPECT_EQ(c.value(n), c.to) << "a one-way tween stays on its end value";
        }
    }
}

TEST_F(Effects, PingPongSwapsEndsAndResetRestartsFromTheStart) {
    eng::Node* pp = ImageNode("pp");
    eng::Node* rs = ImageNode("rs");
    // Both images start white and the target differs only in red, so red alone shows the progress.
    ColorAnimation::ColorTo(pp, {0, 1, 1, 1}, 1.0f, LT::PingPong);
    ColorAnimation::ColorTo(rs, {0, 1, 1, 1}, 1.0f, LT::Reset);
    h.Frames(1);  // both start here
    h.Step(1.0);  // the first pass ends
    EXPECT_EQ(pp->GetComponent<eng::Image>()->color.r, 0);  // ping-pong holds the far end, heads back
    EXPECT_EQ(rs->GetComponent<eng::Image>()->color.r, 1);  // reset is back at the start
    h.Step(0.25);
    // At 1.25 s the ping-pong is a quarter of the way back up from 0, while the reset is a quarter
    // of the way down from 1 again. The tolerance of 0.04 is less than the 0.05 that red moves in
    // one frame.
    EXPECT_NEAR(pp->GetComponent<eng::Image>()->color.r, 0.25f, 0.04f);
    EXPECT_NEAR(rs->GetComponent<eng::Image>()->color.r, 0.75f, 0.04f);
}

TEST_F(Effects, TweensThatCannotRunAddNothingOrRemoveThemselves) {
    eng::Node* n = ImageNode("n");
    // A duration of zero or less is refused in the call itself: the result is null and no
    // component is added.
    EXPECT_EQ(ColorAnimation::ColorTo(n, {0, 0, 0, 1}, 0, LT::None), nullptr);
    EXPECT_EQ(ColorAnimation::OnlyCanvasGroup(n, 0, -1, LT::None), nullptr);
    EXPECT_EQ(n->GetComponent<ColorAnimation>(), nullptr);
    // Opacity without a group, or a colour with nothing to colour: gone on its first frame.
    ColorAnimation::OnlyCanvasGroup(n, 0, 1, LT::None);
    eng::Node* bare = root->CreateChild("bare");
    ColorAnimation::ColorTo(bare, {0, 0, 0, 1}, 1, LT::None);
    h.Frames(2);
    EXPECT_EQ(n->GetComponent<ColorAnimation>(), nullptr);
    EXPECT_EQ(bare->GetComponent<ColorAnimation>(), nullptr);
    // Without a CanvasGroup the opacity tween does not fall back to the image's own alpha.
    EXPECT_EQ(n->GetComponent<eng::Image>()->color.a, 1);
    // Stopped with cover: the colour it had before it started comes back.
    ColorAnimation::ColorTo(n, {0, 0, 0, 1}, 1, LT::PingPong);
    // The tween is stopped mid-pass, when red has clearly left 1, so finding 1 again proves that
    // the colour was put back.
    h.Step(0.5);
    ColorAnimation::DestroyColorAnimation(n, true);
    h.Frames(1);
    EXPECT_EQ(n->GetComponent<ColorAnimation>(), nullptr);
    EXPECT_EQ(n->GetComponent<eng::Image>()->color.r, 1);
    // A text is coloured when there is no image.
    eng::Node* label = root->CreateChild("label");
    label->AddComponent<eng::Text>()->text = "hi";
    ColorAnimation::ColorTo(label, {1, 1, 0, 1}, 0.1f, LT::None);
    // 0.3 s covers the starting frame and the whole 0.1 s pass with room to spare.
    h.Step(0.3);
    EXPECT_EQ(label->GetComponent<eng::Text>()->color.b, 0);
}

TEST_F(Effects, OneWayFadeShownAgainRemovesItself) {
    eng::Node* n = ImageNode("n");
    n->AddComponent<eng::CanvasGroup>();
    ColorAnimation::OnlyCanvasGroup(n, 0, 2, LT::None);
    // Only a quarter of the 2 s fade has run here, so the component cannot have gone because the
    // fade finished. Hiding and showing the node is what ends it.
    h.Step(0.5);
    n->SetActive(false);
    n->SetActive(true);
    h.Frames(1);
    EXPECT_EQ(n->GetComponent<ColorAnimation>(), nullptr);
}

TEST_F(Effects, ScaleAndFadeCallBackOnceAfterTheirTime) {
    eng::Node* n = ImageNode("n");
    int calls = 0;
    JianBianInterCtrl::JianBianByScale(n, {0, 0}, {1, 1}, 0.3f, [&] { ++calls; });
    // The starting scale is applied within the call, before any frame runs, so the node is not
    // seen at its old size.
    EXPECT_EQ(n->rect.scale.x, 0);
    // The two steps bracket the 0.3 s duration: no call at 0.25 s, one call by 0.35 s. The further
    // second checks that it does not repeat.
    h.Step(0.25);
    EXPECT_EQ(calls, 0);
    h.Step(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->rect.scale.x, 1);
    h.Step(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(Effects, TypewriterShowsWholeCharactersAndCallsBackOnce) {
    eng::Node* n = root->CreateChild("t");
    auto* text = n->AddComponent<eng::Text>();
    int calls = 0;
    // This refused call shares the counter with the real one, so the later count of 1 also proves
    // that its callback did not run.
    EXPECT_EQ(TextPrint::TextLerp(root->CreateChild("no text"), "abc", 1, [&] { ++calls; }), nullptr);
    TextPrint::TextLerp(n, "0123456789", 1, [&] { ++calls; });
    h.Frames(1);  // starts
    // Together with the starting frame this makes 0.5 s of the 1 s duration, which shows five of
    // the ten characters.
    h.Step(0.5 - kFrame);
    EXPECT_EQ(text->text, "01234");
    h.Step(0.5);
    EXPECT_EQ(text->text, "0123456789");
    EXPECT_EQ(calls, 1);
    h.Step(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->GetComponent<TextPrint>(), nullptr);
    // Characters, not bytes: a half-typed word never shows half a letter.
    EXPECT_EQ(TextPrint::Prefix("h\xC3\xA9llo", 2), "h\xC3\xA9");
    EXPECT_EQ(TextPrint::CharCount("h\xC3\xA9llo"), 5);
}

TEST_F(Effects, FlipBookShowsEachChildInTurnAndWraps) {
    eng::Node* book = root->CreateChild("book");
    for (int i = 0; i < 4; ++i) book->CreateChild("f" + std::to_string(i));
    book->AddComponent<UIAnimation>();
    // Gives one digit per child in child order, so "0100" means that only the second child is
    // active.
    auto shown = [&] {
        std::string s;
        for (auto& c : book->children()) s += c->activeSelf() ? "1" : "0";
        return s;
    };
    h.Frames(1);
    EXPECT_EQ(shown(), "1000");
    // 0.05 s frames on a 1/30 s clock: 3 flips every 5 frames.
    std::vector<std::string> seen{shown()};
    for (int i = 0; i < 12; ++i) {
        h.Frames(1);
        // Some frames pass without a flip, so a state is recorded only when it differs from the
        // last one. That leaves the order of pages without their exact frame timing.
        if (seen.empty() || seen.back() != shown()) seen.push_back(shown());
    }
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(seen[0], "1000");
    EXPECT_EQ(seen[1], "0100");
    EXPECT_EQ(seen[2], "0010");
    EXPECT_EQ(seen[3], "0001");
    EXPECT_EQ(seen[4], "1000");  // wraps
    for (auto& s : seen) EXPECT_EQ(std::count(s.begin(), s.end(), '1'), 1) << s;
}

TEST_F(Effects, RotationTurnsAtItsSpeedOnTheGameClock) {
    eng::Node* n = root->CreateChild("spinner");
    n->AddComponent<RotationBack>()->rotatSpeed = {0, 0, -90};
    // The first frame is spent before the starting angle is read, so any turn made while the
    // component starts is left out of the measured second.
    h.Frames(1);
    float before = n->rect.rotation;
    h.Step(1.0);
    EXPECT_NEAR(n->rect.rotation - before, -90, 0.01f);
}

// Waypoints visited, in order, by a path of four points.
std::vector<int> Visits(test::Harness& h, eng::Node* root, int moveType, int legs) {
    eng::Node* holder = root->CreateChild("path" + std::to_string(moveType));
    std::vector<eng::Node*> points;
    for (int i = 0; i < 4; ++i) {
        points.push_back(holder->CreateChild("P" + std::to_string(i)));
        // The zigzag keeps the return from P3 to P0 clear of the points between. That straight
        // line passes about 33 units from P1 and P2, just outside the 30 unit radius used below;
        // with the points in one row they would count as visited.
        points.back()->rect.anchoredPosition = {100.f * i, 50.f * (i % 2)};
    }
    eng::Node* fish = holder->CreateChild("fish");
    auto* m = fish->AddComponent<MoveByPath>();
    for (auto* p : points) m->path.emplace_back(p);
    m->timeRange = {0.2f, 0.3f};
    m->moveType = moveType;
    std::vector<int> visits;
    for (int f = 0; f < 2000 && static_cast<int>(visits.size()) < legs; ++f) {
        h.Frames(1);
        for (int i = 0; i < 4; ++i) {
            eng::Vec2 d = fish->rect.anchoredPosition - points[i]->rect.anchoredPosition;
            // Neighbouring points are about 112 units apart, so the object is never within 30 of
            // two at once. Comparing with the last entry records a stay of several frames as one
            // visit.
            if (d.x * d.x + d.y * d.y < 30 * 30 && (visits.empty() || visits.back() != i)) visits.push_back(i);
        }
    }
    return visits;
}

TEST_F(Effects, PathMovesBackAndForthOrRound) {
    // It starts on P0 (at its own place) and heads for P1.
    EXPECT_EQ(Visits(h, root, 1, 8), (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1}));
    EXPECT_EQ(Visits(h, root, 2, 7), (std::vector<int>{0, 1, 2, 3, 0, 1, 2}));
}

TEST_F(Effects, PathTurnsItsObjectAgainstTheWayItGoes) {
    eng::Node* a = root->CreateChild("A");
    eng::Node* b = root->CreateChild("B");
    b->rect.anchoredPosition = {200, 0};
    a->rect.anchoredPosition = {0, 0};
    eng::Node* fish = root->CreateChild("fish");
    // Both waypoints lie to the right of this start, so the direction of travel is plain from the
    // first move.
    fish->rect.anchoredPosition = {-200, 0};
    auto* m = fish->AddComponent<MoveByPath>();
    m->path = {eng::Ref<eng::Node>(a), eng::Ref<eng::Node>(b)};
    h.Frames(2);
    // Heading right (towards B): the right side points left.
    EXPECT_NEAR(std::fabs(fish->rect.rotation), 180, 0.01f);
    // Fewer than two waypoints: it stays put.
    eng::Node* lone = root->CreateChild("lone");
    lone->AddComponent<MoveByPath>()->path = {eng::Ref<eng::Node>(a)};
    h.Step(1);
    EXPECT_EQ(lone->rect.anchoredPosition, (eng::Vec2{0, 0}));
}

TEST_F(Effects, HighlightMaskFramesItsHole) {
    eng::Node* target = root->CreateChild("Target");
    target->rect.anchoredPosition = {100, 50};
    target->rect.sizeDelta = {200, 100};
    eng::Node* cover = root->CreateChild("Cover");
    cover->rect.sizeDelta = {1334, 750};
    auto* mask = cover->AddComponent<HightLinghtMask>();
    mask->color = {0, 0, 0, 0.6f};
    mask->mask.Reset(target);
    h.Frames(2);
    auto& v = mask->vertices();
    ASSERT_EQ(v.size(), 8u);
    // The first four corners are the cover's, half of 1334 by 750 either side of its centre. The
    // last four are the target's: centre (100, 50) with half sizes 100 and 50 gives x from 0 to
    // 200 and y from 0 to 100. Both rings start at the lowest x and y and run in the same order,
    // which the triangle list relies on.
    const eng::Vec2 want[8] = {{-667, -375}, {-667, 375}, {667, 375}, {667, -375},
                               {0, 0},       {0, 100},    {200, 100}, {200, 0}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(v[i].pos, want[i]) << "vertex " << i;
        EXPECT_EQ(v[i].uv, (eng::Vec2{0.5f, 0.5f}));
        EXPECT_EQ(v[i].color, mask->color);
    }
    // Two triangles fill the strip along each side, joining an outer edge to the matching inner
    // one. No triangle uses only vertices 4 to 7, and that leaves the hole open.
    EXPECT_EQ(mask->triangles(), (std::vector<int>{0, 1, 4, 4, 1, 5, 1, 2, 5, 5, 2, 6, 2, 3, 6, 6, 3, 7, 3, 0, 7, 7, 0, 4}));
    // Taps go through the hole and are caught elsewhere.
    EXPECT_FALSE(mask->HitTest({100, 50}));
    EXPECT_TRUE(mask->HitTest({-400, 0}));
    // The hole follows its target; without it the cover is a plain image.
    target->rect.anchoredPosition = {-100, 0};
    h.Frames(1);
    // The target is now centred on (-100, 0), so its first corner is (-100 - 100, 0 - 50).
    EXPECT_EQ(mask->vertices()[4].pos, (eng::Vec2{-200, -50}));
    // Hiding the target is enough to switch the mask off, though the reference to it is still set.
    // The point that let taps through before is now caught.
    target->SetActive(false);
    h.Frames(1);
    EXPECT_FALSE(mask->maskIsAcitive);
    EXPECT_TRUE(mask->vertices().empty());
    EXPECT_TRUE(mask->HitTest({100, 50}));
    EXPECT_TRUE(h.Screenshot(::testing::TempDir() + "/mask.png"));
}

TEST_F(Effects, CircleIsAFanOfItsSegments) {
    eng::Node* n = root->CreateChild("head");
    n->rect.sizeDelta = {100, 60};
    auto* c = n->AddComponent<CricleImage>();
    std::vector<eng::PaintVertex> v;
    std::vector<int> tri;
    c->BuildMesh(v, tri);
    // One centre vertex plus 30 on the rim, with one triangle per segment.
    ASSERT_EQ(v.size(), 31u);
    ASSERT_EQ(tri.size(), 30u * 3);
    EXPECT_EQ(v[0].pos, (eng::Vec2{0, 0}));
    EXPECT_NEAR(v[1].pos.x, 50, 1e-4f);
    EXPECT_NEAR(v[1].pos.y, 0, 1e-4f);
    // Integer division makes 30 / 4 equal 7, so this is rim vertex 7 at 7/30 of a turn, or 84
    // degrees. The leading 30 in the expected value is half the height of 60, not the segment
    // count; the shape is an ellipse of 50 by 30.
    EXPECT_NEAR(v[1 + 30 / 4].pos.y, 30 * std::sin(2 * 3.14159265f * 7 / 30), 1e-3f);
    EXPECT_EQ((std::vector<int>{tri[0], tri[1], tri[2]}), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ((std::vector<int>{tri[87], tri[88], tri[89]}), (std::vector<int>{30, 0, 1}));  // closes the ring
    EXPECT_TRUE(c->HitTest({0, 29}));
    // This point is inside the 100 by 60 rectangle but outside the ellipse, so hits follow the
    // drawn shape and not the node's bounds.
    EXPECT_FALSE(c->HitTest({49, 29}));
}

TEST_F(Effects, TemplatesPlaceEveryEffectByName) {
    auto tmpl = eng::ParseJson(R"({"name": "Fx", "children": [
        {"name": "Spin", "components": [{"type": "RotationBack", "speed": 45}]},
        {"name": "Pulse", "image": {"color": "#ffffff"},
         "components": [{"type": "ColorAnimation", "color": "#ff000080", "time": 0.5, "loopType": 0}]},
        {"name": "Book", "components": [{"type": "UIAnimation", "interval": 0.1}],
         "children": [{"name": "a"}, {"name": "b"}]},
        {"name": "Head", "components": [{"type": "CricleImage", "segments": 12}]},
        {"name": "Hole", "components": [{"type": "HightLinghtMask", "mask": "Spin"}]},
        {"name": "P0"}, {"name": "P1", "rect": {"pos": [300, 0]}},
        {"name": "Mover", "components": [{"type": "MoveByPath", "path": ["P0", "P1"], "timeRange": [1, 1]}]},
        {"name": "Typing", "text": {"text": ""}, "components": [{"type": "TextPrint", "text": "Hello", "time": 1}]},
        {"name": "Anim", "components": [{"type": "AnimationExtent"}, {"type": "JianBianInterCtrl"}]}
    ]})");
    ASSERT_TRUE(tmpl);
    eng::Node* fx = eng::Instantiate(*tmpl, root);
    ASSERT_NE(fx, nullptr);
    // 1.1 s is just enough for the 1 s text and the 1 s path leg to finish after their starting
    // frame.
    h.Step(1.1);
    // One frame of turning is taken off for the start, giving about 47 degrees.
    EXPECT_NEAR(fx->Find("Spin")->rect.rotation, 45 * 1.1f - 45 * kFrame, 2);
    // The 0.5 s pass is long over, so the component is still there only because loop type 0
    // repeats.
    EXPECT_NE(fx->Find("Pulse")->GetComponent<ColorAnimation>(), nullptr);
    EXPECT_EQ(fx->Find("Book")->GetComponent<UIAnimation>()->m_TimeInterval, 0.1f);
    EXPECT_EQ(fx->Find("Head")->GetComponent<CricleImage>()->segements, 12);
    // An active mask shows that the name "Spin" in the template was resolved to the sibling node.
    EXPECT_TRUE(fx->Find("Hole")->GetComponent<HightLinghtMask>()->maskIsAcitive);
    EXPECT_GT(fx->Find("Mover")->rect.anchoredPosition.x, 200);
    EXPECT_EQ(fx->Find("Typing")->GetComponent<eng::Text>()->text, "Hello");
    EXPECT_NE(fx->Find("Anim")->GetComponent<AnimationExtent>(), nullptr);
}

TEST_F(Effects, DefaultAnimationPlaysForwardsAndBackwards) {
    eng::Node* n = root->CreateChild("popup");
    auto* anim = n->AddComponent<eng::Animator>();
    eng::Animator::Clip clip;
    clip.name = "Pop";
    eng::Animator::Track track;
    track.property = eng::Animator::Track::Property::Scale;
    // Scale grows from 0 to 1 over 0.5 s, so the scale read back tells how far into the clip the
    // playback is.
    track.keys = {{0, {0, 0}}, {0.5f, {1, 1}}};
    clip.tracks.push_back(track);
    anim->AddState(clip);
    anim->defaultState = "Pop";
    AnimationExtent::OrderPlay(anim);
    h.Step(0.6);
    EXPECT_NEAR(n->rect.scale.x, 1, 1e-4f);
    AnimationExtent::ReserverPlay(anim);
    h.Step(0.25);
    // Halfway through the reversed clip the scale is 0.5. It changes by 0.1 per frame, so the
    // tolerance stays under one frame.
    EXPECT_NEAR(n->rect.scale.x, 0.5f, 0.08f);
    h.Step(0.4);
    EXPECT_NEAR(n->rect.scale.x, 0, 1e-4f);
    // Without a default clip nothing plays.
    anim->defaultState.clear();
    AnimationExtent::OrderPlay(anim);
    h.Step(0.3);
    // Had the clip started again, the scale would have been about 0.6 after 0.3 s.
    EXPECT_NEAR(n->rect.scale.x, 0, 1e-4f);
    // A null animator must be accepted quietly; reaching the end of the test is the check.
    AnimationExtent::OrderPlay(nullptr);
}
}  // namespace
