/*
 * Draws a cover with a rectangular hole where another node lies. Refresh compares both rectangles
 * with the cached ones, and Rebuild remakes the frame only when something differs. Draw and
 * HitTest read that same cached state, so the visible hole and the one that lets input through
 * agree. While the mask is inactive, the cover is drawn and hit as a full image.
 */
#include "widgets/HightLinghtMask.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Node.h"

void HightLinghtMask::LoadProperties(const eng::Json& props) {
    eng::Image::LoadProperties(props);
    maskName_ = eng::JsonString(props, "mask", "");
}

void HightLinghtMask::Start() {
    if (!mask && !maskName_.empty()) {
        // Searching from the parent lets the name refer to a node beside the cover.
        eng::Node* base = node()->parent() ? node()->parent() : node();
        mask.Reset(base->Find(maskName_));
        if (!mask) eng::Log("highlight mask: " + maskName_ + " not found under " + base->name);
    }
    Refresh();
}

bool HightLinghtMask::MaskActive() const {
    eng::Node* m = mask.Get();
    return m && m->activeInHierarchy();
}

void HightLinghtMask::Update() { Refresh(); }

void HightLinghtMask::Refresh() {
    eng::Node* n = node();
    if (!n) return;
    // Everything in the parent's coordinates, where the cover's own anchored position lives.
    eng::Affine local = n->LocalMatrix();
    eng::UiRect r = LocalRect();
    // The rectangle's middle is used because the node's origin lies at its pivot, which need not
    // be central.
    eng::Vec2 ownCenter = local.Apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    eng::Vec2 ownSize = n->Size();
    bool dirty = !built_;
    if (!(ownCenter == thisCenter) || !(ownSize == thisSize)) {
        thisCenter = ownCenter, thisSize = ownSize;
        dirty = true;
    }
    bool active = MaskActive();
    if (active) {
        eng::Node* m = mask.Get();
        eng::Affine toParent = n->parent() ? n->parent()->LocalToCanvas().Inverse() : eng::Affine{};
        // The mask may hang elsewhere in the tree, so its points go up to the canvas and from
        // there down into the cover's parent.
        eng::Affine maskToParent = toParent * m->LocalToCanvas();
        eng::Vec2 ms = m->Size();
        // Opposite corners measured from the pivot: pivot 0.5 and width 200 give x = -100 and 100.
        eng::Vec2 p0 = maskToParent.Apply({-m->rect.pivot.x * ms.x, -m->rect.pivot.y * ms.y});
        eng::Vec2 p1 = maskToParent.Apply({(1 - m->rect.pivot.x) * ms.x, (1 - m->rect.pivot.y) * ms.y});
        eng::Vec2 c{(p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f};
        // A mirrored mask swaps its corners; the absolute value keeps the size positive.
        eng::Vec2 s{std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)};
        if (!(c == center) || !(s == size)) {
            center = c, size = s;
            dirty = true;
        }
    }
    if (active != maskIsAcitive) {
        // Must be stored before Rebuild, which reads it to decide whether a frame is needed.
        maskIsAcitive = active;
        dirty = true;
    }
    if (dirty) Rebuild();
}

void HightLinghtMask::Rebuild() {
    // Set even when no frame follows, so an inactive mask does not cause a rebuild on every
    // refresh.
    built_ = true;
    vertices_.clear();
    triangles_.clear();
    if (!maskIsAcitive) return;
    auto corners = [&](eng::Vec2 c, eng::Vec2 s) {
        eng::Vec2 lo{c.x - s.x * 0.5f, c.y - s.y * 0.5f}, hi{c.x + s.x * 0.5f, c.y + s.y * 0.5f};
        for (eng::Vec2 p : {eng::Vec2{lo.x, lo.y}, eng::Vec2{lo.x, hi.y}, eng::Vec2{hi.x, hi.y}, eng::Vec2{hi.x, lo.y}})
            vertices_.push_back({p, color, uvCenter});
    };
    // The outer corners become vertices 0 to 3 and the hole's 4 to 7, in the same order, so i and
    // i + 4 are matching corners.
    corners(thisCenter, thisSize);
    corners(center, size);
    // Left, top and right strips: i = 0 gives 0, 1, 4 and 4, 1, 5. The bottom strip is separate
    // because it wraps from corner 3 back to 0.
    for (int i = 0; i < 3; ++i) triangles_.insert(triangles_.end(), {i, i + 1, i + 4, i + 4, i + 1, i + 5});
    triangles_.insert(triangles_.end(), {3, 0, 7, 7, 0, 4});
}

void HightLinghtMask::Draw(eng::Painter& painter, const eng::DrawArgs& args) {
    if (!maskIsAcitive || !node()) {
        eng::Image::Draw(painter, args);
        return;
    }
    if (!built_) Refresh();
    eng::Color c = FinalColor(args);
    if (c.a <= 0 || vertices_.empty()) return;
    std::vector<eng::PaintVertex> v = vertices_;
    // The cached vertices carry the colour of the last rebuild, while the final colour can change
    // without one.
    for (auto& p : v) p.color = c;
    // The frame is kept in the parent's coordinates; the painter draws in the cover's own.
    eng::Affine parentToCanvas = args.transform * node()->LocalMatrix().Inverse();
    painter.DrawMesh(parentToCanvas, v, triangles_, sprite);
}

bool HightLinghtMask::HitTest(eng::Vec2 local) const {
    if (!LocalRect().Contains(local)) return false;
    if (!maskIsAcitive || !node()) return true;
    eng::Vec2 p = node()->LocalMatrix().Apply(local);
    // Strict comparisons leave the hole's border to the cover.
    bool inHole = p.x > center.x - size.x * 0.5f && p.x < center.x + size.x * 0.5f && p.y > center.y - size.y * 0.5f &&
                  p.y < center.y + size.y * 0.5f;
    return !inHole;
}
