/*
 * Drives the game through its input queue and clock. Paths are resolved to nodes, nodes to screen
 * points, and pointer events are queued there and carried into the game by ticking it. Time moves
 * in the calls that tick; looking up nodes, reading text and taking a picture leave the clock
 * alone.
 */
#include "app/GameDriver.h"

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"

using eng::Node;

void GameDriver::Step(double seconds) {
    // The small tolerance absorbs rounding in the summed frame times, which could otherwise cost
    // an extra frame. At 1/30 s a frame, 0.05 s takes two frames.
    double end = rt_.clock.time + seconds - 1e-9;
    do {
        rt_.Tick(kFrame);
    } while (rt_.clock.time < end);
}

Node* GameDriver::Find(const std::string& path) const {
    auto fromRoots = [&](const std::string& p) -> Node* {
        auto slash = p.find('/');
        Node* root = rt_.FindRoot(p.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        return root->Find(p.substr(slash + 1));
    };
    // A path from a scene root wins; "DaTing", which is no root, is then tried as
    // "Canvas/UIRoot/DaTing".
    if (Node* n = fromRoots(path)) return n;
    return fromRoots("Canvas/UIRoot/" + path);
}

eng::Vec2 GameDriver::ScreenPointOf(const Node* n) const {
    eng::Vec2 size = n->Size();
    // Local coordinates start at the pivot: a 200x100 node with pivot (0, 0) has its middle at
    // (100, 50), one with a centred pivot at (0, 0).
    eng::Vec2 middle{(0.5f - n->rect.pivot.x) * size.x, (0.5f - n->rect.pivot.y) * size.y};
    eng::Vec2 canvas = n->LocalToCanvas().Apply(middle);
    return eng::WorldToScreen(rt_.input, {canvas.x * eng::kCanvasToWorld, canvas.y * eng::kCanvasToWorld, 0});
}

bool GameDriver::Tap(const std::string& path, std::string* why) {
    Node* n = Find(path);
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (!n) return fail("no such node");
    if (!n->activeInHierarchy()) return fail("not shown");
    eng::Vec2 at = ScreenPointOf(n);
    eng::Graphic* hit = eng::UiEvents::Raycast(rt_, at);
    bool onIt = false;
    // A button's label or icon may take the hit, so the node counts as tapped when it is the hit
    // graphic or an ancestor of it.
    for (Node* p = hit ? hit->node() : nullptr; p; p = p->parent())
        if (p == n) onIt = true;
    if (!onIt) return fail(std::string("covered by ") + (hit ? hit->node()->name : "nothing that takes a tap"));
    // Press and release go into separate frames. True means both were sent, not that the game
    // reacted.
    rt_.input.Queue(eng::Input::EventType::PointerDown, at);
    rt_.Tick(kFrame);
    rt_.input.Queue(eng::Input::EventType::PointerUp, at);
    rt_.Tick(kFrame);
    return true;
}

void GameDriver::Back() {
    rt_.input.Queue(eng::Input::EventType::BackKeyDown);
    rt_.input.Queue(eng::Input::EventType::BackKeyUp);
    rt_.Tick(kFrame);
}

std::string GameDriver::TextOf(const Node* n) {
    if (!n) return {};
    if (auto* t = n->GetComponentInChildren<eng::Text>(false)) return t->text;
    return {};
}

bool GameDriver::WaitFor(const std::string& path, double timeout, const std::string& text) {
    double end = rt_.clock.time + timeout;
    for (;;) {
        // Looked up again on each pass, since screens come and go; a zero timeout still checks
        // once.
        Node* n = Find(path);
        if (n && n->activeInHierarchy() && (text.empty() || TextOf(n) == text)) return true;
        if (rt_.clock.time >= end) return false;
        rt_.Tick(kFrame);
    }
}

bool GameDriver::Shot(const std::string& file) {
    eng::HeadlessRenderer shot;
    if (!shot.ok()) return false;
    shot.Render(rt_);
    return shot.SavePng(file);
}
