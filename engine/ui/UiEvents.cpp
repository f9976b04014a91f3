/*
 * Finds the graphic under the pointer and turns raw input events into press, drag, release and
 * click calls. Process runs from a frame hook: Raycast searches the node trees from the last drawn
 * to the first, FindHandler climbs from the hit to a component that takes pointer events, and
 * pressed_ remembers it until the release. Moves and the release therefore go to the handler that
 * took the press, wherever the pointer is by then, unless a drag is passed to an outer handler.
 */
#include "engine/ui/UiEvents.h"

#include <exception>

#include "engine/GuardedCall.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectMask.h"

namespace eng {
namespace {
// A node scaled to zero on an axis has a zero determinant; it has no inverse and cannot be hit.
bool Invertible(const Affine& m) { return m.a * m.d - m.b * m.c != 0; }

Graphic* HitNode(Node* n, const Affine& parent, Vec2 p) {
    if (!n->activeSelf() || n->IsDestroyed()) return nullptr;
    Affine m = parent * n->LocalMatrix();
    bool masked = false;
    // Looks through all components before testing a hit, since a group or mask decides for the
    // whole subtree wherever it stands in the list.
    for (auto& c : n->components()) {
        if (c->IsDestroyed() || !c->enabled) continue;
        if (c->drawKind() == DrawKind::CanvasGroup && !static_cast<CanvasGroup*>(c.get())->blocksRaycasts)
            return nullptr;
        if (c->drawKind() == DrawKind::RectMask) masked = true;
    }
    bool inv = Invertible(m);
    Vec2 local = inv ? m.Inverse().Apply(p) : Vec2{};
    if (masked) {
        Vec2 size = n->Size();
        // Local coordinates have their origin at the pivot: size 200 by 100 with pivot 0.5, 0.5
        // gives a rectangle starting at -100, -50.
        UiRect r{-n->rect.pivot.x * size.x, -n->rect.pivot.y * size.y, size.x, size.y};
        if (!inv || !r.Contains(local)) return nullptr;
    }
    auto& kids = n->children();
    // Children are asked before the node's own graphics, and the last child first, so the topmost
    // one wins.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Graphic* g = HitNode(it->get(), m, p)) return g;
    if (!inv) return nullptr;
    auto& comps = n->components();
    for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
        if ((*it)->drawKind() != DrawKind::Graphic) continue;
        auto* g = static_cast<Graphic*>(it->get());
        if (!g->IsDestroyed() && g->enabled && g->raycastTarget && g->HitTest(local)) return g;
    }
    return nullptr;
}

Component* FindHandler(Node* n, bool dragOnly = false) {
    // Starts at the node itself, so a label without a handler passes the press up to the button
    // that contains it.
    for (; n; n = n->parent())
        for (auto& c : n->components()) {
            if (c->IsDestroyed() || !c->enabled) continue;
            auto* ph = dynamic_cast<PointerHandler*>(c.get());
            if (ph && (!dragOnly || ph->WantsDrag())) return c.get();
        }
    return nullptr;
}
}  // namespace

UiEvents& UiEvents::Get(Runtime& rt) {
    auto& ev = rt.Statics<UiEvents>();
    if (!ev.installed_) {
        ev.installed_ = true;
        rt.AddFrameHook([](Runtime& r) { r.Statics<UiEvents>().Process(r); }, /*beforeUpdate=*/true);
    }
    return ev;
}

Vec2 UiEvents::ScreenToCanvas(const Runtime& rt, Vec2 screen) {
    Vec3 w = ScreenToWorld(rt.input, screen);
    return {w.x / kCanvasToWorld, w.y / kCanvasToWorld};
}

Graphic* UiEvents::Raycast(Runtime& rt, Vec2 screen) {
    Vec2 p = ScreenToCanvas(rt, screen);
    auto& roots = rt.roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (Graphic* g = HitNode(it->get(), Affine{}, p)) return g;
    return nullptr;
}

Component* UiEvents::HandlerAt(Runtime& rt, Vec2 screen) {
    Graphic* g = Raycast(rt, screen);
    return g ? FindHandler(g->node()) : nullptr;
}

void UiEvents::Process(Runtime& rt) {
    for (const auto& e : rt.input.frameEvents) {
        PointerEvent pe{e.pos, ScreenToCanvas(rt, e.pos), true};
        GuardedCall("ui event", [&] {
            switch (e.type) {
                case Input::EventType::PointerDown: {
                    Graphic* g = Raycast(rt, e.pos);
                    // Also reset on a miss, so lastPressTarget() does not keep the node of an
                    // earlier press.
                    lastPressHit_.Reset(g ? g->node() : nullptr);
                    Component* h = g ? FindHandler(g->node()) : nullptr;
                    pressed_.Reset(h);
                    pressAt_ = e.pos;
                    if (h) dynamic_cast<PointerHandler*>(h)->OnPointerDown(pe);
                    break;
                }
                case Input::EventType::PointerMove: {
                    Component* h = pressed_.Get();
                    // Without a press that found a handler, moves are ignored; there is no hover.
                    if (!h) break;
                    auto* ph = dynamic_cast<PointerHandler*>(h);
                    Vec2 d{e.pos.x - pressAt_.x, e.pos.y - pressAt_.y};
                    // Compares squares to avoid a root: a move of 6, 8 gives 100, which is not
                    // above 10 * 10 and is still a tap.
                    if (!ph->WantsDrag() && d.x * d.x + d.y * d.y > kTapSlop * kTapSlop && h->node()) {
                        if (Component* mover = FindHandler(h->node()->parent(), /*dragOnly=*/true)) {
                            // A drag that started on a button belongs to the carousel or list around it:
                            // the button lets go without a click, and the mover gets the whole gesture.
                            PointerEvent off = pe;
                            off.over = false;
                            ph->OnPointerUp(off);
                            pressed_.Reset(mover);
                            h = mover;
                            ph = dynamic_cast<PointerHandler*>(mover);
                            // The mover is given the original press point, so it can measure the
                            // drag from where the finger went down.
                            ph->OnPointerDown({pressAt_, ScreenToCanvas(rt, pressAt_), false});
                            // The mover's own press code may destroy it, and then the drag call is
                            // left out.
                            if (h->IsDestroyed()) break;
                        }
                    }
                    pe.over = HandlerAt(rt, e.pos) == h;
                    ph->OnDrag(pe);
                    break;
                }
                case Input::EventType::PointerUp: {
                    Component* h = pressed_.Get();
                    // Cleared before the callbacks, so pressedHandler() is already null inside
                    // OnPointerUp and OnPointerClick.
                    pressed_.Reset(nullptr);
                    if (!h) break;
                    pe.over = HandlerAt(rt, e.pos) == h;
                    auto* ph = dynamic_cast<PointerHandler*>(h);
                    ph->OnPointerUp(pe);
                    // The release is reported in any case, the click only over the same handler
                    // and only if OnPointerUp did not destroy it.
                    if (pe.over && !h->IsDestroyed()) ph->OnPointerClick(pe);
                    break;
                }
                default: break;
            }
        });
    }
}
}  // namespace eng
