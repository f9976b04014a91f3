#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/FontBook.h"
#include "engine/render/ShapeRaster.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Painter.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Vertex;
struct SDL_Surface;
struct SDL_Color;

namespace eng {
class Runtime;
class Node;
struct Input;

// Draws the runtime's scene over an SDL_Renderer: roots in order, each node after its parent and before
// its later siblings, canvas groups multiplying their alpha into everything below, a held button scaled
// a little, masks clipping their subtree. Shapes and texts are rasterised once into cached textures (at
// the output's pixel density) and tinted per draw, so a frame mostly copies textures. The same path
// serves the window and the headless screenshots.
class Renderer : public Painter {
public:
    struct Options {
        std::string fontPath;  // empty: the packaged "fonts/DejaVuSans-Bold", else the system's DejaVu Sans Bold
        Color clearColor{0.05f, 0.09f, 0.24f, 1};
        std::size_t textCacheEntries = 512;
        std::size_t textCachePixels = 8u << 20;
        std::size_t shapeCacheEntries = 384;
        std::size_t shapeCachePixels = 24u << 20;
        // Memory target: leave out what later draws paint over opaquely (off: draw every pixel, as a reference).
        bool skipCovered = true;
        // Memory target: redraw only where this frame's draws differ from the last frame's (off: all of it).
        bool redrawChangedOnly = true;
        // Memory target: keep resampled copies of pictures drawn at one scaled size frame after frame.
        bool keepScaledCopies = true;
        // Memory target: a rectangle's straight gradient is rasterised one pixel across and stretched
        // (off: rasterised whole, as a reference).
        bool thinGradients = true;
    };
    struct Stats {
        int nodes = 0;
        int graphics = 0;
        int textRasters = 0;   // texts rendered this frame (cache misses)
        int shapeRasters = 0;  // shapes rasterised this frame
        int directDraws = 0;   // copies and fills done by our own pixel loops (memory surface only)
        int sdlDraws = 0;      // draws handed to SDL_Renderer
        int hiddenDraws = 0;   // listed draws wholly under later opaque ones, not drawn at all
        long hiddenPixels = 0;  // pixels of listed draws left out because a later draw paints over them
        long redrawnPixels = 0;  // the part of the target drawn again this frame (the rest was unchanged)
        bool clearSkipped = false;  // the first draw covered the canvas opaquely, so no clear was needed
        // Pixels our own loops covered: colour fills, copies of opaque pictures, blended copies, scaled ones.
        long fillPixels = 0, copyPixels = 0, blendPixels = 0, scaledPixels = 0;
    };

    // Draws onto r (not owned). The logical size of r is the canvas' on-screen size.
    explicit Renderer(SDL_Renderer* r, Options options);
    explicit Renderer(SDL_Renderer* r) : Renderer(r, Options{}) {}
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws into this memory surface (32-bit ARGB, the one r renders to) with our own pixel loops where
    // a draw is an axis-aligned copy or fill; the rest still goes through r. The frame's draws are listed
    // first and done at its end, so that pixels a later draw paints over opaquely are never drawn.
    void SetSoftwareTarget(SDL_Surface* target) {
        target_ = target;
        drawnBeforeValid_ = false;
    }

    // Fills the canvas with the clear colour and draws every root of the scene (no present). The clear
    // is skipped when the first thing drawn covers the whole canvas opaquely (a screen's background).
    void DrawScene(Runtime& rt);
    // Draws one subtree as it stands in the scene (no clear).
    void DrawSubtree(Node* n);
    // A fingerprint of everything DrawScene would draw now, found without drawing: equal fingerprints
    // draw equal frames, so a window can skip a frame in which nothing changed.
    std::uint64_t SceneSignature(Runtime& rt);
    const Stats& stats() const { return stats_; }
    std::size_t textCacheSize() const { return textCache_.size(); }
    std::size_t shapeCacheSize() const { return shapeCache_.size(); }
    FontBook& fonts() { return fonts_; }
    SDL_Renderer* sdl() const { return r_; }

    // Painter
    void DrawShape(const Affine& m, const ShapeStyle& style, UiRect r, Color mod, const FillSpec& fill) override;
    void DrawSprite(const Affine& m, const SpritePtr& sprite, UiRect r, Color color, const FillSpec& fill) override;
    void DrawText(const Affine& m, const TextStyle& style, UiRect r, Color mod) override;
    void DrawMesh(const Affine& m, const std::vector<PaintVertex>& vertices, const std::vector<int>& indices,
                  const SpritePtr& sprite) override;

private:
    void SubmitGeometry(const CachedTexture* t, const SDL_Vertex* v, int vn, const int* idx, int in);
    CachedTexture Upload(SDL_Surface* s, bool opaque);
    CachedTexture Upload(std::shared_ptr<const soft::Pixels> p);
    // The texture's SDL side, made from its pixels on the first draw that goes through SDL.
    SDL_Texture* SdlTexture(const CachedTexture& t);
    // Called before every draw: does the pending clear unless opaqueCover (an opaque draw's rectangle)
    // covers the canvas, and orders SDL's queued draws before our own (direct) ones.
    void PrepareDraw(const SDL_Rect* opaqueCover, bool direct);
    void ClearIfPending(const SDL_Rect* opaqueCover);
    struct Clip {
        int x, y, w, h;
    };
    // A pixel rectangle [x0, x1) x [y0, y1).
    struct PixelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    // One draw of the memory target's list: where it lands (clip applied), what of it is surely opaque,
    // and what it needs to draw any part of a row later.
    struct ListedDraw {
        enum class Kind : std::uint8_t { Fill, Copy, Scaled, Sdl } kind = Kind::Fill;
        bool blend = false;
        std::uint8_t r = 255, g = 255, b = 255, a = 255;  // fill colour or modulation
        PixelRect k;
        PixelRect cover;
        const soft::Pixels* src = nullptr;
        int ox = 0, oy = 0;    // copies: destination minus source position
        std::size_t taps = 0;  // scaled: left, right and weight of each column, then lo, hi, weight of each row
        std::size_t sdl = 0;   // SDL's draws: index into sdlCalls_
        std::uint64_t sig = 0;  // equal for draws that put the same pixels in the same place
    };
    // What the last frame drew, for finding what changed: each draw's signature and where it landed.
    struct DrawnBefore {
        std::uint64_t sig;
        PixelRect where;
    };
    struct SdlCall {
        std::function<void()> draw;
        bool clipped = false;
        Clip clip{};
    };
    PixelRect Clipped(const SDL_Rect& d, bool useClip) const;
    void DirectFill(const SDL_Rect& d, const SDL_Color& c, bool useClip = true);
    void DirectCopy(const soft::Pixels& src, const SDL_Rect& s, const SDL_Rect& d, const SDL_Color& c, bool blend);
    void DirectScaled(const CachedTexture& t, const SDL_Rect& s, const SDL_Rect& d, const SDL_Color& c, bool blend);
    // A draw through SDL: at once on a window, else listed in its place among our own.
    // sig tells this draw from any other, where bounds every pixel it may touch.
    void SdlDraw(std::function<void()> draw, std::uint64_t sig, PixelRect where);
    void Push(ListedDraw e);
    void RunDrawList();
    // Where this frame must be drawn: all of it, or the places where its draws differ from the last one's.
    void FindChanges(std::vector<PixelRect>& changed);
    void DrawListIn(const PixelRect& area);
    void DrawListedSpan(const ListedDraw& e, int y, int x0, int x1);
    // A picture drawn at the same scaled size frame after frame is resampled once and then copied.
    const soft::Pixels* ScaledCopy(const soft::Pixels& src, const SDL_Rect& s, const SDL_Rect& d);
    // Textures leave at the end of the frame: listed draws may still read them.
    void Retire(CachedTexture& t);
    struct TextKey {
        std::string text;
        int px, outline, wrap, align;
        std::uint32_t ink;  // baked RGB (white: tinted per draw)
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& k) const;
    };
    struct ShapeKeyHash {
        std::size_t operator()(const ShapeRasterKey& k) const { return k.Hash(); }
    };
    struct SpriteEntry {
        std::weak_ptr<Sprite> sprite;
        CachedTexture tex;
    };

    void BeginFrame(const Input& in);
    void DrawNode(Node* n, const Affine& parent, float alpha, Color tint = {1, 1, 1, 1});
    Affine ToScreen(const Affine& m) const { return screen_ * m; }
    const CachedTexture* ShapeTexture(const ShapeRasterKey& key);
    const CachedTexture* TextTexture(const TextKey& key);
    const CachedTexture* SpriteTexture(const SpritePtr& sprite);
    void FillQuad(const Affine& screenM, UiRect r, Color c);
    void TexturedQuad(const CachedTexture& t, float sx, float sy, float sw, float sh, const Affine& screenM, UiRect r,
                      Color c);
    void TexturedFilled(const CachedTexture* t, const Affine& screenM, UiRect r, Color c, const FillSpec& fill);
    void Radial(const CachedTexture* t, const Affine& screenM, UiRect r, Color c, const FillSpec& fill);
    bool PushClip(const Affine& screenM, UiRect r);
    // Whether any of r (grown by `grow` units on every side), drawn with screenM, falls inside the current
    // clip or the output.
    bool OnScreen(const Affine& screenM, UiRect r, float grow = 0) const;
    void PopClip();

    SDL_Renderer* r_;
    SDL_Surface* target_ = nullptr;
    std::vector<ListedDraw> drawList_;
    std::vector<int> taps_;
    std::vector<SdlCall> sdlCalls_;
    std::vector<CachedTexture> retired_;
    std::vector<PixelRect> coverScratch_, segmentScratch_;
    std::vector<int> bandScratch_;
    std::vector<std::size_t> coverIndex_;
    std::vector<DrawnBefore> drawnBefore_;
    bool drawnBeforeValid_ = false;  // the target holds exactly what drawnBefore_ drew
    std::vector<PixelRect> changed_;
    struct ScaledKey {
        std::uint64_t serial;
        int sx, sy, sw, sh, dw, dh;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const;
    };
    struct ScaledEntry {
        std::unique_ptr<soft::Pixels> pixels;  // null: seen once, not yet worth keeping
        std::uint64_t lastFrame = 0;
    };
    std::unordered_map<ScaledKey, ScaledEntry, ScaledKeyHash> scaledCopies_;
    std::size_t scaledCopyPixels_ = 0;
    std::uint64_t drawFrame_ = 0;
    bool clearPending_ = false;
    int viewW_ = 0, viewH_ = 0;
    Options options_;
    FontBook fonts_;
    bool fontResolved_ = false;
    Affine screen_;
    float detail_ = 1;
    float targetW_ = 1e6f, targetH_ = 1e6f;
    bool signing_ = false;  // SceneSignature's walk: draws are only folded into signature_
    std::uint64_t signature_ = 0;
    void Sign(const void* bytes, std::size_t n);
    template <class... T>
    void SignAll(const T&... v) {
        (Sign(&v, sizeof v), ...);
    }  // the drawing area, in the units draws are given in
    Stats stats_;
    std::uint64_t frame_ = 0;
    TextureCache<TextKey, TextKeyHash> textCache_;
    TextureCache<ShapeRasterKey, ShapeKeyHash> shapeCache_;
    std::unordered_map<const Sprite*, SpriteEntry> spriteTextures_;
    std::vector<Clip> clips_;
};
}  // namespace eng
