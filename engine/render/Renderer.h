#pragma once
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
    };
    struct Stats {
        int nodes = 0;
        int graphics = 0;
        int textRasters = 0;   // texts rendered this frame (cache misses)
        int shapeRasters = 0;  // shapes rasterised this frame
        int directDraws = 0;   // copies and fills done by our own pixel loops (memory surface only)
        int sdlDraws = 0;      // draws handed to SDL_Renderer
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
    // a draw is an unscaled, axis-aligned copy or fill; the rest still goes through r.
    void SetSoftwareTarget(SDL_Surface* target) { target_ = target; }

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
    void SubmitGeometry(SDL_Texture* texture, const SDL_Vertex* v, int vn, const int* idx, int in);
    CachedTexture Upload(SDL_Surface* s, bool opaque);
    // The texture's SDL side, made from its pixels on the first draw that goes through SDL.
    SDL_Texture* SdlTexture(const CachedTexture& t);
    // Called before every draw: does the pending clear unless opaqueCover (an opaque draw's rectangle)
    // covers the canvas, and orders SDL's queued draws before our own (direct) ones.
    void PrepareDraw(const SDL_Rect* opaqueCover, bool direct);
    void DirectFill(const SDL_Rect& d, const SDL_Color& c);
    void DirectCopy(const CachedTexture& t, const SDL_Rect& s, const SDL_Rect& d, const SDL_Color& c, bool blend);
    void DirectScaled(const CachedTexture& t, const SDL_Rect& s, const SDL_Rect& d, const SDL_Color& c, bool blend);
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
    bool sdlPending_ = false;
    bool clearPending_ = false;
    int viewW_ = 0, viewH_ = 0;
    std::vector<int> scaleColumns_;  // reused by scaled draws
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
    struct Clip {
        int x, y, w, h;
    };
    std::vector<Clip> clips_;
};
}  // namespace eng
