#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/Picture.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/render/SoftBlend.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiJson.h"

namespace eng {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int kMaxRasterSide = 2048;

SDL_Color ToSdl(Color c) {
    auto b = [](float f) { return static_cast<Uint8>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

bool AxisAligned(const Affine& m) { return std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f; }

// Far beyond any screen, and small enough that the edges' difference fits an int. NaN counts as 0.
float Bounded(float v) { return v == v ? std::clamp(v, -1e6f, 1e6f) : 0.f; }

// One axis of a snapped rectangle: its first pixel and its length. A span of a whole number of pixels (a
// picture at its own size, wherever it stands) keeps that length, its near edge rounded half up; rounding
// its two edges apart would turn a span whose edges fall on half pixels, give or take float noise, into one
// a pixel longer or shorter, which is then resampled instead of copied. Other spans cover both rounded
// edges.
void SnapSpan(float a, float b, int& first, int& length) {
    const float lo = std::min(a, b), hi = std::max(a, b), span = hi - lo, whole = std::round(span);
    if (std::fabs(span - whole) < 1e-3f) {
        first = static_cast<int>(std::floor(lo + 0.5f));
        length = static_cast<int>(whole);
        return;
    }
    first = static_cast<int>(std::lround(lo));
    length = static_cast<int>(std::lround(hi)) - first;
}

SDL_Rect Snap(float x0, float y0, float x1, float y1) {
    SDL_Rect r;
    SnapSpan(Bounded(x0), Bounded(x1), r.x, r.w);
    SnapSpan(Bounded(y0), Bounded(y1), r.y, r.h);
    return r;
}

// Trims one axis of a copy to [lo, hi] (d0 shows source s0, d1 shows s1, s0 < s1), so that a quad far
// larger than the screen never makes the software renderer build a surface of its full size. A moved edge
// lands on a whole source pixel, just outside the visible range, and its screen position follows.
// False when nothing of it is inside; `trimmed` tells whether an edge moved.
bool TrimAxis(float& d0, float& d1, float& s0, float& s1, float lo, float hi, bool& trimmed) {
    float span = d1 - d0, source = s1 - s0;
    if (!(std::fabs(span) > 1e-6f) || !(source > 0)) return false;  // empty, or NaN
    float ta = (lo - d0) / span, tb = (hi - d0) / span;
    float t0 = std::clamp(std::min(ta, tb), 0.f, 1.f), t1 = std::clamp(std::max(ta, tb), 0.f, 1.f);
    if (!(t0 < t1)) return false;
    const float base = d0, first = s0;
    auto at = [&](float s) { return base + (s - first) / source * span; };
    if (t0 > 0) {
        s0 = std::floor(first + source * t0);
        d0 = at(s0);
        trimmed = true;
    }
    if (t1 < 1) {
        s1 = std::ceil(first + source * t1);
        d1 = at(s1);
        trimmed = true;
    }
    return true;
}

template <class Rect>
Rect Intersect(const Rect& a, const Rect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
template <class Rect>
Rect Bound(const Rect& a, const Rect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
template <class Rect>
bool Overlap(const Rect& a, const Rect& b) {
    return !Intersect(a, b).empty();
}
template <class Rect>
bool Contains(const Rect& outer, const Rect& inner) {
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}
template <class Rect>
long Area(const Rect& r) {
    return r.empty() ? 0 : static_cast<long>(r.x1 - r.x0) * (r.y1 - r.y0);
}
// Covers smaller than this are not worth the bookkeeping of leaving out what is under them.
constexpr long kMinCoverPixels = 16384;

// Signatures of draws: a 64-bit mix of everything that decides their pixels.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    return h * 0xBF58476D1CE4E5B9ULL;
}
std::uint64_t MixBytes(std::uint64_t h, const void* bytes, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::uint64_t w = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::memcpy(&w, p + i, 8);
        h = Mix(h, w);
    }
    w = 0;
    if (i < n) std::memcpy(&w, p + i, n - i);
    return Mix(Mix(h, w), n);
}
template <class... T>
std::uint64_t MixAll(std::uint64_t h, const T&... v) {
    ((h = MixBytes(h, &v, sizeof v)), ...);
    return h;
}

SDL_Vertex Vertex(const Affine& m, Vec2 p, SDL_Color c, float u = 0, float v = 0) {
    Vec2 s = m.Apply(p);
    return SDL_Vertex{{s.x, s.y}, c, {u, v}};
}

void DestroyTexture(CachedTexture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
    t.pixels.reset();
}

// The shown part of a fill, as a local rectangle and the matching texture fractions (v from the top).
struct Crop {
    UiRect r;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
Crop CropFor(UiRect r, const FillSpec& f) {
    Crop c{r};
    float a = std::clamp(f.amount, 0.f, 1.f);
    if (f.method == FillMethod::Horizontal) {
        c.r.w = r.w * a;
        if (f.origin == FillOrigin::Right) {
            c.r.x = r.x + r.w * (1 - a);
            c.u0 = 1 - a;
        } else {
            c.u1 = a;
        }
    } else if (f.method == FillMethod::Vertical) {
        c.r.h = r.h * a;
        if (f.origin == FillOrigin::Top) {
            c.r.y = r.y + r.h * (1 - a);
            c.v1 = a;
        } else {
            c.v0 = 1 - a;
        }
    }
    return c;
}
}  // namespace

std::size_t Renderer::TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>()(k.text);
    for (std::size_t v : {std::size_t(k.px), std::size_t(k.outline), std::size_t(k.wrap), std::size_t(k.align),
                          std::size_t(k.ink)})
        h = h * 1000003u ^ v;
    return h;
}

Renderer::Renderer(SDL_Renderer* r, Options options)
    : r_(r),
      options_(std::move(options)),
      fonts_(options_.fontPath),
      textCache_(options_.textCacheEntries, options_.textCachePixels, [this](CachedTexture& t) { Retire(t); }),
      shapeCache_(options_.shapeCacheEntries, options_.shapeCachePixels, [this](CachedTexture& t) { Retire(t); }) {
    fontResolved_ = !options_.fontPath.empty();
}

Renderer::~Renderer() {
    textCache_.Clear();
    shapeCache_.Clear();
    for (auto& [k, e] : spriteTextures_) DestroyTexture(e.tex);
    for (auto& t : retired_) DestroyTexture(t);
}

void Renderer::Retire(CachedTexture& t) {
    retired_.push_back(t);
    t.texture = nullptr;
    t.pixels.reset();
}

void Renderer::BeginFrame(const Input& in) {
    ++drawFrame_;
    stats_ = {};
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(r_, &lw, &lh);
    if (lw <= 0 || lh <= 0) SDL_GetRendererOutputSize(r_, &lw, &lh);
    if (lw <= 0 || lh <= 0) lw = static_cast<int>(kCanvasWidth), lh = static_cast<int>(kCanvasHeight);
    viewW_ = lw, viewH_ = lh;
    clearPending_ = false;
    drawList_.clear();
    taps_.clear();
    sdlCalls_.clear();
    // The camera decides how many canvas units of height the output shows; the width follows the shape.
    float viewHeight = in.orthographicSize > 0 ? 2 * in.orthographicSize / kCanvasToWorld : kCanvasHeight;
    float k = static_cast<float>(lh) / viewHeight;
    screen_ = Affine{k, 0, 0, -k, lw * 0.5f, lh * 0.5f};
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r_, &sx, &sy);
    detail_ = std::clamp(k * std::max(sx, sy), 0.25f, 4.f);
    targetW_ = static_cast<float>(lw), targetH_ = static_cast<float>(lh);
    clips_.clear();
    SDL_RenderSetClipRect(r_, nullptr);
}

void Renderer::DrawScene(Runtime& rt) {
    if (!fontResolved_) {
        fontResolved_ = true;
        if (auto f = rt.resources().FindFile("fonts/DejaVuSans-Bold", {".ttf"})) fonts_.SetPath(*f);
    }
    BeginFrame(rt.input);
    clearPending_ = true;  // done by the first draw, unless that draw paints over all of it
    for (auto& root : rt.roots()) DrawNode(root.get(), Affine{}, 1);
    ClearIfPending(nullptr);  // nothing was drawn
    RunDrawList();
    // Resampled copies not drawn this frame or the last one go (the list that read them is done).
    for (auto it = scaledCopies_.begin(); it != scaledCopies_.end();) {
        if (it->second.lastFrame + 1 < drawFrame_) {
            if (it->second.pixels)
                scaledCopyPixels_ -= static_cast<std::size_t>(it->second.pixels->width) * it->second.pixels->height;
            it = scaledCopies_.erase(it);
        } else {
            ++it;
        }
    }
    if (++frame_ % 300 == 0) {
        for (auto it = spriteTextures_.begin(); it != spriteTextures_.end();) {
            if (it->second.sprite.expired()) {
                DestroyTexture(it->second.tex);
                it = spriteTextures_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void Renderer::DrawSubtree(Node* n) {
    if (!n) return;
    BeginFrame(n->runtime().input);
    Affine parent = n->parent() ? n->parent()->LocalToCanvas() : Affine{};
    DrawNode(n, parent, n->parent() ? CanvasGroup::AlphaAt(n->parent()) : 1.f,
             n->parent() ? CanvasGroup::TintAt(n->parent()) : Color{1, 1, 1, 1});
    drawnBeforeValid_ = false;  // one subtree: drawn whole, and the next frame is drawn whole too
    RunDrawList();
    drawnBeforeValid_ = false;
}

void Renderer::DrawNode(Node* n, const Affine& parent, float alpha, Color tint) {
    if (!n->activeSelf() || n->IsDestroyed()) return;
    ++stats_.nodes;
    Affine m = parent * n->LocalMatrix();
    Selectable* sel = nullptr;
    bool masked = false;
    bool hasGraphic = false;
    for (auto& c : n->components()) {
        Component* comp = c.get();
        if (comp->IsDestroyed() || !comp->enabled) continue;
        switch (comp->drawKind()) {
            case DrawKind::CanvasGroup: {
                auto* group = static_cast<CanvasGroup*>(comp);
                alpha *= group->alpha;
                tint = Multiply(tint, group->tint);
                break;
            }
            case DrawKind::Selectable:
                if (!sel) sel = static_cast<Selectable*>(comp);
                break;
            case DrawKind::RectMask: masked = true; break;
            case DrawKind::Graphic: hasGraphic = true; break;
            case DrawKind::None: break;
        }
    }
    if (alpha <= 0.002f) return;
    DrawArgs args{m, alpha, tint};
    if (sel) {
        float s = sel->VisualScale();
        if (s != 1) args.transform = m = m * Affine::TRS({0, 0}, 0, {s, s});
        args.tint = Multiply(tint, sel->VisualTint());
        // A held button darkens its whole face, so one drawn as a border with its face inset as a child shows
        // the press too. The disabled grey stays on its own graphic: screens dim a locked face themselves.
        if (sel->IsPressed()) tint = args.tint;
    }
    if (hasGraphic) {
        for (auto& c : n->components()) {
            if (c->drawKind() != DrawKind::Graphic || c->IsDestroyed() || !c->enabled) continue;
            auto* g = static_cast<Graphic*>(c.get());
            ++stats_.graphics;
            g->Draw(*this, args);
        }
    }
    if (n->childCount() == 0) return;
    if (masked) {
        Vec2 size = n->Size();
        if (!PushClip(ToScreen(m), {-n->rect.pivot.x * size.x, -n->rect.pivot.y * size.y, size.x, size.y})) return;
    }
    // Index loop: drawing never changes the tree, but a graphic may look at it.
    for (std::size_t i = 0; i < n->childCount(); ++i) DrawNode(n->GetChild(i), m, alpha, tint);
    if (masked) PopClip();
}

void Renderer::Sign(const void* bytes, std::size_t n) {
    auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < n; ++i) signature_ = (signature_ ^ p[i]) * 1099511628211ull;  // FNV-1a
}

std::uint64_t Renderer::SceneSignature(Runtime& rt) {
    signing_ = true;
    signature_ = 14695981039346656037ull;
    for (auto& root : rt.roots()) DrawNode(root.get(), Affine{}, 1);
    signing_ = false;
    return signature_;
}

bool Renderer::PushClip(const Affine& sm, UiRect r) {
    if (signing_) {
        SignAll(sm.a, sm.b, sm.c, sm.d, sm.tx, sm.ty, r.x, r.y, r.w, r.h);
        return true;
    }
    Vec2 p[4] = {sm.Apply({r.x, r.y}), sm.Apply({r.x + r.w, r.y}), sm.Apply({r.x, r.y + r.h}),
                 sm.Apply({r.x + r.w, r.y + r.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    SDL_Rect c = Snap(x0, y0, x1, y1);
    if (!clips_.empty()) {
        const Clip& o = clips_.back();
        int l = std::max(c.x, o.x), t = std::max(c.y, o.y);
        int rr = std::min(c.x + c.w, o.x + o.w), b = std::min(c.y + c.h, o.y + o.h);
        c = {l, t, rr - l, b - t};
    }
    if (c.w <= 0 || c.h <= 0) return false;
    clips_.push_back({c.x, c.y, c.w, c.h});
    SDL_RenderSetClipRect(r_, &c);
    return true;
}

bool Renderer::OnScreen(const Affine& sm, UiRect r, float grow) const {
    Vec2 p[4] = {sm.Apply({r.x - grow, r.y - grow}), sm.Apply({r.x + r.w + grow, r.y - grow}),
                 sm.Apply({r.x - grow, r.y + r.h + grow}), sm.Apply({r.x + r.w + grow, r.y + r.h + grow})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    float cx0 = 0, cy0 = 0, cx1 = targetW_, cy1 = targetH_;
    if (!clips_.empty()) {
        const Clip& c = clips_.back();
        cx0 = static_cast<float>(c.x), cy0 = static_cast<float>(c.y);
        cx1 = static_cast<float>(c.x + c.w), cy1 = static_cast<float>(c.y + c.h);
    }
    // A pixel of slack: rounding must never drop a draw that touches the edge.
    return x1 >= cx0 - 1 && x0 <= cx1 + 1 && y1 >= cy0 - 1 && y0 <= cy1 + 1;
}

void Renderer::PopClip() {
    if (signing_) return;
    clips_.pop_back();
    if (clips_.empty()) {
        SDL_RenderSetClipRect(r_, nullptr);
    } else {
        SDL_Rect c{clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
        SDL_RenderSetClipRect(r_, &c);
    }
}

void Renderer::FillQuad(const Affine& sm, UiRect r, Color color) {
    SDL_Color c = ToSdl(color);
    if (c.a == 0 || r.w <= 0 || r.h <= 0) return;
    if (AxisAligned(sm)) {
        SDL_Rect d = Snap(sm.a * r.x + sm.tx, sm.d * r.y + sm.ty, sm.a * (r.x + r.w) + sm.tx, sm.d * (r.y + r.h) + sm.ty);
        if (d.w <= 0 || d.h <= 0) return;
        PrepareDraw(c.a == 255 ? &d : nullptr, target_ != nullptr);
        if (target_) {
            DirectFill(d, c);
            return;
        }
        SDL_SetRenderDrawBlendMode(r_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(r_, &d);
        return;
    }
    SDL_Vertex v[4] = {Vertex(sm, {r.x, r.y}, c), Vertex(sm, {r.x + r.w, r.y}, c), Vertex(sm, {r.x + r.w, r.y + r.h}, c),
                       Vertex(sm, {r.x, r.y + r.h}, c)};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    SubmitGeometry(nullptr, v, 4, idx, 6);
}

void Renderer::TexturedQuad(const CachedTexture& t, float sx, float sy, float sw, float sh, const Affine& sm, UiRect r,
                            Color color) {
    SDL_Color c = ToSdl(color);
    if (c.a == 0 || r.w <= 0 || r.h <= 0 || sw <= 0 || sh <= 0) return;
    if (AxisAligned(sm)) {
        // Screen edges and the source edges they show: the local left edge shows the source's left, the
        // local bottom edge the source's bottom (a flip below handles mirrored transforms).
        float dx0 = sm.a * r.x + sm.tx, dx1 = sm.a * (r.x + r.w) + sm.tx;
        float dyBottom = sm.d * r.y + sm.ty, dyTop = sm.d * (r.y + r.h) + sm.ty;
        float sx0 = sx, sx1 = sx + sw, syTop = sy, syBottom = sy + sh;
        bool trimmed = false;
        if (!TrimAxis(dx0, dx1, sx0, sx1, -1, targetW_ + 1, trimmed) ||
            !TrimAxis(dyTop, dyBottom, syTop, syBottom, -1, targetH_ + 1, trimmed))
            return;
        // What is left of a trimmed quad is the visible part plus at most a source pixel each side; a picture
        // blown up so far that one of its pixels is bigger than the screen is not worth a huge surface.
        if (trimmed && (std::fabs(dx1 - dx0) > 4 * targetW_ + 2 || std::fabs(dyBottom - dyTop) > 4 * targetH_ + 2))
            return;
        SDL_Rect d = Snap(dx0, dyBottom, dx1, dyTop);
        int x0 = static_cast<int>(std::lround(sx0)), y0 = static_cast<int>(std::lround(syTop));
        SDL_Rect s{x0, y0, static_cast<int>(std::lround(sx1)) - x0, static_cast<int>(std::lround(syBottom)) - y0};
        if (d.w <= 0 || d.h <= 0 || s.w <= 0 || s.h <= 0) return;
        bool opaque = t.opaque && c.a == 255;
        int flip = (sm.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sm.d > 0 ? SDL_FLIP_VERTICAL : 0);
        bool direct = target_ && t.pixels && !flip;
        PrepareDraw(opaque ? &d : nullptr, direct);
        if (direct) {
            if (s.w == d.w && s.h == d.h)
                DirectCopy(*t.pixels, s, d, c, !opaque);
            else
                DirectScaled(t, s, d, c, !opaque);
            return;
        }
        SDL_Texture* texture = SdlTexture(t);
        if (!texture) return;
        const std::uint64_t sig = MixAll(1, t.pixels ? t.pixels->serial : 0, reinterpret_cast<std::uintptr_t>(texture),
                                         c, opaque, flip, s, d);
        const PixelRect where{d.x - 1, d.y - 1, d.x + d.w + 1, d.y + d.h + 1};
        SdlDraw([r = r_, texture, c, opaque, flip, s, d] {
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
            SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            if (flip)
                SDL_RenderCopyEx(r, texture, &s, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            else
                SDL_RenderCopy(r, texture, &s, &d);
        }, sig, where);
        return;
    }
    float u0 = sx / t.width, v0 = sy / t.height, u1 = (sx + sw) / t.width, v1 = (sy + sh) / t.height;
    SDL_Vertex v[4] = {Vertex(sm, {r.x, r.y + r.h}, c, u0, v0), Vertex(sm, {r.x + r.w, r.y + r.h}, c, u1, v0),
                       Vertex(sm, {r.x + r.w, r.y}, c, u1, v1), Vertex(sm, {r.x, r.y}, c, u0, v1)};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    SubmitGeometry(&t, v, 4, idx, 6);
}

void Renderer::TexturedFilled(const CachedTexture* t, const Affine& sm, UiRect r, Color c, const FillSpec& fill) {
    if (fill.method == FillMethod::Radial360) {
        Radial(t, sm, r, c, fill);
        return;
    }
    Crop k = fill.method == FillMethod::None ? Crop{r} : CropFor(r, fill);
    if (!t) {
        FillQuad(sm, k.r, c);
        return;
    }
    TexturedQuad(*t, k.u0 * t->width, k.v0 * t->height, (k.u1 - k.u0) * t->width, (k.v1 - k.v0) * t->height, sm, k.r, c);
}

void Renderer::Radial(const CachedTexture* t, const Affine& sm, UiRect r, Color color, const FillSpec& fill) {
    float amount = std::clamp(fill.amount, 0.f, 1.f);
    if (amount <= 0) return;
    if (amount >= 1) {
        TexturedFilled(t, sm, r, color, FillSpec{});
        return;
    }
    SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    float start = fill.origin == FillOrigin::Top      ? kPi / 2
                  : fill.origin == FillOrigin::Right  ? 0
                  : fill.origin == FillOrigin::Bottom ? -kPi / 2
                                                      : kPi;
    float sweep = amount * 2 * kPi;
    float dir = fill.clockwise ? -1.f : 1.f;
    Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    float hx = r.w * 0.5f, hy = r.h * 0.5f;
    // The rectangle's edge is straight between its corners: the fan needs only the ends and the corners.
    std::vector<float> steps{0, sweep};
    float corner = std::atan2(hy, hx);
    for (float ca : {corner, kPi - corner, kPi + corner, 2 * kPi - corner}) {
        float s = std::fmod((ca - start) * dir + 4 * kPi, 2 * kPi);
        if (s > 0 && s < sweep) steps.push_back(s);
    }
    std::sort(steps.begin(), steps.end());
    auto edge = [&](float s) {
        float a = start + dir * s, cx = std::cos(a), cy = std::sin(a);
        float tx = std::fabs(cx) > 1e-6f ? hx / std::fabs(cx) : 1e30f;
        float ty = std::fabs(cy) > 1e-6f ? hy / std::fabs(cy) : 1e30f;
        float k = std::min(tx, ty);
        return Vec2{centre.x + cx * k, centre.y + cy * k};
    };
    auto uv = [&](Vec2 p) { return Vec2{(p.x - r.x) / r.w, 1 - (p.y - r.y) / r.h}; };
    std::vector<SDL_Vertex> v;
    v.push_back(Vertex(sm, centre, c, 0.5f, 0.5f));
    for (float s : steps) {
        Vec2 p = edge(s), q = uv(p);
        v.push_back(Vertex(sm, p, c, q.x, q.y));
    }
    std::vector<int> idx;
    for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    SubmitGeometry(t, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void Renderer::SubmitGeometry(const CachedTexture* t, const SDL_Vertex* v, int vn, const int* idx, int in) {
    SDL_Texture* texture = t ? SdlTexture(*t) : nullptr;
    PrepareDraw(nullptr, false);
    std::uint64_t sig = MixAll(2, t && t->pixels ? t->pixels->serial : 0, reinterpret_cast<std::uintptr_t>(texture));
    sig = MixBytes(MixBytes(sig, v, sizeof(SDL_Vertex) * static_cast<std::size_t>(std::max(vn, 0))), idx,
                   sizeof(int) * static_cast<std::size_t>(std::max(in, 0)));
    // Every pixel the triangles may touch, with a pixel to spare each side.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < vn; ++i)
        x0 = std::min(x0, v[i].position.x), y0 = std::min(y0, v[i].position.y),
        x1 = std::max(x1, v[i].position.x), y1 = std::max(y1, v[i].position.y);
    const PixelRect where = vn > 0 ? PixelRect{static_cast<int>(std::floor(Bounded(x0))) - 1,
                                               static_cast<int>(std::floor(Bounded(y0))) - 1,
                                               static_cast<int>(std::ceil(Bounded(x1))) + 1,
                                               static_cast<int>(std::ceil(Bounded(y1))) + 1}
                                   : PixelRect{};
    SdlDraw([r = r_, texture, vs = std::vector<SDL_Vertex>(v, v + vn), is = std::vector<int>(idx, idx + in)] {
        // Vertex colours carry tint and opacity; a texture's own modulation from an earlier draw must not.
        if (texture) {
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
        SDL_RenderGeometry(r, texture, vs.data(), static_cast<int>(vs.size()), is.data(), static_cast<int>(is.size()));
    }, sig, where);
}

void Renderer::PrepareDraw(const SDL_Rect* opaqueCover, bool direct) {
    ClearIfPending(opaqueCover);
    ++(direct ? stats_.directDraws : stats_.sdlDraws);
}

void Renderer::ClearIfPending(const SDL_Rect* opaqueCover) {
    if (!clearPending_) return;
    clearPending_ = false;
    bool covered = opaqueCover && clips_.empty() && opaqueCover->x <= 0 && opaqueCover->y <= 0 &&
                   opaqueCover->x + opaqueCover->w >= viewW_ && opaqueCover->y + opaqueCover->h >= viewH_;
    stats_.clearSkipped = covered;
    if (covered) return;
    SDL_Color c = ToSdl(options_.clearColor);
    c.a = 255;
    if (target_) {
        DirectFill({0, 0, target_->w, target_->h}, c, /*useClip=*/false);
        return;
    }
    // The canvas only: a window's letterbox bars stay as they are. No clip applies to the clear.
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(r_, nullptr);
    if (!clips_.empty()) {
        SDL_Rect k{clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
        SDL_RenderSetClipRect(r_, &k);
    }
}

void Renderer::SdlDraw(std::function<void()> draw, std::uint64_t sig, PixelRect where) {
    if (!target_) {
        draw();
        return;
    }
    ListedDraw e;
    e.kind = ListedDraw::Kind::Sdl;
    e.sdl = sdlCalls_.size();
    const bool clipped = !clips_.empty();
    const Clip clip = clipped ? clips_.back() : Clip{};
    e.k = Intersect(where, clipped ? PixelRect{clip.x, clip.y, clip.x + clip.w, clip.y + clip.h}
                                   : PixelRect{0, 0, target_->w, target_->h});
    e.k = Intersect(e.k, PixelRect{0, 0, target_->w, target_->h});
    e.sig = MixAll(sig, clipped, clip.x, clip.y, clip.w, clip.h);
    sdlCalls_.push_back({std::move(draw), clipped, clip});
    drawList_.push_back(e);
}

void Renderer::Push(ListedDraw e) {
    std::uint64_t sig = MixAll(static_cast<std::uint64_t>(e.kind), e.k.x0, e.k.y0, e.k.x1, e.k.y1, e.r, e.g, e.b, e.a);
    if (e.src) sig = MixAll(sig, e.src->serial, e.blend, e.ox, e.oy);
    if (e.kind == ListedDraw::Kind::Scaled) {
        const std::size_t n = 3 * static_cast<std::size_t>((e.k.x1 - e.k.x0) + (e.k.y1 - e.k.y0));
        sig = MixBytes(sig, taps_.data() + e.taps, n * sizeof(int));
    }
    e.sig = sig;
    drawList_.push_back(e);
}


Renderer::PixelRect Renderer::Clipped(const SDL_Rect& d, bool useClip) const {
    PixelRect k{std::max(d.x, 0), std::max(d.y, 0), std::min(d.x + d.w, target_->w), std::min(d.y + d.h, target_->h)};
    if (useClip && !clips_.empty()) {
        const Clip& q = clips_.back();
        k = Intersect(k, PixelRect{q.x, q.y, q.x + q.w, q.y + q.h});
    }
    return k;
}

void Renderer::DirectFill(const SDL_Rect& d, const SDL_Color& c, bool useClip) {
    ListedDraw e;
    e.kind = ListedDraw::Kind::Fill;
    e.k = Clipped(d, useClip);
    if (e.k.empty() || c.a == 0) return;
    e.r = c.r, e.g = c.g, e.b = c.b, e.a = c.a;
    if (c.a == 255) e.cover = e.k;
    stats_.fillPixels += Area(e.k);
    Push(e);
}

void Renderer::DirectCopy(const soft::Pixels& src, const SDL_Rect& s, const SDL_Rect& d, const SDL_Color& c,
                          bool blend) {
    // Same size: destination pixel (x, y) takes source pixel (x - ox, y - oy).
    ListedDraw e;
    e.kind = ListedDraw::Kind::Copy;
    e.ox = d.x - s.x, e.oy = d.y - s.y;
    e.k = Intersect(Clipped(d, true), PixelRect{e.ox, e.oy, e.ox + src.width, e.oy + src.height});
    if (e.k.empty() || c.a == 0) return;
    e.src = &src;
    e.blend = blend;
    e.r = c.r, e.g = c.g, e.b = c.b, e.a = c.a;
    if (!blend)
        e.cover = e.k;
    else if (c.a == 255)
        e.cover = Intersect(e.k, PixelRect{src.opaqueX0 + e.ox, src.opaqueY0 + e.oy, src.opaqueX1 + e.ox,
                                           src.opaqueY1 + e.oy});
    (blend ? stats_.blendPixels : stats_.copyPixels) += Area(e.k);
    Push(e);
}

std::size_t Renderer::ScaledKeyHash::operator()(const ScaledKey& k) const {
    return static_cast<std::size_t>(MixAll(k.serial, k.sx, k.sy, k.sw, k.sh, k.dw, k.dh));
}

const soft::Pixels* Renderer::ScaledCopy(const soft::Pixels& src, const SDL_Rect& s, const SDL_Rect& d) {
    constexpr std::size_t kMaxCopyPixels = 1u << 19, kMaxCachedPixels = 8u << 20;
    const std::size_t pixels = static_cast<std::size_t>(d.w) * static_cast<std::size_t>(d.h);
    if (!options_.keepScaledCopies || pixels > kMaxCopyPixels) return nullptr;
    ScaledEntry& entry = scaledCopies_[ScaledKey{src.serial, s.x, s.y, s.w, s.h, d.w, d.h}];
    const bool seenLastFrame = entry.lastFrame != 0 && entry.lastFrame + 1 >= drawFrame_;  // frames count from 1
    entry.lastFrame = drawFrame_;
    if (entry.pixels) return entry.pixels.get();
    // A size seen for the first time may be one step of an animation; the second frame in a row keeps it.
    if (!seenLastFrame || scaledCopyPixels_ + pixels > kMaxCachedPixels) return nullptr;
    // The same samples as a scaled draw takes, over the whole destination rectangle.
    const int sx0 = std::clamp(s.x, 0, src.width - 1), sy0 = std::clamp(s.y, 0, src.height - 1);
    const int sx1 = std::clamp(s.x + s.w, sx0 + 1, src.width), sy1 = std::clamp(s.y + s.h, sy0 + 1, src.height);
    auto tap = [](int i, int dstLen, int srcStart, int srcLen, int srcLo, int srcHi, int& lo, int& hi, int& w) {
        float p = srcStart + (i + 0.5f) * srcLen / dstLen - 0.5f;
        p = std::clamp(p, static_cast<float>(srcLo), static_cast<float>(srcHi - 1));
        lo = static_cast<int>(p);
        hi = std::min(lo + 1, srcHi - 1);
        w = static_cast<int>((p - lo) * 256.f);
    };
    std::vector<int> cols(3 * static_cast<std::size_t>(d.w));
    int *left = cols.data(), *right = left + d.w, *fx = right + d.w;
    for (int i = 0; i < d.w; ++i) tap(i, d.w, s.x, s.w, sx0, sx1, left[i], right[i], fx[i]);
    auto out = std::make_unique<soft::Pixels>(d.w, d.h);
    for (int y = 0; y < d.h; ++y) {
        int lo, hi, w;
        tap(y, d.h, s.y, s.h, sy0, sy1, lo, hi, w);
        soft::ResampleRow(out->MutableRow(y), src.Row(lo), src.Row(hi), w, left, right, fx, d.w);
        out->MeasureRow(y);
    }
    out->Measured();
    entry.pixels = std::move(out);
    scaledCopyPixels_ += pixels;
    return entry.pixels.get();
}

void Renderer::DirectScaled(const CachedTexture& t, const SDL_Rect& s, const SDL_Rect& d, const SDL_Color& c,
                            bool blend) {
    const soft::Pixels& src = *t.pixels;
    if (const soft::Pixels* copy = ScaledCopy(src, s, d)) {
        DirectCopy(*copy, {0, 0, d.w, d.h}, d, c, blend);
        return;
    }
    // The source rectangle inside the picture; samples stay within it (edges repeat).
    const int sx0 = std::clamp(s.x, 0, src.width - 1), sy0 = std::clamp(s.y, 0, src.height - 1);
    const int sx1 = std::clamp(s.x + s.w, sx0 + 1, src.width), sy1 = std::clamp(s.y + s.h, sy0 + 1, src.height);
    ListedDraw e;
    e.kind = ListedDraw::Kind::Scaled;
    e.k = Clipped(d, true);
    if (e.k.empty() || c.a == 0) return;
    e.src = &src;
    e.blend = blend;
    e.r = c.r, e.g = c.g, e.b = c.b, e.a = c.a;
    // Pixel centres map onto pixel centres: destination i samples at p in the source, mixing floor(p)
    // and the next column (the last one of the rectangle pairs with itself).
    struct Tap {
        int lo, hi, w;
    };
    auto tap = [](int i, int dstStart, int dstLen, int srcStart, int srcLen, int srcLo, int srcHi) {
        float p = srcStart + (i - dstStart + 0.5f) * srcLen / dstLen - 0.5f;
        p = std::clamp(p, static_cast<float>(srcLo), static_cast<float>(srcHi - 1));
        int lo = static_cast<int>(p);
        return Tap{lo, std::min(lo + 1, srcHi - 1), static_cast<int>((p - lo) * 256.f)};
    };
    const int n = e.k.x1 - e.k.x0, rows = e.k.y1 - e.k.y0;
    e.taps = taps_.size();
    taps_.resize(e.taps + 3 * static_cast<std::size_t>(n) + 3 * static_cast<std::size_t>(rows));
    int *left = taps_.data() + e.taps, *right = left + n, *fx = right + n, *rowTaps = fx + n;
    for (int i = 0; i < n; ++i) {
        Tap t = tap(e.k.x0 + i, d.x, d.w, s.x, s.w, sx0, sx1);
        left[i] = t.lo, right[i] = t.hi, fx[i] = t.w;
    }
    for (int y = 0; y < rows; ++y) {
        Tap t = tap(e.k.y0 + y, d.y, d.h, s.y, s.h, sy0, sy1);
        rowTaps[3 * y] = t.lo, rowTaps[3 * y + 1] = t.hi, rowTaps[3 * y + 2] = t.w;
    }
    if (!blend) {
        e.cover = e.k;
    } else if (c.a == 255 && src.opaqueX0 < src.opaqueX1) {
        // Where all four samples fall in the picture's opaque rectangle, the mix is opaque too. Samples
        // move left to right and top to bottom, so that is one run of columns and one of rows.
        auto firstAtLeast = [](const int* v, int from, int to, int stride, int bound) {
            while (from < to && v[stride * from] < bound) ++from;
            return from;
        };
        const int c0 = firstAtLeast(left, 0, n, 1, src.opaqueX0), c1 = firstAtLeast(right, c0, n, 1, src.opaqueX1);
        const int r0 = firstAtLeast(rowTaps, 0, rows, 3, src.opaqueY0);
        const int r1 = firstAtLeast(rowTaps + 1, r0, rows, 3, src.opaqueY1);
        e.cover = {e.k.x0 + c0, e.k.y0 + r0, e.k.x0 + c1, e.k.y0 + r1};
    }
    stats_.scaledPixels += Area(e.k);
    Push(e);
}

void Renderer::DrawListedSpan(const ListedDraw& e, int y, int x0, int x1) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target_->pixels) +
                                                 static_cast<std::size_t>(y) * target_->pitch);
    const soft::Rgba8 color{e.r, e.g, e.b, e.a};
    switch (e.kind) {
        case ListedDraw::Kind::Fill: soft::FillRow(row + x0, x1 - x0, color); break;
        case ListedDraw::Kind::Copy:
            soft::CopyRowSpan(row + x0, e.src->Row(y - e.oy), x0 - e.ox, x1 - e.ox, e.src->rows[y - e.oy], color,
                              e.blend);
            break;
        case ListedDraw::Kind::Scaled: {
            const int n = e.k.x1 - e.k.x0, at = x0 - e.k.x0;
            const int* left = taps_.data() + e.taps;
            const int* right = left + n;
            const int* fx = right + n;
            const int* t = fx + n + 3 * (y - e.k.y0);
            soft::ScaleRow(row + x0, e.src->Row(t[0]), e.src->Row(t[1]), e.src->rows[t[0]], e.src->rows[t[1]], t[2],
                           left + at, right + at, fx + at, x1 - x0, color, e.blend);
            break;
        }
        case ListedDraw::Kind::Sdl: break;
    }
}

void Renderer::RunDrawList() {
    if (target_) {
        coverIndex_.clear();
        for (std::size_t i = 0; i < drawList_.size() && options_.skipCovered; ++i)
            if (Area(drawList_[i].cover) >= kMinCoverPixels) coverIndex_.push_back(i);
        FindChanges(changed_);
        for (const PixelRect& area : changed_) {
            stats_.redrawnPixels += Area(area);
            DrawListIn(area);
        }
        SDL_RenderSetClipRect(r_, nullptr);
        drawnBefore_.clear();
        for (const ListedDraw& e : drawList_) drawnBefore_.push_back({e.sig, e.k});
        drawnBeforeValid_ = true;
    }
    drawList_.clear();
    taps_.clear();
    sdlCalls_.clear();
    for (auto& t : retired_) DestroyTexture(t);
    retired_.clear();
}

void Renderer::FindChanges(std::vector<PixelRect>& changed) {
    const PixelRect whole{0, 0, target_->w, target_->h};
    changed.clear();
    if (!options_.redrawChangedOnly || !drawnBeforeValid_) {
        changed.push_back(whole);
        return;
    }
    // Kept apart from one another, so that no pixel is drawn twice; a few at most.
    auto add = [&](PixelRect r) {
        r = Intersect(r, whole);
        if (r.empty()) return;
        for (std::size_t i = 0; i < changed.size();)
            if (Overlap(changed[i], r)) {
                r = Bound(r, changed[i]);
                changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(i));
                i = 0;
            } else {
                ++i;
            }
        changed.push_back(r);
        if (changed.size() > 16) {
            for (const PixelRect& c : changed) r = Bound(r, c);
            changed.assign(1, r);
        }
    };
    // Draws of both frames paired in order by signature; what is left unpaired on either side changed.
    // A pixel that only paired draws touch gets the same draws in the same order, so it stays as it is.
    constexpr std::size_t kLookAhead = 32;
    std::size_t j = 0;
    for (const ListedDraw& e : drawList_) {
        std::size_t found = drawnBefore_.size();
        for (std::size_t m = j; m < drawnBefore_.size() && m < j + kLookAhead; ++m)
            if (drawnBefore_[m].sig == e.sig) {
                found = m;
                break;
            }
        if (found == drawnBefore_.size()) {
            add(e.k);
            continue;
        }
        for (; j < found; ++j) add(drawnBefore_[j].where);
        j = found + 1;
    }
    for (; j < drawnBefore_.size(); ++j) add(drawnBefore_[j].where);
    // SDL's draws are done whole: a changed area that reaches into one takes in all of it.
    for (bool grew = true; grew;) {
        grew = false;
        for (const ListedDraw& e : drawList_) {
            if (e.kind != ListedDraw::Kind::Sdl || e.k.empty()) continue;
            for (const PixelRect& c : changed)
                if (Overlap(c, e.k) && !Contains(c, e.k)) {
                    grew = true;
                    break;
                }
            if (grew) {
                add(e.k);
                break;
            }
        }
    }
}

void Renderer::DrawListIn(const PixelRect& area) {
    // Draws in order; each leaves out the pixels that a later draw surely paints over opaquely (whatever
    // lands on them in between is painted over too). SDL's own draws are done in their place and hide
    // nothing.
    std::size_t nextCover = 0;
    std::vector<PixelRect>& over = coverScratch_;
    std::vector<PixelRect>& segments = segmentScratch_;
    std::vector<int>& bands = bandScratch_;
    for (std::size_t i = 0; i < drawList_.size(); ++i) {
        const ListedDraw& e = drawList_[i];
        while (nextCover < coverIndex_.size() && coverIndex_[nextCover] <= i) ++nextCover;
        const PixelRect k = Intersect(e.k, area);
        if (k.empty()) continue;
        if (e.kind == ListedDraw::Kind::Sdl) {
            // The area holds all of the draw (see FindChanges), so clipping to it changes none of its pixels.
            SdlCall& call = sdlCalls_[e.sdl];
            PixelRect c = call.clipped ? Intersect(area, PixelRect{call.clip.x, call.clip.y, call.clip.x + call.clip.w,
                                                                   call.clip.y + call.clip.h})
                                       : area;
            SDL_Rect clip{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
            SDL_RenderSetClipRect(r_, &clip);
            call.draw();
            SDL_RenderFlush(r_);
            continue;
        }
        over.clear();
        bool hidden = false;
        for (std::size_t j = nextCover; j < coverIndex_.size() && !hidden; ++j) {
            PixelRect o = Intersect(drawList_[coverIndex_[j]].cover, k);
            if (o.empty()) continue;
            hidden = o.x0 == k.x0 && o.y0 == k.y0 && o.x1 == k.x1 && o.y1 == k.y1;
            over.push_back(o);
        }
        if (hidden) {
            ++stats_.hiddenDraws;
            stats_.hiddenPixels += Area(k);
            continue;
        }
        if (over.empty()) {
            for (int y = k.y0; y < k.y1; ++y) DrawListedSpan(e, y, k.x0, k.x1);
            continue;
        }
        // Bands of rows over which the same covers apply; in each, the runs of the row left uncovered.
        std::sort(over.begin(), over.end(), [](const PixelRect& a, const PixelRect& b) { return a.x0 < b.x0; });
        bands.assign({k.y0, k.y1});
        for (const PixelRect& o : over) bands.insert(bands.end(), {o.y0, o.y1});
        std::sort(bands.begin(), bands.end());
        bands.erase(std::unique(bands.begin(), bands.end()), bands.end());
        long drawn = 0;
        for (std::size_t b = 0; b + 1 < bands.size(); ++b) {
            const int ya = bands[b], yb = bands[b + 1];
            segments.clear();
            int x = k.x0;
            for (const PixelRect& o : over) {
                if (o.y0 > ya || o.y1 < yb) continue;
                if (o.x0 > x) segments.push_back({x, 0, o.x0, 0});
                x = std::max(x, o.x1);
                if (x >= k.x1) break;
            }
            if (x < k.x1) segments.push_back({x, 0, k.x1, 0});
            for (const PixelRect& g : segments) drawn += static_cast<long>(g.x1 - g.x0) * (yb - ya);
            for (int y = ya; y < yb; ++y)
                for (const PixelRect& g : segments) DrawListedSpan(e, y, g.x0, g.x1);
        }
        stats_.hiddenPixels += Area(k) - drawn;
    }
}

CachedTexture Renderer::Upload(SDL_Surface* s, bool opaque) {
    if (!target_) {
        CachedTexture ct{nullptr, s->w, s->h, opaque, nullptr};
        ct.texture = SDL_CreateTextureFromSurface(r_, s);
        if (ct.texture) SDL_SetTextureScaleMode(ct.texture, SDL_ScaleModeLinear);
        return ct;
    }
    // Drawing into memory: our own copy of the pixels.
    std::unique_ptr<soft::Pixels> p = PixelsOfSurface(s);
    if (p) p->opaque = opaque;
    return Upload(std::move(p));
}

CachedTexture Renderer::Upload(std::shared_ptr<const soft::Pixels> p) {
    if (!p) return {};
    CachedTexture ct{nullptr, p->width, p->height, p->opaque, std::move(p)};
    // Drawing into memory, SDL's texture is made only if a draw needs SDL (rotated, radial, a mesh), which
    // most never do; a window draws from SDL's texture alone.
    if (!target_) {
        SdlTexture(ct);
        ct.pixels.reset();
    }
    return ct;
}

SDL_Texture* Renderer::SdlTexture(const CachedTexture& t) {
    if (t.texture || !t.pixels) return t.texture;
    t.texture = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.width, t.height);
    if (!t.texture) return nullptr;
    SDL_UpdateTexture(t.texture, nullptr, t.pixels->data(), t.width * 4);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    return t.texture;
}

const CachedTexture* Renderer::ShapeTexture(const ShapeRasterKey& key) {
    if (auto* t = shapeCache_.Find(key)) return t;
    std::shared_ptr<const soft::Pixels> pixels = RasterShape(key);
    if (!pixels) return nullptr;
    ++stats_.shapeRasters;
    CachedTexture ct = Upload(std::move(pixels));
    if (!ct.usable()) return nullptr;
    return shapeCache_.Put(key, ct);
}

const CachedTexture* Renderer::TextTexture(const TextKey& key) {
    if (auto* t = textCache_.Find(key)) return t;
    Color ink{(key.ink >> 24 & 255) / 255.f, (key.ink >> 16 & 255) / 255.f, (key.ink >> 8 & 255) / 255.f, 1};
    SDL_Surface* s = fonts_.Render(key.text, key.px, key.outline, key.wrap, static_cast<HAlign>(key.align), ink);
    if (!s) return nullptr;
    ++stats_.textRasters;
    CachedTexture ct = Upload(s, false);
    SDL_FreeSurface(s);
    if (!ct.usable()) return nullptr;
    return textCache_.Put(key, ct);
}

const CachedTexture* Renderer::SpriteTexture(const SpritePtr& sprite) {
    if (!sprite) return nullptr;
    auto it = spriteTextures_.find(sprite.get());
    if (it != spriteTextures_.end()) {
        if (it->second.sprite.lock() == sprite) return it->second.tex.usable() ? &it->second.tex : nullptr;
        Retire(it->second.tex);  // address reused
        spriteTextures_.erase(it);
    }
    // Decodes a picture drawn for the first time; drawing into memory, its pixels are drawn from as they are.
    const std::shared_ptr<const soft::Pixels>& pixels = sprite->pixels();
    if (!pixels) return nullptr;
    CachedTexture ct = Upload(pixels);
    if (!ct.usable()) Log("render: picture " + sprite->name + " could not be uploaded: " + SDL_GetError());
    auto& e = spriteTextures_[sprite.get()];
    e.sprite = sprite;
    e.tex = ct;
    return ct.usable() ? &e.tex : nullptr;
}

void Renderer::DrawShape(const Affine& m, const ShapeStyle& style, UiRect r, Color mod, const FillSpec& fill) {
    if (r.w <= 0 || r.h <= 0) return;
    if (signing_) {
        SignAll('s', m.a, m.b, m.c, m.d, m.tx, m.ty, r.x, r.y, r.w, r.h, mod.r, mod.g, mod.b, mod.a);
        SignAll(style.kind, style.color.r, style.color.g, style.color.b, style.color.a, style.radius, style.gradient,
                style.from.r, style.from.g, style.from.b, style.from.a, style.to.r, style.to.g, style.to.b, style.to.a,
                style.outlineWidth, style.outlineColor.r, style.outlineColor.g, style.outlineColor.b,
                style.outlineColor.a, style.bake, fill.method, fill.amount, fill.origin, fill.clockwise);
        return;
    }
    Affine sm = ToScreen(m);
    // Off screen or outside the mask (a carousel's other pages): no raster, no texture, no draw.
    if (!OnScreen(sm, r)) return;
    ShapeKind kind = style.kind;
    if (kind == ShapeKind::RoundedRect && style.radius <= 0) kind = ShapeKind::Rect;
    bool gradient = style.gradient != GradientDir::None && !(style.from == style.to);
    // A gradient of one colour is that colour.
    Color fillColor = style.gradient != GradientDir::None && !gradient ? Multiply(style.color, style.from) : style.color;
    int w = static_cast<int>(std::lround(Bounded(r.w * detail_))), h = static_cast<int>(std::lround(Bounded(r.h * detail_)));
    bool rasterOk = w >= 1 && h >= 1 && w <= kMaxRasterSide && h <= kMaxRasterSide;
    int radius = static_cast<int>(std::lround(Bounded(style.radius * detail_)));
    if (fillColor.a > 0) {
        if ((kind == ShapeKind::Rect && !gradient) || !rasterOk) {
            // A plain rectangle needs no texture; so does anything too big to rasterise.
            Color c = gradient ? Multiply(fillColor, Lerp(style.from, style.to, 0.5f)) : fillColor;
            TexturedFilled(nullptr, sm, r, Multiply(mod, c), fill);
        } else {
            ShapeRasterKey key;
            key.kind = kind;
            key.width = w, key.height = h;
            // A rectangle's gradient is one colour across: one column (or row) of it, stretched, draws the
            // same pixels as all of it, when our own loops draw it unmirrored and whole across (a quad
            // reaching past the screen has its edges trimmed to whole source pixels).
            if (kind == ShapeKind::Rect && gradient && options_.thinGradients && target_ &&
                fill.method == FillMethod::None && AxisAligned(sm) && sm.a > 0 && sm.d < 0) {
                const float x0 = sm.a * r.x + sm.tx, x1 = sm.a * (r.x + r.w) + sm.tx;
                const float y0 = sm.d * (r.y + r.h) + sm.ty, y1 = sm.d * r.y + sm.ty;
                if (style.gradient == GradientDir::Vertical && x0 >= -1 && x1 <= targetW_ + 1) key.width = 1;
                if (style.gradient == GradientDir::Horizontal && y0 >= -1 && y1 <= targetH_ + 1) key.height = 1;
            }
            key.radius = radius;
            key.gradient = gradient ? style.gradient : GradientDir::None;
            key.from = gradient ? PackRgba(style.from) : 0xFFFFFFFFu;
            key.to = gradient ? PackRgba(style.to) : 0xFFFFFFFFu;
            // Tinting a copy is SDL's slow path; a settled colour is drawn into the raster instead.
            key.tint = style.bake ? PackRgba(fillColor) : 0xFFFFFFFFu;
            if (auto* t = ShapeTexture(key)) TexturedFilled(t, sm, r, style.bake ? mod : Multiply(mod, fillColor), fill);
        }
    }
    if (style.outlineWidth > 0 && style.outlineColor.a > 0 && rasterOk) {
        ShapeRasterKey ring;
        ring.kind = kind;
        ring.width = w, ring.height = h;
        ring.radius = radius;
        ring.ring = std::max(1, static_cast<int>(std::lround(Bounded(style.outlineWidth * detail_))));
        ring.tint = style.bake ? PackRgba(style.outlineColor) : 0xFFFFFFFFu;
        if (auto* t = ShapeTexture(ring))
            TexturedFilled(t, sm, r, style.bake ? mod : Multiply(mod, style.outlineColor), fill);
    }
}

void Renderer::DrawSprite(const Affine& m, const SpritePtr& sprite, UiRect r, Color color, const FillSpec& fill) {
    if (signing_) {
        const Sprite* which = sprite.get();
        SignAll('p', which, m.a, m.b, m.c, m.d, m.tx, m.ty, r.x, r.y, r.w, r.h, color.r, color.g, color.b, color.a,
                fill.method, fill.amount, fill.origin, fill.clockwise);
        return;
    }
    // A picture off screen is never uploaded (nor, loaded lazily, decoded).
    Affine sm = ToScreen(m);
    if (!OnScreen(sm, r)) return;
    if (auto* t = SpriteTexture(sprite)) TexturedFilled(t, sm, r, color, fill);
}

void Renderer::DrawText(const Affine& m, const TextStyle& style, UiRect r, Color mod) {
    if (signing_) {
        SignAll('t', m.a, m.b, m.c, m.d, m.tx, m.ty, r.x, r.y, r.w, r.h, mod.r, mod.g, mod.b, mod.a);
        Sign(style.text.data(), style.text.size());
        SignAll(style.text.size(), style.color.r, style.color.g, style.color.b, style.color.a, style.fontSize,
                style.align, style.valign, style.wrap, style.fit, style.outlineWidth, style.outlineColor.r,
                style.outlineColor.g, style.outlineColor.b, style.outlineColor.a, style.shadow, style.shadowColor.r,
                style.shadowColor.g, style.shadowColor.b, style.shadowColor.a, style.shadowOffset.x,
                style.shadowOffset.y, style.bake);
        return;
    }
    if (style.text.empty() || !fonts_.available()) return;
    // The glyphs' box is known only once they are rendered, and a text may overflow its rectangle; it
    // stays inside the rectangle grown by one and a half font sizes per character (each could start a
    // line), with its outline and shadow. Outside that, nothing of it can show.
    const float reach = style.fontSize * 1.5f * static_cast<float>(style.text.size() + 1) + style.outlineWidth +
                        std::fabs(style.shadowOffset.x) + std::fabs(style.shadowOffset.y);
    if (!OnScreen(ToScreen(m), r, reach)) return;
    // Glyphs are rendered at the screen's detail, but never so big that one text costs more than a few
    // screens of memory (a huge size or a very long text is drawn from a coarser texture instead).
    constexpr float kMaxGlyphPx = 256, kMaxTextTexels = 16e6f;
    float detail = std::min(detail_, kMaxGlyphPx / style.fontSize);
    detail = std::min(detail, std::sqrt(kMaxTextTexels / static_cast<float>(style.text.size())) / style.fontSize);
    if (!(detail > 0)) return;
    int px = static_cast<int>(std::lround(style.fontSize * detail));
    if (px < 1) return;
    int wrap = style.wrap ? std::max(1, static_cast<int>(std::lround(Bounded(r.w * detail)))) : 0;
    int align = static_cast<int>(style.align);
    // Glyphs in a settled colour are rendered in it (alpha stays with the draw); otherwise white, tinted.
    auto ink = [&](Color c) { return style.bake ? PackRgba({c.r, c.g, c.b, 1}) : 0xFFFFFFFFu; };
    auto drawColor = [&](Color c) {
        Color k = style.bake ? Color{1, 1, 1, c.a} : c;
        return Multiply(mod, k);
    };
    TextKey mainKey{style.text, px, 0, wrap, align, ink(style.color)};
    const CachedTexture* main = TextTexture(mainKey);
    if (!main) return;
    float tw = main->width / detail, th = main->height / detail;
    float f = 1;
    if (style.fit && r.w > 0 && r.h > 0) f = std::min({1.f, r.w / tw, r.h / th});
    float dw = tw * f, dh = th * f;
    float x = style.align == HAlign::Left ? r.x : style.align == HAlign::Right ? r.x + r.w - dw : r.x + (r.w - dw) / 2;
    float y = style.valign == VAlign::Top ? r.y + r.h - dh : style.valign == VAlign::Bottom ? r.y : r.y + (r.h - dh) / 2;
    UiRect box{x, y, dw, dh};
    Affine sm = ToScreen(m);
    // Lookups below may evict; texture pointers are taken again after each.
    if (style.shadow && style.shadowColor.a > 0) {
        if (const CachedTexture* sh = TextTexture({style.text, px, 0, wrap, align, ink(style.shadowColor)})) {
            UiRect s{x + style.shadowOffset.x * f, y + style.shadowOffset.y * f, dw, dh};
            TexturedQuad(*sh, 0, 0, sh->width, sh->height, sm, s, drawColor(style.shadowColor));
        }
    }
    if (style.outlineWidth > 0 && style.outlineColor.a > 0) {
        int o = std::max(1, static_cast<int>(std::lround(std::min(style.outlineWidth * detail, 64.f))));
        if (const CachedTexture* ring = TextTexture({style.text, px, o, wrap, align, ink(style.outlineColor)})) {
            float ow = ring->width / detail * f, oh = ring->height / detail * f;
            UiRect ob{x + (dw - ow) / 2, y + (dh - oh) / 2, ow, oh};
            TexturedQuad(*ring, 0, 0, ring->width, ring->height, sm, ob, drawColor(style.outlineColor));
        }
    }
    if ((main = TextTexture(mainKey))) TexturedQuad(*main, 0, 0, main->width, main->height, sm, box, drawColor(style.color));
}

void Renderer::DrawMesh(const Affine& m, const std::vector<PaintVertex>& vertices, const std::vector<int>& indices,
                        const SpritePtr& sprite) {
    if (signing_) {
        const Sprite* which = sprite.get();
        SignAll('m', which, m.a, m.b, m.c, m.d, m.tx, m.ty, vertices.size(), indices.size());
        for (auto& v : vertices) SignAll(v.pos.x, v.pos.y, v.color.r, v.color.g, v.color.b, v.color.a, v.uv.x, v.uv.y);
        if (!indices.empty()) Sign(indices.data(), indices.size() * sizeof(int));
        return;
    }
    if (vertices.empty() || indices.empty()) return;
    const CachedTexture* t = sprite ? SpriteTexture(sprite) : nullptr;
    Affine sm = ToScreen(m);
    std::vector<SDL_Vertex> v;
    v.reserve(vertices.size());
    for (auto& p : vertices) v.push_back(Vertex(sm, p.pos, ToSdl(p.color), p.uv.x, p.uv.y));
    std::vector<int> idx;
    idx.reserve(indices.size());
    for (int i : indices)
        if (i >= 0 && i < static_cast<int>(v.size())) idx.push_back(i);
    idx.resize(idx.size() / 3 * 3);
    SubmitGeometry(t, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}
}  // namespace eng
