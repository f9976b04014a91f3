/*
 * Checks the UI parts from template text to behaviour on screen. Most tests build a node tree from
 * JSON, then set state directly or queue pointer events, advance frames, and read back component
 * properties, hit results and recorded callbacks. Queued input, animators, tweens and number
 * counts progress only as frames run, whereas raycasts and property changes are checked without
 * one. Pointer positions are written in canvas units and converted to screen pixels. The later
 * tests cover tweens, easing curves and the text counter on nodes made in code.
 */
#include <gtest/gtest.h>

#include "core/TextNumberLerp.h"
#include "engine/Json.h"
#include "engine/Template.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiJson.h"
#include "tests/support/Harness.h"

using namespace eng;

namespace {
// Creates the nodes without a parent, so a test must have its harness, and with it a runtime,
// before calling this. Text that does not parse fails the test with the JSON shown and returns
// null.
Node* Build(const char* json) {
    auto j = ParseJson(json);
    EXPECT_TRUE(j.has_value()) << json;
    return j ? Instantiate(*j, nullptr) : nullptr;
}

// The tolerance of 0.01 is a little over two steps of an 8-bit channel (2/255 is about 0.008), so
// rounding to bytes does not matter.
bool Near(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f &&
           std::fabs(a.a - b.a) < 0.01f;
}

// Screen pixel of a canvas point (canvas origin at the centre, y up; screen y down).
Vec2 Screen(float x, float y) { return {667 + x, 375 - y}; }
}  // namespace

TEST(UiParts, TemplateMembersBecomePartsWithTheirProperties) {
    test::Harness h;
    Node* root = Build(R"({"name": "Screen", "canvasGroup": {"alpha": 0.5, "blocksRaycasts": false},
      "children": [
        {"name": "Panel", "image": {"shape": "rounded", "radius": 24, "color": "#ff000080",
            "gradient": {"from": "#ffffff", "to": [0, 0, 255], "dir": "horizontal"},
            "outline": {"color": "gold", "width": 5}, "fillMethod": "radial360", "fillAmount": 0.25,
            "raycastTarget": false}},
        {"name": "Label", "text": {"text": "Hello", "fontSize": 40, "color": [0, 1, 0], "align": "left",
            "valign": "bottom", "wrap": true, "outline": {"color": "black", "width": 3}}},
        {"name": "Ok", "button": {"interactable": false, "transition": "tint"}, "image": {}},
        {"name": "Options", "toggleGroup": {}, "children": [
            {"name": "A", "toggle": {"isOn": true, "group": true, "graphic": "Check"}, "image": {},
             "children": [{"name": "Check", "image": {}}]},
            {"name": "B", "toggle": {"isOn": true, "group": true, "graphic": "Check"}, "image": {},
             "children": [{"name": "Check", "image": {}}]}]},
        {"name": "Bar", "slider": {"min": 0, "max": 10, "value": 4, "wholeNumbers": true, "fill": "Fill",
            "interactable": false}, "children": [{"name": "Fill", "rect": {"anchorMin": [0, 0],
            "anchorMax": [1, 1], "size": [0, 0]}, "image": {}}]},
        {"name": "Popup", "animator": {"preset": "popup"}},
        {"name": "Spin", "animator": {"default": "Turn", "states": {"Turn": {"loop": true,
            "rotation": [[0, 0], [2, 360]], "color": {"keys": [[0, "#ffffff"], [1, "red"]], "ease": "outBack"}}}}}
      ]})");
    ASSERT_NE(root, nullptr);
    auto* group = root->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FALSE(group->blocksRaycasts);

    auto* img = root->Find("Panel")->GetComponent<Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->shape.kind, ShapeKind::RoundedRect);
    EXPECT_FLOAT_EQ(img->shape.radius, 24);
    // The last two hex digits are alpha: 80 is 128, so 128/255.
    EXPECT_TRUE(Near(img->color, {1, 0, 0, 128 / 255.f}));
    EXPECT_EQ(img->shape.gradient, GradientDir::Horizontal);
    // An array with a component above 1 is read on the 0 to 255 scale, so 255 becomes 1; the
    // label's [0, 1, 0] further down is taken as it stands.
    EXPECT_TRUE(Near(img->shape.to, {0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(img->shape.outlineWidth, 5);
    EXPECT_EQ(img->fill.method, FillMethod::Radial360);
    // The template names no origin, so this is the default for a radial fill.
    EXPECT_EQ(img->fill.origin, FillOrigin::Top);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
    EXPECT_FALSE(img->raycastTarget);

    auto* text = root->Find("Label")->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Hello");
    EXPECT_FLOAT_EQ(text->fontSize, 40);
    EXPECT_TRUE(Near(text->color, {0, 1, 0, 1}));
    EXPECT_EQ(text->align, HAlign::Left);
    EXPECT_EQ(text->valign, VAlign::Bottom);
    EXPECT_TRUE(text->wrap);
    EXPECT_FLOAT_EQ(text->outlineWidth, 3);
    // Not set in the template: text lets pointers through unless told otherwise.
    EXPECT_FALSE(text->raycastTarget);

    auto* ok = root->Find("Ok")->GetComponent<Button>();
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->interactable);
    EXPECT_EQ(ok->transition, Selectable::Transition::Tint);

    // Two toggles on in one group: the first keeps it, and each shows its graphic only while on.
    auto* a = root->Find("Options/A")->GetComponent<Toggle>();
    auto* b = root->Find("Options/B")->GetComponent<Toggle>();
    ASSERT_TRUE(a && b);
    // A group given as true, not by name, resolves to the ToggleGroup on the parent node.
    EXPECT_EQ(a->group(), root->Find("Options")->GetComponent<ToggleGroup>());
    EXPECT_TRUE(a->isOn());
    EXPECT_FALSE(b->isOn());
    EXPECT_TRUE(root->Find("Options/A/Check")->activeSelf());
    EXPECT_FALSE(root->Find("Options/B/Check")->activeSelf());

    auto* bar = root->Find("Bar")->GetComponent<Slider>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->value(), 4);
    EXPECT_FALSE(bar->interactable);
    // The fill's right anchor is the value's share of the range: (4 - 0) / (10 - 0) = 0.4.
    EXPECT_FLOAT_EQ(root->Find("Bar/Fill")->rect.anchorMax.x, 0.4f);
    // Whole numbers round to the nearest, so 7.6 becomes 8 and the fill 0.8. Setting from code
    // works although the slider is not interactable.
    bar->SetValue(7.6f);
    EXPECT_FLOAT_EQ(bar->value(), 8);
    EXPECT_FLOAT_EQ(root->Find("Bar/Fill")->rect.anchorMax.x, 0.8f);

    auto* popup = root->Find("Popup")->GetComponent<Animator>();
    ASSERT_NE(popup, nullptr);
    // The template lists no states here; both come from the preset.
    EXPECT_TRUE(popup->FindState("Open") && popup->FindState("Close"));
    EXPECT_TRUE(popup->IsInState("Open"));  // entered on activation
    auto* spin = root->Find("Spin")->GetComponent<Animator>();
    ASSERT_NE(spin, nullptr);
    ASSERT_NE(spin->FindState("Turn"), nullptr);
    EXPECT_TRUE(spin->FindState("Turn")->loop);
    // Only the rotation and colour keys make tracks; the loop flag does not count as one.
    EXPECT_EQ(spin->FindState("Turn")->tracks.size(), 2u);
    EXPECT_TRUE(spin->IsInState("Turn"));
}

TEST(UiParts, ColoursAndBadMembersFallBack) {
    // One row per spelling: the JSON, whether it parses, and the expected colour. Hex pairs divide
    // by 255, so 33, 66 and 99 give 0.2, 0.4 and 0.6. A missing alpha means 1.
    struct Case {
        const char* json;
        bool ok;
        Color c;
    } cases[] = {
        {R"("#336699")", true, {0.2f, 0.4f, 0.6f, 1}},
        {R"("#33669980")", true, {0.2f, 0.4f, 0.6f, 128 / 255.f}},
        {R"("#f00")", true, {1, 0, 0, 1}},
        {R"("White")", true, {1, 1, 1, 1}},
        {R"([0.5, 0.5, 0.5, 0.5])", true, {0.5f, 0.5f, 0.5f, 0.5f}},
        {R"([255, 0, 51])", true, {1, 0, 0.2f, 1}},
        {R"("#12345")", false, {}},
        {R"("sky")", false, {}},
        {R"([1, "x", 0])", false, {}},
        {R"(7)", false, {}},
    };
    for (auto& c : cases) {
        Color out;
        EXPECT_EQ(ParseColor(*ParseJson(c.json), out), c.ok) << c.json;
        // For a rejected spelling only the return value is checked, not what is left in the
        // output.
        if (c.ok) {
            EXPECT_TRUE(Near(out, c.c)) << c.json;
        }
    }
    test::Harness h;
    Node* n = Build(R"({"name": "Bad", "image": {"color": "nope", "fillAmount": 7, "shape": 3, "sprite": "No/Such"},
                        "text": {"text": 12, "fontSize": -4}})");
    auto* img = n->GetComponent<Image>();
    // A bad member does not stop the build; the colour keeps its default, white.
    EXPECT_TRUE(Near(img->color, {1, 1, 1, 1}));
    // Fill amounts are clamped to 0..1, so 7 becomes 1.
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    EXPECT_EQ(img->sprite, nullptr);
    EXPECT_TRUE(h.Logged("No/Such"));
    // A number where text is expected is shown as its digits.
    EXPECT_EQ(n->GetComponent<Text>()->text, "12");
    // A negative size is raised to a usable minimum instead of being kept.
    EXPECT_GE(n->GetComponent<Text>()->fontSize, 1);
}

// Two overlapping buttons, 200 x 200 each: "Under" (drawn first, x -150..50) and "Over" (drawn later,
// on top, x 0..200).
class HitTest : public ::testing::Test {
protected:
    // Holder carries no graphic of its own; it gives the tests an ancestor to switch off or to put
    // a CanvasGroup on without touching Over itself. The fixture's harness already exists when
    // this runs.
    void SetUp() override {
        root = Build(R"({"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
          "children": [
            {"name": "Under", "rect": {"pos": [-50, 0], "size": [200, 200]}, "image": {}, "button": {}},
            {"name": "Holder", "children": [
              {"name": "Over", "rect": {"pos": [100, 0], "size": [200, 200]}, "image": {}, "button": {},
               "children": [{"name": "Label", "rect": {"size": [200, 200]}, "text": {"text": "Hi"}}]}]}]})");
        under = root->Find("Under");
        over = root->Find("Holder/Over");
    }
    // Takes a canvas point and returns the node of the graphic that would receive a pointer there,
    // or null if none does.
    Node* Hit(float x, float y) {
        Graphic* g = UiEvents::Raycast(h.rt(), Screen(x, y));
        return g ? g->node() : nullptr;
    }
    test::Harness h;
    Node* root = nullptr;
    Node* under = nullptr;
    Node* over = nullptr;
};

TEST_F(HitTest, TopmostTargetWinsAndIgnoredNodesLetThrough) {
    EXPECT_EQ(Hit(25, 0), over);     // overlap: the later one is on top (its label catches nothing)
    EXPECT_EQ(Hit(-100, 0), under);
    EXPECT_EQ(Hit(150, 0), over);
    // Both buttons are 200 high and centred on y 0, so they end at 100.
    EXPECT_EQ(Hit(0, 150), nullptr);  // above both

    // No frame runs between a change and the next raycast in this test, so hit testing must read
    // the live state rather than a result kept from the last frame.
    over->SetActive(false);
    EXPECT_EQ(Hit(25, 0), under);
    over->SetActive(true);
    root->Find("Holder")->SetActive(false);  // an inactive parent hides it too
    EXPECT_EQ(Hit(25, 0), under);
    root->Find("Holder")->SetActive(true);

    auto* group = root->Find("Holder")->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(Hit(25, 0), under);
    group->blocksRaycasts = true;
    group->alpha = 0;  // invisible still catches, as a transparent blocker should
    EXPECT_EQ(Hit(25, 0), over);

    // Only this graphic steps aside; the search goes on to what lies beneath it.
    over->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(Hit(25, 0), under);
    over->GetComponent<Image>()->raycastTarget = true;

    // Rotated 45 degrees about its centre (100, 0): the corner region (190, 90) is no longer inside,
    // a point on the diagonal out to 140 still is.
    over->rect.rotation = 45;
    // The point is 90 right and 90 up from the centre, about 127 away, but in that direction the
    // turned square reaches only 100.
    EXPECT_EQ(Hit(190, 90), nullptr);
    // This one is 135 from the centre along x, where a corner now points and reaches about 141.
    EXPECT_EQ(Hit(235, 0), over);
    over->rect.rotation = 0;
    over->rect.scale = {0.5f, 0.5f};  // now 50..150
    EXPECT_EQ(Hit(40, 0), under);
    EXPECT_EQ(Hit(60, 0), over);
    over->rect.scale = {0, 0};  // a popup at the start of its scale-in catches nothing
    EXPECT_EQ(Hit(25, 0), under);
}

TEST_F(HitTest, TapClicksTheButtonUnderTheFinger) {
    int underClicks = 0, overClicks = 0;
    under->GetComponent<Button>()->onClick += [&] { ++underClicks; };
    over->GetComponent<Button>()->onClick += [&] { ++overClicks; };
    h.Frames(1);
    ASSERT_TRUE(h.Tap("Canvas/Under"));
    EXPECT_EQ(underClicks, 1);
    ASSERT_TRUE(h.Tap("Canvas/Holder/Over"));
    EXPECT_EQ(overClicks, 1);
    // Over's click must not also count for the button below it.
    EXPECT_EQ(underClicks, 1);
    // A tap on the label inside the button reaches the button.
    over->Find("Label")->GetComponent<Text>()->raycastTarget = true;
    ASSERT_TRUE(h.Tap("Canvas/Holder/Over/Label"));
    // The label now catches the pointer itself but has no button, so the click goes up to the
    // button on its parent.
    EXPECT_EQ(overClicks, 2);

    // Press on one, release on the other: no click for either.
    h.rt().input.Queue(Input::EventType::PointerDown, Screen(-100, 0));
    // Queued events are handled when a frame runs; one frame per event lets the pressed state be
    // checked in between.
    h.Frames(1);
    // The press is on the part of Under that Over does not cover.
    EXPECT_TRUE(under->GetComponent<Button>()->IsPressed());
    h.rt().input.Queue(Input::EventType::PointerMove, Screen(150, 0));
    h.Frames(1);
    EXPECT_FALSE(under->GetComponent<Button>()->IsPressed());  // slid off: no longer shown pressed
    h.rt().input.Queue(Input::EventType::PointerUp, Screen(150, 0));
    h.Frames(1);
    // A click needs press and release on the same button, so neither count moves.
    EXPECT_EQ(underClicks, 1);
    EXPECT_EQ(overClicks, 2);

    // Not interactable, or under a group that is not: the tap is eaten, nothing fires.
    under->GetComponent<Button>()->interactable = false;
    h.Tap("Canvas/Under");
    auto* group = root->Find("Holder")->AddComponent<CanvasGroup>();
    // The button's own flag stays on; the group above it is enough to block the click.
    group->interactable = false;
    h.Tap("Canvas/Holder/Over");
    EXPECT_EQ(underClicks, 1);
    EXPECT_EQ(overClicks, 2);

    // Destroyed between press and release: nothing, and nothing breaks.
    group->interactable = true;
    h.rt().input.Queue(Input::EventType::PointerDown, Screen(150, 0));
    h.Frames(1);
    // The press has been delivered and the release has not, so input handling still has a pressed
    // target when its node goes. The pointer over must not be used after this.
    Destroy(over);
    h.rt().input.Queue(Input::EventType::PointerUp, Screen(150, 0));
    h.Frames(1);
    EXPECT_EQ(overClicks, 2);
}

TEST(UiParts, TogglesFlipAndGroupsKeepOneOn) {
    test::Harness h;
    Build(R"({"name": "Canvas", "toggleGroup": {}, "rect": {"size": [1334, 750]}, "children": [
        {"name": "One", "rect": {"pos": [-200, 0]}, "image": {}, "toggle": {"group": true, "graphic": "On"},
         "children": [{"name": "On"}]},
        {"name": "Two", "rect": {"pos": [0, 0]}, "image": {}, "toggle": {"group": true, "graphic": "On"},
         "children": [{"name": "On"}]},
        {"name": "Free", "rect": {"pos": [200, 0]}, "image": {}, "toggle": {"graphic": "On"},
         "children": [{"name": "On"}]}]})");
    auto* one = h.Find("Canvas/One")->GetComponent<Toggle>();
    auto* two = h.Find("Canvas/Two")->GetComponent<Toggle>();
    auto* free = h.Find("Canvas/Free")->GetComponent<Toggle>();
    std::vector<std::string> changes;
    one->onValueChanged += [&](bool v) { changes.push_back(std::string("one ") + (v ? "on" : "off")); };
    two->onValueChanged += [&](bool v) { changes.push_back(std::string("two ") + (v ? "on" : "off")); };
    free->onValueChanged += [&](bool v) { changes.push_back(std::string("free ") + (v ? "on" : "off")); };
    h.Frames(1);
    h.Tap("Canvas/One");
    h.Tap("Canvas/Two");
    // Without the group a second tap would switch it off, as it does for Free below.
    h.Tap("Canvas/Two");  // the one that is on stays on in a group
    h.Tap("Canvas/Free");
    h.Tap("Canvas/Free");
    // In a group the old toggle reports off before the new one reports on. The second tap on Two
    // adds no line.
    EXPECT_EQ(changes, (std::vector<std::string>{"one on", "one off", "two on", "free on", "free off"}));
    EXPECT_FALSE(h.Find("Canvas/One/On")->activeSelf());
    EXPECT_TRUE(h.Find("Canvas/Two/On")->activeSelf());
    // Silent for both: One goes on and the group still switches Two off, but no listener is
    // called, so the list stays at five.
    one->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(two->isOn());
    EXPECT_EQ(changes.size(), 5u);
}

TEST(UiParts, SliderFollowsPressAndDrag) {
    test::Harness h;
    // 400 wide, centred: canvas x -200 .. 200.
    Build(R"({"name": "Canvas", "children": [{"name": "S", "rect": {"size": [400, 40]}, "image": {},
        "slider": {"min": 0, "max": 100, "fill": "Fill", "handle": "Handle"},
        "children": [{"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "size": [0, 0]}},
                     {"name": "Handle", "rect": {"size": [30, 50]}}]}]})");
    auto* s = h.Find("Canvas/S")->GetComponent<Slider>();
    std::vector<float> values;
    s->onValueChanged += [&](float v) { values.push_back(v); };
    h.Frames(1);
    h.rt().input.Queue(Input::EventType::PointerDown, Screen(-100, 0));
    h.Frames(1);
    // The press itself sets the value: x -100 is 100 from the left end of 400, a quarter of
    // 0..100.
    EXPECT_NEAR(s->value(), 25, 0.01);
    h.rt().input.Queue(Input::EventType::PointerMove, Screen(100, 300));  // off the bar: still dragging
    h.Frames(1);
    // Only x counts along a horizontal bar: 300 of 400 gives 75, however far off the pointer is
    // vertically.
    EXPECT_NEAR(s->value(), 75, 0.01);
    // Move and release arrive in the same frame, and x 900 lies far beyond the right end at 200,
    // so the value stops at the maximum.
    h.rt().input.Queue(Input::EventType::PointerMove, Screen(900, 0));
    h.rt().input.Queue(Input::EventType::PointerUp, Screen(900, 0));
    h.Frames(1);
    EXPECT_FLOAT_EQ(s->value(), 100);
    // One report per change, 25, 75 and 100; the release at the same spot adds none.
    EXPECT_EQ(values.size(), 3u);
    EXPECT_FLOAT_EQ(h.Find("Canvas/S/Fill")->rect.anchorMax.x, 1);
    // The handle follows by its anchors, at the same fraction as the fill's right edge.
    EXPECT_FLOAT_EQ(h.Find("Canvas/S/Handle")->rect.anchorMin.x, 1);
    s->interactable = false;
    // A tap at the left end would set 0 if the slider still took input.
    h.TapScreen(Screen(-200, 0));
    EXPECT_FLOAT_EQ(s->value(), 100);
}

TEST(UiParts, PopupAnimatorOpensAndClosesInTime) {
    test::Harness h;
    Node* root = Build(R"({"name": "Screen", "children": [{"name": "Content", "animator": {"preset": "popup"}}]})");
    Node* content = root->Find("Content");
    auto* anim = content->GetComponent<Animator>();
    EXPECT_LT(content->rect.scale.x, 1);  // posed at the first frame at once: no flash at full size
    // The template gives the node no CanvasGroup, so the animator must have added the one it
    // fades.
    EXPECT_FLOAT_EQ(content->GetComponent<CanvasGroup>()->alpha, 0);
    h.Step(0.5);
    EXPECT_TRUE(anim->IsInState("Open"));  // a finished state stays current
    // Being in a state and playing are separate: the state keeps its name and final pose after its
    // time has run out.
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(content->rect.scale.x, 1);
    EXPECT_FLOAT_EQ(content->GetComponent<CanvasGroup>()->alpha, 1);
    anim->Play("Close");
    EXPECT_TRUE(anim->IsInState("Close"));
    h.Step(0.2);
    // Closing holds its last pose, transparent and at 0.7 scale, instead of returning to the
    // laid-out one.
    EXPECT_FLOAT_EQ(content->GetComponent<CanvasGroup>()->alpha, 0);
    EXPECT_NEAR(content->rect.scale.x, 0.7f, 1e-4);
    anim->Play("Nope");
    // An unknown name is logged and leaves the current state alone.
    EXPECT_TRUE(anim->IsInState("Close"));
    EXPECT_TRUE(h.Logged("no state 'Nope'"));

    // Position keys are offsets from where the node was laid out; "next" chains states; a backwards play
    // starts from the end.
    Node* mover = Build(R"({"name": "Mover", "rect": {"pos": [100, 50]}, "animator": {"default": "In",
        "states": {"In": {"next": "Idle", "pos": [[0, [0, -40]], [0.5, [0, 0]]]},
                   "Idle": {"loop": true, "duration": 1, "scale": [[0, 1], [0.5, 1.1], [1, 1]]}}}})");
    // The first key's offset is applied at once: (100, 50) + (0, -40) = (100, 10).
    EXPECT_EQ(mover->rect.anchoredPosition, (Vec2{100, 10}));
    h.Step(0.6);
    // After 0.6 s the 0.5 s state has ended at offset zero and handed over to Idle, which moves
    // only the scale, so the position stays.
    EXPECT_EQ(mover->rect.anchoredPosition, (Vec2{100, 50}));
    EXPECT_TRUE(mover->GetComponent<Animator>()->IsInState("Idle"));
    // A speed of -1 starts at the last key, whose offset is zero, so the node does not jump.
    mover->GetComponent<Animator>()->Play("In", -1);
    EXPECT_EQ(mover->rect.anchoredPosition, (Vec2{100, 50}));
    h.Step(0.6);
    // Played back to the first key, the offset is -40 again.
    EXPECT_EQ(mover->rect.anchoredPosition, (Vec2{100, 10}));
}

struct TweenProbe : Component {
    std::vector<double> wakes;
    // A plain wait used as a yardstick: the time it records is compared with the time a tween of
    // the same length completes.
    Routine WaitFor(double s) {
        co_await Wait{s};
        wakes.push_back(runtime().time());
    }
};

TEST(UiParts, TweensEndExactlyOnTimeAndDieWithTheirNode) {
    test::Harness h;
    Node* n = h.rt().CreateRoot("N");
    auto* probe = n->AddComponent<TweenProbe>();
    int done = 0;
    double doneAt = -1;
    // Started in the same frame as the tween, so both measure their 0.2 s from the same moment.
    probe->StartRoutine(probe->WaitFor(0.2));
    Tween::Scale(n, 1.3f, 0.2)->SetEase(Ease::OutBack)->OnComplete([&] {
        ++done;
        doneAt = h.rt().time();
    });
    h.Step(0.1);
    EXPECT_GT(n->rect.scale.x, 1.0f);
    // OutBack passes its target before settling: an overshoot of about a tenth gives 1 + 0.3 x 1.1
    // = 1.33, so the bound lies above 1.3.
    EXPECT_LT(n->rect.scale.x, 1.4f);
    h.Step(0.2);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(probe->wakes.size(), 1u);
    EXPECT_DOUBLE_EQ(doneAt, probe->wakes[0]);  // same frame as a wait of the same length
    // The last step writes the target itself, leaving no remainder from the overshoot or frame
    // length.
    EXPECT_FLOAT_EQ(n->rect.scale.x, 1.3f);
    EXPECT_EQ(Tween::ActiveCount(h.rt()), 0u);

    // Delay, then a local move; killed with its node: no callback.
    Tween::LocalMove(n, {100, 0, 0}, 0.5)->SetDelay(0.5)->OnComplete([&] { ++done; });
    h.Step(0.4);
    // Still inside the 0.5 s delay, so the node has not moved.
    EXPECT_FLOAT_EQ(n->rect.anchoredPosition.x, 0);
    h.Step(0.35);
    EXPECT_GT(n->rect.anchoredPosition.x, 0);
    // About 0.75 s in, the move is half done; destroying the node drops the tween, so done stays
    // at 1.
    Destroy(n);
    h.Step(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::ActiveCount(h.rt()), 0u);

    // Yoyo twice comes back to the start; a shake puts the node back; Kill(complete) jumps to the end.
    Node* m = h.rt().CreateRoot("M");
    m->rect.anchoredPosition = {10, 20};
    // Two passes of 0.3 s, out to 90 and back to 0, over by 0.6 s; the steps below add up to 0.65
    // s.
    Tween::Rotate(m, 90, 0.3)->SetLoops(2, Tween::LoopType::Yoyo);
    Tween::ShakePosition(m, 0.3, 15);
    h.Step(0.15);
    // Halfway through the shake the node is displaced; afterwards it must be back at exactly the
    // position it had.
    EXPECT_NE(m->rect.anchoredPosition, (Vec2{10, 20}));
    h.Step(0.5);
    EXPECT_FLOAT_EQ(m->rect.rotation, 0);
    EXPECT_EQ(m->rect.anchoredPosition, (Vec2{10, 20}));
    auto* img = m->AddComponent<Image>();
    // Adds 10 rather than 1, so the total shows which callback ran.
    Tween::Fade(m, 0.25f, 1)->OnComplete([&] { done += 10; });
    Tween::ColorTo(img, {1, 0, 0, 1}, 5);
    // Killing by node also takes the tween on its Image, hence 2. Completing runs the fade's
    // callback, which makes 1 + 10 = 11.
    EXPECT_EQ(Tween::Kill(m, true), 2);
    EXPECT_EQ(done, 11);
    EXPECT_TRUE(Near(img->color, {1, 0, 0, 1}));  // the colour tween ran last and set alpha back to 1
    EXPECT_FALSE(Tween::IsTweening(m));

    float seen = -1;
    Tween::Value(m, 2, 4, 1, [&](float v) { seen = v; });
    h.Step(0.5);
    // Half of the second between 2 and 4 gives 3; the tolerance equals 0.025 s of progress, to
    // allow for frame steps.
    EXPECT_NEAR(seen, 3, 0.05);
    // A null node still returns something that can be chained, but its callback must not run, so
    // done stays at 11.
    Tween::Scale(nullptr, 2.f, 1)->SetEase(Ease::OutQuad)->OnComplete([&] { ++done; });  // harmless
    h.Step(1);
    EXPECT_EQ(done, 11);
}

TEST(UiParts, EasesStartAtZeroAndEndAtOne) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InBack, Ease::OutBack,
                   Ease::InOutBack, Ease::OutBounce, Ease::OutElastic}) {
        // Exact ends matter: a curve that missed 0 or 1 would make a tween jump at its start or
        // stop short of its target.
        EXPECT_NEAR(EaseValue(e, 0), 0, 1e-5) << static_cast<int>(e);
        EXPECT_NEAR(EaseValue(e, 1), 1, 1e-5) << static_cast<int>(e);
    }
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1);  // overshoots
    EXPECT_EQ(ParseEase("inOutSine"), Ease::InOutSine);
    // An unknown name returns the fallback passed in.
    EXPECT_EQ(ParseEase("wobble", Ease::OutQuad), Ease::OutQuad);
}

namespace {
// The cast cuts towards zero, so 49.9 shows as "49" and the end value appears only once it is
// reached.
std::string Whole(float v) { return std::to_string(static_cast<int>(v)); }
}  // namespace

TEST(TextNumberLerp, CountsToTheEndThenCallsBackOnceAndGoes) {
    test::Harness h;
    Node* n = h.rt().CreateRoot("Count");
    auto* text = n->AddComponent<Text>();
    text->text = "start";
    int calls = 0;
    Text* got = nullptr;
    TextNumberLerp::TextLerp(n, 0, 100, 1, Whole, [&](Text* t) { ++calls, got = t; });
    h.Frames(1);
    // The clock starts at the first frame after the call, so that frame shows the start value, not
    // a step beyond it.
    EXPECT_EQ(text->text, "0");
    h.Step(0.5);
    // Counting 100 in one second, a tolerance of 4 allows 0.04 s of frame rounding.
    EXPECT_NEAR(std::stoi(text->text), 50, 4);
    h.Step(0.6);
    EXPECT_EQ(text->text, "100");
    // Extra frames after the end would expose a callback that fires more than once; by then the
    // component has also removed itself.
    h.Step(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, text);
    EXPECT_EQ(n->GetComponent<TextNumberLerp>(), nullptr);
}

TEST(TextNumberLerp, ZeroTimeShowsNothingAndNeverCallsBack) {
    test::Harness h;
    Node* n = h.rt().CreateRoot("Count");
    auto* text = n->AddComponent<Text>();
    text->text = "7";
    int calls = 0;
    TextNumberLerp::TextLerp(n, 0, 100, 0, Whole, [&](Text*) { ++calls; });
    h.Step(2);
    // With no time to count over, even the end value is not written: the old text stays and the
    // callback is never called.
    EXPECT_EQ(text->text, "7");
    EXPECT_EQ(calls, 0);
}

TEST(TextNumberLerp, SecondCountKeepsTheFirstStartTime) {
    test::Harness h;
    Node* n = h.rt().CreateRoot("Count");
    auto* text = n->AddComponent<Text>();
    std::vector<std::string> calls;
    TextNumberLerp::TextLerp(n, 0, 100, 1, Whole, [&](Text*) { calls.push_back("first"); });
    h.Frames(1);
    // This frame is the first one the count saw, so it is the start time both counts are measured
    // from.
    double started = h.rt().time();
    h.Step(0.5);
    // A 0.8 s count from here ends 0.8 s after the first one started, not 0.8 s from now.
    TextNumberLerp::TextLerp(n, 200, 300, 0.8f, Whole, [&](Text*) { calls.push_back("second"); });
    h.Frames(1);
    // A little over 0.5 of 0.8 s has passed: 200 + 100 x 0.5 / 0.8 = 262.5. A fresh start would
    // still show about 200.
    EXPECT_GE(std::stoi(text->text), 260);  // already most of the way
    while (calls.empty() && h.rt().time() < started + 2) h.Frames(1);
    // The second call replaces the first count's callback as well as its range, so "first" is
    // never reported.
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    EXPECT_NEAR(h.rt().time(), started + 0.8, 2 * test::Harness::kFrame);
    EXPECT_EQ(text->text, "300");
}

TEST(TextNumberLerp, NoTextOrNoNodeIsHarmless) {
    test::Harness h;
    // The callback argument can be left out; with a null node there is nothing to attach the
    // counter to.
    TextNumberLerp::TextLerp(nullptr, 0, 1, 1, Whole);
    Node* n = h.rt().CreateRoot("Bare");
    TextNumberLerp::TextLerp(n, 0, 1, 0.1f, Whole);
    h.Step(1);
    EXPECT_NE(n->GetComponent<TextNumberLerp>(), nullptr);  // waits for a text that never comes
}
