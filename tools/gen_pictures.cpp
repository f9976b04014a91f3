// Draws the game's own pictures: the built-in head pictures, the room titles, the round backgrounds and
// the map-puzzle backgrounds, and writes them as PNGs under assets/Sprite/BingoXiaoChu/.
//
//   gen_pictures [--out ASSETS_DIR] [--font TTF]
//
// Everything is drawn in code (gradients, anti-aliased shapes, SDL2_gfx polygons, SDL2_ttf text), seeded
// per picture, so running it again gives the same files. Pass them through repack_pictures afterwards (the
// suite checks that every packaged picture is stored with filters that are quick to decode).
#include <SDL.h>
#include <SDL2_gfxPrimitives.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float kPi = 3.14159265358979f;

// Channels run from 0 to 1 and the colour is not multiplied by its alpha. Text also uses a
// negative r as a marker for "no second colour", so r is not in range everywhere.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};
// Takes 0xRRGGBB, with alpha given apart. 0xFFC83D becomes r = 1, g = 200 / 255 = 0.784 and b = 61
// / 255 = 0.239.
Rgba Hex(std::uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
}
// Blends all four channels in a straight line from x at t = 0 to y at t = 1. t is not clamped
// here, so the gradient code clamps it before calling.
Rgba Mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
// Replaces the alpha instead of scaling it. A caller that wants to keep an existing fade must
// multiply it in, as Sparkle does with 0.5 * c.a.
Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }
// The white target carries the colour's own alpha, so mixing towards it changes the shade and
// leaves the opacity alone. Darker does the same with black.
Rgba Lighter(Rgba c, float t) { return Mix(c, Rgba{1, 1, 1, c.a}, t); }
Rgba Darker(Rgba c, float t) { return Mix(c, Rgba{0, 0, 0, c.a}, t); }
float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
// Eases from 0 at e0 to 1 at e1 with a flat slope at both ends, so no visible line appears where
// the effect begins. The two edges must differ, because their difference is the divisor.
float Smooth(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Small deterministic generator, so every picture comes out the same on each run.
struct Rng {
    std::uint64_t s;
    // The shifts in Next can never leave a state of zero, so the 1 keeps seed 0 usable. The
    // multiplication spreads neighbouring seeds, such as those of two consecutive rooms, far
    // apart.
    explicit Rng(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // A xorshift step: the three shifts must stay in this order and size, or the pictures change.
    // The result is taken from bits 11 to 42 of the state, leaving out the lowest ones.
    std::uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<std::uint32_t>(s >> 11);
    }
    // Works in steps of a millionth of the range. Each call uses up one draw, so adding, removing
    // or moving a call changes the random values that follow it in the same picture.
    float Uniform(float a, float b) { return a + (b - a) * (Next() % 1000000) / 1000000.f; }
};

// An RGBA picture (straight alpha) on an SDL surface, drawn pixel by pixel with coverage-based blending.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h) {
        // The renderer draws straight into this surface, so the SDL2_gfx polygons and the pixel
        // code share one block of memory. It starts fully transparent, and what a picture does not
        // paint stays that way.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface_, nullptr, 0);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ~Canvas() {
        // The renderer goes first because it draws into the surface.
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    // The class owns raw SDL pointers; a copy would free the same surface and renderer twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    int w() const { return w_; }
    int h() const { return h_; }
    SDL_Surface* surface() { return surface_; }
    SDL_Renderer* renderer() { return renderer_; }

    // Source-over blend of colour c at coverage k.
    void Blend(int x, int y, Rgba c, float k = 1) {
        // Pixels outside the picture are dropped, so shapes may hang over the edge.
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        float a = Clamp01(c.a * k);
        if (a <= 0) return;
        auto* p = static_cast<std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        float da = p[3] / 255.f;
        // The colour sum is divided by the new alpha because the surface holds straight alpha.
        // Half-opaque white on an empty pixel gives oa = 0.5 and (1 * 0.5) / 0.5 = 1, so it stays
        // white; without the division it would be stored as grey.
        float oa = a + da * (1 - a);
        auto ch = [&](int i, float sc) {
            float d = p[i] / 255.f;
            float o = oa > 0 ? (sc * a + d * da * (1 - a)) / oa : 0;
            p[i] = static_cast<std::uint8_t>(std::lround(Clamp01(o) * 255));
        };
        ch(0, c.r);
        ch(1, c.g);
        ch(2, c.b);
        p[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
    }

    // Runs shade(x, y) -> (colour, coverage) over a box of pixels.
    void Shade(int x0, int y0, int x1, int y1,
               const std::function<bool(float, float, Rgba&, float&)>& shade) {
        // Clips the box to the picture, so callers can pass generous bounds with a pixel or two to
        // spare for soft edges.
        x0 = std::max(0, x0);
        y0 = std::max(0, y0);
        x1 = std::min(w_, x1);
        y1 = std::min(h_, y1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgba c;
                float k = 0;
                // Shapes are sampled at the pixel's centre, so column 10 is tested at x = 10.5. A
                // shader returning false leaves the pixel untouched; otherwise its colour is
                // blended over what is there.
                if (shade(x + 0.5f, y + 0.5f, c, k)) Blend(x, y, c, k);
            }
    }

    void VerticalGradient(Rgba top, Rgba bottom, int y0 = 0, int y1 = -1) {
        // A negative y1 means down to the bottom row. y1 itself is not painted, and the divisor
        // below is kept at 1 or more so an empty band cannot divide by zero.
        if (y1 < 0) y1 = h_;
        Shade(0, y0, w_, y1, [&](float, float y, Rgba& c, float& k) {
            c = Mix(top, bottom, Clamp01((y - y0) / std::max(1, y1 - y0)));
            k = 1;
            return true;
        });
    }

    // Soft glow: colour fading out from the centre to radius r.
    void Glow(float cx, float cy, float r, Rgba c) {
        Shade(int(cx - r), int(cy - r), int(cx + r) + 1, int(cy + r) + 1,
              [&](float x, float y, Rgba& o, float& k) {
                  // Distance as a share of the radius. Squaring the falloff makes the light gather
                  // in the middle: halfway out the coverage is 0.5 * 0.5 = 0.25, and it reaches 0
                  // at the rim without a step.
                  float d = std::hypot(x - cx, y - cy) / r;
                  if (d >= 1) return false;
                  o = c;
                  k = (1 - d) * (1 - d);
                  return true;
              });
    }

    // Signed distance shapes, anti-aliased over one pixel, with an optional vertical gradient.
    void Circle(float cx, float cy, float r, Rgba top, Rgba bottom) {
        Shade(int(cx - r - 1), int(cy - r - 1), int(cx + r) + 2, int(cy + r) + 2,
              [&](float x, float y, Rgba& c, float& k) {
                  // Signed distance to the edge, negative inside. Coverage is 0.5 - d, which gives
                  // 1 from half a pixel inside, 0.5 on the edge itself and 0 from half a pixel
                  // outside. The other distance-based shapes use the same rule.
                  float d = std::hypot(x - cx, y - cy) - r;
                  if (d > 0.5f) return false;
                  k = Clamp01(0.5f - d);
                  c = Mix(top, bottom, Clamp01((y - (cy - r)) / (2 * r)));
                  return true;
              });
    }
    void Circle(float cx, float cy, float r, Rgba c) { Circle(cx, cy, r, c, c); }
    void Ring(float cx, float cy, float r, float width, Rgba c) {
        Shade(int(cx - r - width), int(cy - r - width), int(cx + r + width) + 2, int(cy + r + width) + 2,
              [&](float x, float y, Rgba& o, float& k) {
                  // The stroke is centred on r, so half the width falls on each side: radius 56
                  // with width 2 covers 55 to 57.
                  float d = std::fabs(std::hypot(x - cx, y - cy) - r) - width / 2;
                  if (d > 0.5f) return false;
                  k = Clamp01(0.5f - d);
                  o = c;
                  return true;
              });
    }
    void Ellipse(float cx, float cy, float rx, float ry, Rgba top, Rgba bottom, float angleDeg = 0) {
        float rr = std::max(rx, ry);
        // Each pixel is turned back into the ellipse's own axes instead of turning the ellipse. As
        // y grows downward, a positive angle turns the shape clockwise on screen. The box uses the
        // larger radius both ways, so it holds the shape at any angle.
        float ca = std::cos(angleDeg * kPi / 180), sa = std::sin(angleDeg * kPi / 180);
        Shade(int(cx - rr - 2), int(cy - rr - 2), int(cx + rr) + 3, int(cy + rr) + 3,
              [&](float x, float y, Rgba& c, float& k) {
                  float dx = x - cx, dy = y - cy;
                  float u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
                  float q = std::hypot(u / rx, v / ry);
                  // Distance estimate: the gradient of the implicit function scales it to pixels.
                  float g = std::hypot(u / (rx * rx), v / (ry * ry));
                  // For a circle this is exact: q = dist / r and g = dist / r², so the result is
                  // dist - r. At the very centre both are 0, and the fallback marks the point as
                  // well inside instead of dividing by zero.
                  float d = q > 0 && g > 0 ? (q - 1) * q / g : -std::min(rx, ry);
                  if (d > 0.5f) return false;
                  k = Clamp01(0.5f - d);
                  c = Mix(top, bottom, Clamp01((y - (cy - ry)) / (2 * ry)));
                  return true;
              });
    }
    void Ellipse(float cx, float cy, float rx, float ry, Rgba c, float angleDeg = 0) {
        Ellipse(cx, cy, rx, ry, c, c, angleDeg);
    }
    static float RoundRectDistance(float x, float y, float x0, float y0, float w, float h, float rad) {
        float cx = x0 + w / 2, cy = y0 + h / 2;
        // Measures from the rectangle shrunk by rad on each side, then takes rad off again, which
        // rounds the corners. In a 100 by 100 box with radius 20 the centre gives qx = qy = -30,
        // and -30 - 20 = -50, the distance to the nearest side.
        float qx = std::fabs(x - cx) - (w / 2 - rad), qy = std::fabs(y - cy) - (h / 2 - rad);
        float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
        return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.f) - rad;
    }
    void RoundRect(float x0, float y0, float w, float h, float rad, Rgba top, Rgba bottom) {
        Shade(int(x0 - 1), int(y0 - 1), int(x0 + w) + 2, int(y0 + h) + 2,
              [&](float x, float y, Rgba& c, float& k) {
                  float d = RoundRectDistance(x, y, x0, y0, w, h, rad);
                  if (d > 0.5f) return false;
                  k = Clamp01(0.5f - d);
                  c = Mix(top, bottom, Clamp01((y - y0) / h));
                  return true;
              });
    }
    void RoundRectStroke(float x0, float y0, float w, float h, float rad, float width, Rgba c) {
        Shade(int(x0 - width - 1), int(y0 - width - 1), int(x0 + w + width) + 2, int(y0 + h + width) + 2,
              [&](float x, float y, Rgba& o, float& k) {
                  // Taking the absolute value turns the filled shape into a band around its edge,
                  // with half the width on either side.
                  float d = std::fabs(RoundRectDistance(x, y, x0, y0, w, h, rad)) - width / 2;
                  if (d > 0.5f) return false;
                  k = Clamp01(0.5f - d);
                  o = c;
                  return true;
              });
    }

    // Polygons through SDL2_gfx: a filled body with an anti-aliased outline of the same colour.
    void Polygon(const std::vector<float>& xy, Rgba c) {
        std::vector<Sint16> xs, ys;
        // The list holds x and y in turn, and a leftover single value is ignored. Corners are
        // rounded to whole pixels because SDL2_gfx takes 16-bit integers, so details smaller than
        // a pixel are lost.
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
            xs.push_back(static_cast<Sint16>(std::lround(xy[i])));
            ys.push_back(static_cast<Sint16>(std::lround(xy[i + 1])));
        }
        auto u8 = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
        filledPolygonRGBA(renderer_, xs.data(), ys.data(), static_cast<int>(xs.size()), u8(c.r), u8(c.g),
                          u8(c.b), u8(c.a));
        aapolygonRGBA(renderer_, xs.data(), ys.data(), static_cast<int>(xs.size()), u8(c.r), u8(c.g), u8(c.b),
                      u8(c.a * 0.8f));
        SDL_RenderFlush(renderer_);  // the pixel code below reads and writes the same surface
    }
    void ThickLine(float x0, float y0, float x1, float y1, float width, Rgba c) {
        // Capsule distance, so the ends are round and the edges smooth.
        float minx = std::min(x0, x1) - width, maxx = std::max(x0, x1) + width;
        float miny = std::min(y0, y1) - width, maxy = std::max(y0, y1) + width;
        Shade(int(minx), int(miny), int(maxx) + 2, int(maxy) + 2, [&](float x, float y, Rgba& o, float& k) {
            float vx = x1 - x0, vy = y1 - y0;
            // Finds the nearest point on the segment: t is 0 at the start and 1 at the end, and
            // clamping it makes the round caps. If both ends coincide, the floor under the divisor
            // gives t = 0 and a dot is drawn.
            float t = Clamp01(((x - x0) * vx + (y - y0) * vy) / std::max(1e-6f, vx * vx + vy * vy));
            float d = std::hypot(x - (x0 + t * vx), y - (y0 + t * vy)) - width / 2;
            if (d > 0.5f) return false;
            k = Clamp01(0.5f - d);
            o = c;
            return true;
        });
    }
    // A four-pointed sparkle.
    void Sparkle(float cx, float cy, float r, Rgba c) {
        // The four inner corners lie 0.22 r out on both axes, which makes the points thin. The
        // glow goes on top of the polygon and scales with the colour's alpha, so a faint sparkle
        // also has a faint glow.
        float t = r * 0.22f;
        Polygon({cx, cy - r, cx + t, cy - t, cx + r, cy, cx + t, cy + t, cx, cy + r, cx - t, cy + t, cx - r,
                 cy, cx - t, cy - t},
                c);
        Glow(cx, cy, r * 0.9f, WithAlpha(Lighter(c, 0.5f), 0.5f * c.a));
    }
    // A five-pointed star.
    void Star(float cx, float cy, float r, Rgba c, float rotDeg = -90) {
        std::vector<float> xy;
        for (int i = 0; i < 10; ++i) {
            float rad = (i % 2 == 0) ? r : r * 0.45f;
            float a = (rotDeg + i * 36) * kPi / 180;
            xy.push_back(cx + rad * std::cos(a));
            xy.push_back(cy + rad * std::sin(a));
        }
        Polygon(xy, c);
    }

    // Text centred on (cx, cy): drop shadow, dark outline, then the fill (optionally a two-colour
    // vertical gradient).
    void Text(TTF_Font* font, const std::string& s, float cx, float cy, Rgba fill, Rgba outline,
              int outlinePx, Rgba fillBottom = Rgba{-1, 0, 0, 0}) {
        auto render = [&](int outlineWidth, Rgba c) {
            // The outline width is a setting of the font itself, and fonts are reused between
            // calls, so it is put back to 0 right after rendering. The text is rendered white
            // because stamp reads just its alpha and supplies the colour itself.
            TTF_SetFontOutline(font, outlineWidth);
            SDL_Color col{255, 255, 255, 255};
            SDL_Surface* raw = TTF_RenderUTF8_Blended(font, s.c_str(), col);
            TTF_SetFontOutline(font, 0);
            if (!raw) return std::pair<SDL_Surface*, Rgba>{nullptr, c};
            SDL_Surface* t = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
            return std::pair<SDL_Surface*, Rgba>{t, c};
        };
        auto stamp = [&](SDL_Surface* t, float ox, float oy, Rgba top, Rgba bottom) {
            if (!t) return;
            // Both renderings are centred on the same point. The outlined one is larger all round,
            // so the plain letters land in the middle of their outline.
            int x0 = static_cast<int>(std::lround(ox - t->w / 2.f)),
                y0 = static_cast<int>(std::lround(oy - t->h / 2.f));
            for (int y = 0; y < t->h; ++y)
                for (int x = 0; x < t->w; ++x) {
                    auto* p = static_cast<std::uint8_t*>(t->pixels) + y * t->pitch + x * 4;
                    if (p[3] == 0) continue;
                    // A negative red in bottom means a single colour; otherwise the colour runs
                    // down the height of the rendered text.
                    Rgba c = bottom.r < 0 ? top : Mix(top, bottom, static_cast<float>(y) / t->h);
                    Blend(x0 + x, y0 + y, c, p[3] / 255.f);
                }
        };
        SDL_Surface* outlined = render(outlinePx, outline).first;
        SDL_Surface* plain = render(0, fill).first;
        // The shadow drops by at least 2 pixels: an outline of 3 gives 2.4 and one of 4 gives 3.2.
        // The three stamps must go shadow, outline, fill, as each covers part of the one before.
        float shadow = std::max(2.f, outlinePx * 0.8f);
        stamp(outlined, cx, cy + shadow, WithAlpha(Darker(outline, 0.5f), 0.55f), Rgba{-1, 0, 0, 0});
        stamp(outlined, cx, cy, outline, Rgba{-1, 0, 0, 0});
        stamp(plain, cx, cy, fill, fillBottom);
        SDL_FreeSurface(outlined);
        SDL_FreeSurface(plain);
    }

    // Saves at 1/factor of the drawn size (box filter on premultiplied colour): large soft pictures stay
    // small on disk and the shapes get extra smoothing.
    bool Save(const fs::path& path, int factor = 1) {
        fs::create_directories(path.parent_path());
        SDL_Surface* out = surface_;
        if (factor > 1) {
            // The size is divided in whole numbers, so 1334 by 750 at factor 2 becomes 667 by 375;
            // rows or columns beyond a multiple of the factor would be left out.
            out = SDL_CreateRGBSurfaceWithFormat(0, w_ / factor, h_ / factor, 32, SDL_PIXELFORMAT_RGBA32);
            for (int y = 0; y < out->h; ++y)
                for (int x = 0; x < out->w; ++x) {
                    float acc[4] = {0, 0, 0, 0};
                    for (int j = 0; j < factor; ++j)
                        for (int i = 0; i < factor; ++i) {
                            auto* p = static_cast<std::uint8_t*>(surface_->pixels) +
                                      (y * factor + j) * surface_->pitch + (x * factor + i) * 4;
                            float a = p[3] / 255.f;
                            // Colour is weighted by alpha so empty pixels do not darken the edges.
                            // One opaque red pixel among four sums to red 255 and alpha 1, which
                            // is stored as red 255 with alpha 0.25 * 255, rounded to 64.
                            for (int k = 0; k < 3; ++k) acc[k] += p[k] * a;
                            acc[3] += a;
                        }
                    auto* q = static_cast<std::uint8_t*>(out->pixels) + y * out->pitch + x * 4;
                    for (int k = 0; k < 3; ++k)
                        q[k] = static_cast<std::uint8_t>(acc[3] > 0 ? std::lround(acc[k] / acc[3]) : 0);
                    q[3] = static_cast<std::uint8_t>(std::lround(acc[3] / (factor * factor) * 255));
                }
        }
        // Opaque pictures go out without an alpha channel.
        bool opaque = true;
        // The scan ends at the first pixel that is not fully opaque.
        for (int y = 0; y < out->h && opaque; ++y)
            for (int x = 0; x < out->w; ++x)
                if (static_cast<std::uint8_t*>(out->pixels)[y * out->pitch + x * 4 + 3] != 255) {
                    opaque = false;
                    break;
                }
        SDL_Surface* rgb = opaque ? SDL_ConvertSurfaceFormat(out, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
        // If there is no RGB copy, because the picture has transparency or the conversion failed,
        // the RGBA surface is written instead.
        int rc = IMG_SavePNG(rgb ? rgb : out, path.string().c_str());
        if (rgb) SDL_FreeSurface(rgb);
        // The reduced picture belongs to this call and is freed here; surface_ stays with the
        // canvas and is freed by its destructor.
        if (out != surface_) SDL_FreeSurface(out);
        if (rc != 0) {
            std::fprintf(stderr, "gen_pictures: could not write %s: %s\n", path.string().c_str(),
                         IMG_GetError());
            return false;
        }
        return true;
    }

private:
    int w_, h_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// ------------------------------------------------------------------ palettes

struct Room {
    const char* name;
    // Packed as 0xRRGGBB, to be unpacked by Hex at the point of use.
    std::uint32_t top, bottom, accent;
    int feature;  // what the map picture shows beside its island
};
// Deep blues that drift towards violet and teal as the rooms get grander; the accent is each room's own.
const Room kRooms[16] = {
    {"Sunny Beach", 0x1A5FD0, 0x0A2A7A, 0xFFC83D, 0},    {"Coral Reef", 0x1E6FD8, 0x0B2C6E, 0xFF7A8A, 1},
    {"Palm Island", 0x1F8FD0, 0x0A3A6A, 0x5BE37D, 0},    {"Lagoon Bay", 0x17A5C9, 0x0A3670, 0x35E0FF, 6},
    {"Pirate Cove", 0x2A3F9A, 0x0B1440, 0xFFB347, 2},    {"Treasure Isle", 0x1C54B8, 0x0A1E55, 0xFFC83D, 3},
    {"Deep Blue", 0x123C9C, 0x050F3A, 0x35E0FF, 1},      {"Pearl Harbor", 0x3A6FD6, 0x142A70, 0xF4E9FF, 6},
    {"Sunset Pier", 0x6A3FB8, 0x1B1660, 0xFF8C42, 6},    {"Kraken Deep", 0x2B2C8C, 0x080828, 0xB46CFF, 2},
    {"Golden Sands", 0x2560C8, 0x0E2666, 0xFFD54A, 3},   {"Crystal Cave", 0x3B4FC8, 0x10145A, 0x7FF6FF, 5},
    {"Volcano Peak", 0x5B2FA0, 0x1A0C40, 0xFF5A36, 4},   {"Royal Galleon", 0x24409E, 0x0B1546, 0xFFC83D, 2},
    {"Neptune's Hall", 0x1B6CC0, 0x06204F, 0x4CF2D8, 5}, {"Diamond Palace", 0x3550D8, 0x0E1560, 0x9FF3FF, 7},
};

const Rgba kGold = Hex(0xFFC83D), kGoldDeep = Hex(0xE8920F), kCyan = Hex(0x35E0FF), kNavy = Hex(0x0B1E5B);

// ------------------------------------------------------------------ round backgrounds

void Bubbles(Canvas& c, Rng& rng, int count, float minR, float maxR, float yMin, float yMax) {
    for (int i = 0; i < count; ++i) {
        // Opacity is drawn once per bubble and scaled for the body, rim and highlight, so a faint
        // bubble is faint throughout. The rim is kept at 1.2 pixels or more, as 12 percent of a 4
        // pixel radius would hardly show.
        float r = rng.Uniform(minR, maxR);
        float x = rng.Uniform(0, static_cast<float>(c.w())), y = rng.Uniform(yMin, yMax);
        float a = rng.Uniform(0.10f, 0.28f);
        c.Circle(x, y, r, WithAlpha(Hex(0xBFEFFF), a * 0.35f));
        c.Ring(x, y, r, std::max(1.2f, r * 0.12f), WithAlpha(Hex(0xDFF8FF), a * 1.4f));
        c.Circle(x - r * 0.35f, y - r * 0.35f, r * 0.22f, WithAlpha(Rgba{1, 1, 1, 1}, a * 2));
    }
}

void Waves(Canvas& c, float baseY, float amp, float wavelength, float phase, Rgba top, Rgba bottom) {
    const float h = static_cast<float>(c.h());
    c.Shade(0, static_cast<int>(baseY - amp - 2), c.w(), c.h(), [&](float x, float y, Rgba& o, float& k) {
        // The water line is a sum of two sines; the second runs 2.55 times as fast at about a
        // third of the height, so the crests look uneven. y grows downward, so a positive d lies
        // above the water and is skipped.
        float edge = baseY + amp * std::sin(x / wavelength * 2 * kPi + phase) +
                     amp * 0.35f * std::sin(x / wavelength * 5.1f * kPi + phase * 1.7f);
        float d = edge - y;
        if (d > 0.5f) return false;
        k = Clamp01(0.5f - d);
        o = Mix(top, bottom, Clamp01((y - baseY) / std::max(1.f, h - baseY)));
        return true;
    });
}

void GameBackground(const Room& room, int index, const fs::path& out) {
    Canvas c(1334, 750);
    Rgba top = Hex(room.top), bottom = Hex(room.bottom), accent = Hex(room.accent);
    // The seed depends on the room number alone, and MapBackground counts from 2000 instead of
    // 1000, so the two pictures of a room do not share a random sequence.
    Rng rng(1000 + index);
    c.VerticalGradient(top, bottom);
    // Light from above: a warm glow and soft rays fanning down from the top centre.
    c.Glow(667, -60, 700, WithAlpha(Lighter(accent, 0.3f), 0.28f));
    c.Glow(667, 140, 420, WithAlpha(Hex(0xFFFFFF), 0.10f));
    // Nine rays at -60 to 60 degrees in steps of 15, each shifted a little at random. Angle 0
    // points straight down, since x takes the sine and y the cosine. At 1100 pixels the rays run
    // out past the picture's edges, so their far ends do not show.
    for (int i = 0; i < 9; ++i) {
        float a0 = (-60 + i * 15 + rng.Uniform(-4, 4)) * kPi / 180,
              spread = rng.Uniform(2.5f, 5.5f) * kPi / 180;
        float len = 1100;
        c.Polygon({667, -40, 667 + len * std::sin(a0 - spread), -40 + len * std::cos(a0 - spread),
                   667 + len * std::sin(a0 + spread), -40 + len * std::cos(a0 + spread)},
                  WithAlpha(Rgba{1, 1, 1, 1}, rng.Uniform(0.03f, 0.06f)));
    }
    // Deep corners keep the cards in front.
    c.Glow(0, 750, 520, WithAlpha(Darker(bottom, 0.5f), 0.55f));
    c.Glow(1334, 750, 520, WithAlpha(Darker(bottom, 0.5f), 0.55f));
    Bubbles(c, rng, 34, 4, 20, 40, 640);
    // Sea floor: two soft wave bands and a sandy crest in the room's accent.
    Waves(c, 612, 16, 420, index * 0.7f, WithAlpha(Darker(top, 0.15f), 0.55f),
          WithAlpha(Darker(bottom, 0.4f), 0.8f));
    Waves(c, 662, 12, 300, index * 1.3f + 1, WithAlpha(Mix(Darker(bottom, 0.2f), kCyan, 0.12f), 0.9f),
          WithAlpha(Darker(bottom, 0.55f), 1));
    Waves(c, 708, 8, 230, index * 2.1f + 2, WithAlpha(Mix(Hex(0xF3D9A0), accent, 0.25f), 0.9f),
          WithAlpha(Mix(Hex(0xC99A55), bottom, 0.35f), 1));
    // The colours take turns as cyan, gold and accent. y stops at 560, which keeps the sparkle
    // centres above the first wave band at 612.
    for (int i = 0; i < 14; ++i) {
        float x = rng.Uniform(20, 1314), y = rng.Uniform(30, 560);
        c.Sparkle(x, y, rng.Uniform(5, 11),
                  WithAlpha(i % 3 == 0   ? kCyan
                            : i % 3 == 1 ? kGold
                                         : accent,
                            0.75f));
    }
    // Seaweed on both sides, swaying in the room's accent.
    for (int side = 0; side < 2; ++side)
        for (int s = 0; s < 3; ++s) {
            // The roots stand at 40, 86 and 132 on the left and mirror that on the right, at 1294,
            // 1248 and 1202.
            float bx = side == 0 ? 40.f + s * 46 : 1294.f - s * 46;
            float hgt = rng.Uniform(110, 190);
            for (int k = 0; k < 12; ++k) {
                // The stem is twelve short lines from y = 740 upward, narrowing from 12 to about 5
                // pixels. The round ends of ThickLine close the joints where the direction
                // changes.
                float t0 = k / 12.f, t1 = (k + 1) / 12.f;
                float x0 = bx + 14 * std::sin(t0 * 5 + s), x1 = bx + 14 * std::sin(t1 * 5 + s);
                c.ThickLine(x0, 740 - t0 * hgt, x1, 740 - t1 * hgt, 12 * (1 - t0 * 0.6f),
                            WithAlpha(Mix(Hex(0x1FA37A), accent, 0.2f), 0.85f));
            }
        }
    // Drawn at 1334 by 750 and stored at half that in both directions.
    c.Save(out, 2);
}

// ------------------------------------------------------------------ map-puzzle backgrounds

void PalmTree(Canvas& c, float x, float groundY, float height, Rgba leaf) {
    float topX = x + height * 0.25f, topY = groundY - height;
    for (int k = 0; k < 10; ++k) {
        float t0 = k / 10.f, t1 = (k + 1) / 10.f;
        // Squaring t makes the trunk leave the ground upright and lean more as it rises. At height
        // 120 the top ends up 30 pixels to the right of the foot.
        auto px = [&](float t) { return x + (topX - x) * t * t; };
        c.ThickLine(px(t0), groundY - height * t0, px(t1), groundY - height * t1,
                    height * (0.11f - 0.04f * t0), Mix(Hex(0x9C6A3A), Hex(0x6E4424), k % 2 ? 0.2f : 0.f));
    }
    for (int i = 0; i < 6; ++i) {
        // The angles run from -160 to 0 degrees in steps of 32. Negative angles point up on
        // screen, so the leaves fan over the top from left to right, and each ellipse is turned
        // along its own direction.
        float a = -160 + i * 32.f;
        float r = height * 0.42f;
        float cx = topX + r * 0.55f * std::cos(a * kPi / 180),
              cy = topY + r * 0.45f * std::sin(a * kPi / 180) + r * 0.12f;
        c.Ellipse(cx, cy, r * 0.55f, r * 0.15f, Lighter(leaf, 0.15f), Darker(leaf, 0.25f), a);
    }
    c.Circle(topX - 4, topY + 6, height * 0.05f, Hex(0x7A4A22));
    c.Circle(topX + 6, topY + 8, height * 0.05f, Hex(0x8B5A2B));
}

void Chest(Canvas& c, float x, float y, float s) {
    // s is half the width, and y is the middle of the lower box, so the foot sits 0.55 s below y.
    // The lid, band, lock and coins overlap one another and must be painted in this order.
    c.RoundRect(x - s, y - s * 0.55f, 2 * s, s * 1.1f, s * 0.12f, Hex(0xB7762F), Hex(0x7A4518));
    c.RoundRect(x - s * 1.04f, y - s * 1.05f, 2.08f * s, s * 0.6f, s * 0.3f, Hex(0xC98A3C), Hex(0x8E561F));
    c.RoundRect(x - s * 1.04f, y - s * 0.58f, 2.08f * s, s * 0.14f, s * 0.05f, kGold, kGoldDeep);
    c.RoundRect(x - s * 0.16f, y - s * 0.8f, s * 0.32f, s * 0.5f, s * 0.08f, kGold, kGoldDeep);
    for (int i = 0; i < 5; ++i)
        c.Circle(x - s * 0.7f + i * s * 0.35f, y - s * 1.08f, s * 0.13f, kGold, kGoldDeep);
    c.Sparkle(x + s * 0.8f, y - s * 1.3f, s * 0.3f, Hex(0xFFFFFF, 0.9f));
}

void Ship(Canvas& c, float x, float y, float s, Rgba sail) {
    // s is half the hull's length. The hull reaches from 0.2 s above y to 0.3 s below it, and the
    // mast ends 1.6 s above y, about 70 pixels up for a size of 44.
    c.Polygon(
        {x - s, y - s * 0.2f, x + s, y - s * 0.2f, x + s * 0.75f, y + s * 0.3f, x - s * 0.7f, y + s * 0.3f},
        Hex(0x7A4A22));
    c.ThickLine(x - s * 0.95f, y - s * 0.2f, x + s * 0.95f, y - s * 0.2f, s * 0.08f, kGold);
    c.ThickLine(x, y - s * 0.2f, x, y - s * 1.6f, s * 0.07f, Hex(0x5A3518));
    c.Polygon({x + s * 0.05f, y - s * 1.5f, x + s * 0.8f, y - s * 0.45f, x + s * 0.05f, y - s * 0.35f}, sail);
    c.Polygon({x - s * 0.05f, y - s * 1.3f, x - s * 0.75f, y - s * 0.45f, x - s * 0.05f, y - s * 0.4f},
              Darker(sail, 0.08f));
    c.Polygon({x, y - s * 1.6f, x + s * 0.35f, y - s * 1.5f, x, y - s * 1.4f}, Hex(0xFF5A5A));
}

void Volcano(Canvas& c, float x, float y, float s) {
    // y is the foot of the mountain and the crater lies 1.1 s above it. The lava starts on the
    // same crater edge and is painted over the slope.
    c.Polygon({x - s * 1.3f, y, x - s * 0.25f, y - s * 1.1f, x + s * 0.25f, y - s * 1.1f, x + s * 1.3f, y},
              Hex(0x6B3F5A));
    c.Polygon({x - s * 0.25f, y - s * 1.1f, x + s * 0.25f, y - s * 1.1f, x + s * 0.12f, y - s * 0.7f,
               x - s * 0.05f, y - s * 0.85f, x - s * 0.18f, y - s * 0.6f},
              Hex(0xFF6A2A));
    c.Glow(x, y - s * 1.15f, s * 0.9f, Hex(0xFFB347, 0.55f));
    // Each puff is higher, further right and larger than the last: the radius goes 0.18 s, 0.23 s,
    // 0.28 s while the height goes 1.4 s, 1.65 s, 1.9 s.
    for (int i = 0; i < 3; ++i)
        c.Circle(x - s * 0.2f + i * s * 0.25f, y - s * (1.4f + i * 0.25f), s * (0.18f + i * 0.05f),
                 Hex(0xD9D2E8, 0.7f));
}

void Crystal(Canvas& c, float x, float y, float s, Rgba tint) {
    // Heights and sideways offsets of the five shards, paired by index and given in units of s.
    // The order is also the painting order, so the last shard, near the middle, stands in front.
    const float hs[5] = {0.9f, 1.5f, 1.15f, 0.8f, 1.25f};
    const float xs[5] = {-0.9f, -0.3f, 0.25f, 0.75f, 0.05f};
    for (int i = 0; i < 5; ++i) {
        float cx = x + xs[i] * s, w = s * 0.28f, h = s * hs[i];
        Rgba col = Mix(tint, Hex(0xFFFFFF), 0.15f * (i % 3));
        c.Polygon({cx - w, y, cx - w, y - h * 0.75f, cx, y - h, cx + w, y - h * 0.75f, cx + w, y},
                  WithAlpha(col, 0.92f));
        // Painting the right half again in a darker shade makes a fold down the middle, as if
        // light came from the left.
        c.Polygon({cx, y, cx, y - h, cx + w, y - h * 0.75f, cx + w, y}, WithAlpha(Darker(col, 0.2f), 0.9f));
    }
    c.Glow(x, y - s * 0.7f, s * 1.4f, WithAlpha(tint, 0.35f));
}

void Lighthouse(Canvas& c, float x, float y, float s) {
    c.Glow(x, y - s * 1.9f, s * 1.6f, Hex(0xFFF2B0, 0.55f));
    c.Polygon({x - s * 0.35f, y, x - s * 0.22f, y - s * 1.6f, x + s * 0.22f, y - s * 1.6f, x + s * 0.35f, y},
              Hex(0xF5F5F5));
    for (int i = 0; i < 3; ++i) {
        // The red bands start at 0.25 s, 0.75 s and 1.25 s above the foot. Each is 0.04 s narrower
        // on both sides than the one below, to follow the tower's taper.
        float y0 = y - s * (0.25f + i * 0.5f);
        c.Polygon({x - s * 0.34f + i * 0.04f * s, y0, x - s * 0.3f + i * 0.04f * s, y0 - s * 0.22f,
                   x + s * 0.3f - i * 0.04f * s, y0 - s * 0.22f, x + s * 0.34f - i * 0.04f * s, y0},
                  Hex(0xE84A5F));
    }
    c.RoundRect(x - s * 0.28f, y - s * 1.95f, s * 0.56f, s * 0.35f, s * 0.06f, Hex(0xFFF2B0), Hex(0xFFC83D));
    c.Polygon({x - s * 0.34f, y - s * 1.95f, x, y - s * 2.25f, x + s * 0.34f, y - s * 1.95f}, Hex(0xE84A5F));
}

void Diamond(Canvas& c, float x, float y, float s) {
    c.Glow(x, y, s * 1.8f, Hex(0x9FF3FF, 0.45f));
    // The stone is built in layers: first the whole outline, then the darker lower part, the pale
    // top face and the light middle strip. All share the line at y - 0.35 s, where it is widest,
    // so the facets meet without gaps.
    c.Polygon({x - s, y - s * 0.35f, x - s * 0.55f, y - s * 0.8f, x + s * 0.55f, y - s * 0.8f, x + s,
               y - s * 0.35f, x, y + s * 0.9f},
              Hex(0x5FD8FF));
    c.Polygon({x - s, y - s * 0.35f, x + s, y - s * 0.35f, x, y + s * 0.9f}, Hex(0x2FA8E8));
    c.Polygon({x - s * 0.55f, y - s * 0.8f, x - s * 0.2f, y - s * 0.35f, x + s * 0.2f, y - s * 0.35f,
               x + s * 0.55f, y - s * 0.8f},
              Hex(0xCFF8FF));
    c.Polygon({x - s * 0.2f, y - s * 0.35f, x + s * 0.2f, y - s * 0.35f, x, y + s * 0.9f}, Hex(0x8FE9FF));
    c.Sparkle(x + s * 0.7f, y - s * 0.9f, s * 0.35f, Hex(0xFFFFFF));
}

void Coral(Canvas& c, float x, float y, float s, Rgba col) {
    // A std::function held by reference lets the lambda call itself. It is used only during this
    // call, while the local variable exists.
    std::function<void(float, float, float, float, int)> branch = [&](float bx, float by, float ang,
                                                                      float len, int depth) {
        float ex = bx + len * std::cos(ang), ey = by + len * std::sin(ang);
        c.ThickLine(bx, by, ex, ey, s * 0.12f * (depth + 1) / 3.f + 2, col);
        if (depth == 0) {
            c.Circle(ex, ey, s * 0.07f + 2, Lighter(col, 0.3f));
            return;
        }
        // Each branch splits in two until depth reaches 0, so a start at 3 gives 1 + 2 + 4 + 8 =
        // 15 lines and 8 round tips. The two turns and lengths differ slightly, which keeps the
        // coral from being symmetrical.
        branch(ex, ey, ang - 0.45f, len * 0.72f, depth - 1);
        branch(ex, ey, ang + 0.4f, len * 0.7f, depth - 1);
    };
    branch(x, y, -kPi / 2, s * 0.6f, 3);
}

void MapBackground(const Room& room, int index, const fs::path& out) {
    const int W = 480, H = 320;
    Canvas c(W, H);
    Rng rng(2000 + index);
    Rgba accent = Hex(room.accent);
    // The index counts rooms from 1, while kRooms counts from 0, so 9 here means kRooms[8].
    bool dusk =
        index == 9 || index == 13 || index == 10;  // sunset, volcano and the deep sea glow warm or dark
    Rgba skyTop = dusk ? Mix(Hex(room.top), Hex(0x2A1060), 0.4f) : Lighter(Hex(room.top), 0.15f);
    Rgba skyBottom = dusk ? Mix(Hex(0xFF9F5A), accent, 0.3f) : Mix(Hex(0xBFEFFF), accent, 0.15f);
    const float horizon = H * 0.58f;
    // The horizon is at 185.6, so the sky fills rows 0 to 185 and the sea gradient starts at row
    // 185. The shared row makes sure no transparent line is left between them.
    c.VerticalGradient(skyTop, skyBottom, 0, static_cast<int>(horizon) + 1);
    // Sun low over the sea, with a halo.
    float sunX = W * (0.2f + 0.6f * ((index * 37) % 16) / 15.f), sunY = horizon - 52;
    // 37 and 16 share no factor, so the sixteen rooms get sixteen different sun positions between
    // x = 96 and x = 384. Room 1 has 37 % 16 = 5, which gives 480 * (0.2 + 0.6 * 5 / 15) = 192.
    c.Glow(sunX, sunY, 130, WithAlpha(dusk ? Hex(0xFFB347) : Hex(0xFFF4C2), 0.6f));
    c.Circle(sunX, sunY, 28, Hex(0xFFF6C8), dusk ? Hex(0xFF8C42) : Hex(0xFFD54A));
    // Clouds.
    for (int i = 0; i < 3; ++i) {
        float cx = rng.Uniform(40, W - 40.f), cy = rng.Uniform(30, horizon - 90), s = rng.Uniform(16, 26);
        Rgba cl = WithAlpha(Hex(0xFFFFFF), 0.9f);
        c.Ellipse(cx, cy, s * 2.2f, s * 0.8f, cl);
        c.Circle(cx - s * 0.8f, cy - s * 0.4f, s * 0.9f, cl);
        c.Circle(cx + s * 0.4f, cy - s * 0.7f, s * 1.1f, cl);
    }
    // Sea with bands of light.
    c.VerticalGradient(Mix(Hex(room.top), kCyan, 0.35f), Darker(Hex(room.bottom), 0.1f),
                       static_cast<int>(horizon), H);
    // Seven glints about 15 pixels apart, fading from 0.35 to 0.17 as they come nearer to the
    // viewer. The last lies near y = 284, still inside the 320 rows.
    for (int i = 0; i < 7; ++i) {
        float y = horizon + 8 + i * 15.f + rng.Uniform(-3, 3);
        float x = rng.Uniform(20, W - 120.f);
        c.ThickLine(x, y, x + rng.Uniform(40, 110), y, 2.2f, WithAlpha(Hex(0xFFFFFF), 0.35f - i * 0.03f));
    }
    c.Glow(sunX, horizon + 10, 70, WithAlpha(Hex(0xFFF4C2), 0.35f));
    // The island, its palm and the room's feature.
    float islandX = W * (index % 2 ? 0.34f : 0.62f);
    // Odd rooms have the island centred near x = 163 and even ones near 298. The shadow, sand and
    // grass are painted in that order, each partly covering the last.
    c.Ellipse(islandX, horizon + 58, 150, 34, WithAlpha(Darker(Hex(room.bottom), 0.2f), 0.35f));
    c.Ellipse(islandX, horizon + 48, 140, 30, Hex(0xFBE3A6), Hex(0xD9A85A));
    c.Ellipse(islandX - 30, horizon + 36, 70, 16, Hex(0x6FD36F), Hex(0x3E9E4A));
    PalmTree(c, islandX - 70, horizon + 40, 120, Mix(Hex(0x49C25A), accent, 0.15f));
    // Foot of the feature on the right of the island, 125 pixels from the palm's foot on the left,
    // so the two stay apart.
    float fx = islandX + 55, fy = horizon + 44;
    switch (room.feature) {
        case 1:
            Coral(c, fx, fy + 4, 70, accent);
            Coral(c, fx + 40, fy + 6, 50, Lighter(accent, 0.2f));
            break;
        case 2:
            // The ship goes on the side away from the island: x = 390 for odd rooms and x = 90 for
            // even ones.
            Ship(c, index % 2 ? W - 90.f : 90.f, horizon + 14, 44, Hex(0xFFF6E8));
            Chest(c, fx, fy - 4, 20);
            break;
        case 3:
            Chest(c, fx, fy - 6, 30);
            break;
        case 4:
            Volcano(c, fx + 10, fy - 2, 60);
            break;
        case 5:
            Crystal(c, fx, fy, 44, accent);
            break;
        case 6:
            Lighthouse(c, fx, fy - 2, 52);
            break;
        case 7:
            // The diamond hangs 60 pixels above the ground point, with a small chest below it.
            Diamond(c, fx, fy - 60, 34);
            Chest(c, fx - 10, fy - 4, 18);
            break;
        // Feature 0, and a number without a case of its own, gets a plain chest.
        default:
            Chest(c, fx, fy - 4, 22);
            break;
    }
    for (int i = 0; i < 5; ++i)
        c.Sparkle(rng.Uniform(10, W - 10.f), rng.Uniform(10, horizon - 30), rng.Uniform(4, 8),
                  Hex(0xFFFFFF, 0.8f));
    // A soft vignette gives the picture an edge under the map pieces.
    c.Shade(0, 0, W, H, [&](float x, float y, Rgba& o, float& k) {
        // Offsets are scaled to -1 to 1 from the middle, so the shading follows the picture's wide
        // shape. A corner gives d = sqrt(1.6) = 1.26 and a navy coverage near 0.44, the middle of
        // a side gives 0.89 and about 0.08, and the centre gets none.
        float dx = (x - W / 2.f) / (W / 2.f), dy = (y - H / 2.f) / (H / 2.f);
        float d = std::sqrt(dx * dx * 0.8f + dy * dy * 0.8f);
        k = Smooth(0.75f, 1.3f, d) * 0.45f;
        o = kNavy;
        return k > 0;
    });
    c.Save(out);
}

// ------------------------------------------------------------------ room titles

void Title(const Room& room, int index, TTF_Font* big, TTF_Font* badge, const fs::path& out) {
    const int W = 460, H = 116;
    Canvas c(W, H);
    Rgba accent = Hex(room.accent);
    // Drop shadow, gold frame, deep blue plate with a glossy top half.
    c.RoundRect(8, 12, W - 16.f, H - 16.f, 40, WithAlpha(Hex(0x000830), 0.35f),
                WithAlpha(Hex(0x000830), 0.35f));
    // The blue plate on the next line is inset by 7 on all sides and its radius is 7 smaller, 33
    // instead of 40, so the gold rim keeps an even width round the corners. Change these numbers
    // together.
    c.RoundRect(4, 4, W - 8.f, H - 14.f, 40, Hex(0xFFE88A), kGoldDeep);
    c.RoundRect(11, 11, W - 22.f, H - 28.f, 33, Hex(room.top), Darker(Hex(room.bottom), 0.1f));
    c.RoundRect(18, 14, W - 36.f, (H - 28.f) * 0.45f, 26, WithAlpha(Hex(0xFFFFFF), 0.22f),
                WithAlpha(Hex(0xFFFFFF), 0.04f));
    c.RoundRectStroke(11, 11, W - 22.f, H - 28.f, 33, 2, WithAlpha(accent, 0.8f));
    // Room number badge on the left.
    const float bx = 58, by = (H - 10) / 2.f;
    c.Circle(bx, by + 3, 36, WithAlpha(Hex(0x000830), 0.4f));
    c.Circle(bx, by, 36, Hex(0xFFE88A), kGoldDeep);
    c.Circle(bx, by, 29, Lighter(accent, 0.1f), Darker(accent, 0.25f));
    c.Ellipse(bx, by - 12, 20, 9, WithAlpha(Hex(0xFFFFFF), 0.35f));
    c.Text(badge, std::to_string(index), bx, by + 1, Hex(0xFFFFFF), kNavy, 3);
    // The name, white to pale gold, with a navy outline.
    c.Text(big, room.name, bx + 36 + (W - bx - 36 - 22) / 2.f, by, Hex(0xFFFFFF), kNavy, 4, Hex(0xFFE7A0));
    c.Sparkle(W - 34.f, 20, 9, Hex(0xFFFFFF, 0.95f));
    c.Sparkle(W - 60.f, H - 30.f, 6, WithAlpha(kCyan, 0.9f));
    c.Save(out);
}

// ------------------------------------------------------------------ head pictures

void Eyes(Canvas& c, float cx, float cy, float gap, float r, Rgba iris = Hex(0x1B1B2F)) {
    // s is -1 for the left eye and 1 for the right. The highlight is not mirrored: it sits up and
    // to the right in both, as from one light.
    for (int s = -1; s <= 1; s += 2) {
        c.Circle(cx + s * gap, cy, r, iris);
        c.Circle(cx + s * gap + r * 0.35f, cy - r * 0.35f, r * 0.38f, Hex(0xFFFFFF));
    }
}
void Smile(Canvas& c, float cx, float cy, float w, Rgba col) {
    for (int k = 0; k < 10; ++k) {
        // Ten short lines follow the arc from 0.15 pi to 0.85 pi. The sine is positive there and y
        // grows downward, so the middle hangs lowest and the mouth smiles; the factor 0.6 flattens
        // it.
        float a0 = kPi * (0.15f + 0.7f * k / 10.f), a1 = kPi * (0.15f + 0.7f * (k + 1) / 10.f);
        c.ThickLine(cx + w * std::cos(a0), cy + w * 0.6f * std::sin(a0), cx + w * std::cos(a1),
                    cy + w * 0.6f * std::sin(a1), w * 0.22f, col);
    }
}
void Cheeks(Canvas& c, float cx, float cy, float gap, float r) {
    c.Ellipse(cx - gap, cy, r, r * 0.65f, Hex(0xFF7A9A, 0.55f));
    c.Ellipse(cx + gap, cy, r, r * 0.65f, Hex(0xFF7A9A, 0.55f));
}

void HeadPicture(int index, const fs::path& out) {
    const int S = 128;
    Canvas c(S, S);
    // Each animal on a colour it stands out from.
    const std::uint32_t bgs[8][2] = {{0x4FC3FF, 0x1B5FD0}, {0xD59CFF, 0x8A4FD8}, {0xFFE07A, 0xF0A01C},
                                     {0x6FF0E6, 0x159BB0}, {0xC8F07A, 0x4FA82A}, {0x9FD0FF, 0x3A6FD6},
                                     {0x5FA8FF, 0x2347C8}, {0x7CF29A, 0x1FA36A}};
    const float cx = 64, cy = 64;
    // The shadow is 2 pixels lower than the disc and ends at 66 + 62 = 128, the bottom edge. The
    // corners outside the circles are never painted, so these pictures keep their alpha channel.
    c.Circle(cx, cy + 2, 62, WithAlpha(Hex(0x000830), 0.35f));
    c.Circle(cx, cy, 62, Hex(0xFFE88A), kGoldDeep);
    // The remainder picks both the colours and the animal, so an index of 8 or more starts again
    // at the bear. The gold disc of radius 62 shows as a 6 pixel rim around this one.
    c.Circle(cx, cy, 56, Hex(bgs[index % 8][0]), Hex(bgs[index % 8][1]));
    c.Ellipse(cx, cy - 30, 38, 16, WithAlpha(Hex(0xFFFFFF), 0.25f));
    const float fy = 70;  // face centre
    switch (index % 8) {
        case 0: {  // bear
            Rgba fur = Hex(0xC08A52), dark = Hex(0x8A5A30);
            // The ears are painted before the head, which then hides their lower parts. The other
            // animals with ears follow the same order.
            c.Circle(cx - 30, fy - 30, 14, fur, dark);
            c.Circle(cx + 30, fy - 30, 14, fur, dark);
            c.Circle(cx - 30, fy - 30, 7, Hex(0xF2C9A0));
            c.Circle(cx + 30, fy - 30, 7, Hex(0xF2C9A0));
            c.Circle(cx, fy, 38, Lighter(fur, 0.1f), dark);
            c.Ellipse(cx, fy + 14, 18, 13, Hex(0xF6DDBE));
            Eyes(c, cx, fy - 6, 14, 5);
            c.Ellipse(cx, fy + 8, 7, 5, Hex(0x3A2416));
            Smile(c, cx, fy + 14, 8, Hex(0x3A2416));
            break;
        }
        case 1: {  // cat
            Rgba fur = Hex(0xFFA53A);
            c.Polygon({cx - 38, fy - 12, cx - 32, fy - 50, cx - 8, fy - 32}, fur);
            c.Polygon({cx + 38, fy - 12, cx + 32, fy - 50, cx + 8, fy - 32}, fur);
            c.Polygon({cx - 32, fy - 20, cx - 30, fy - 40, cx - 16, fy - 30}, Hex(0xFFD1DC));
            c.Polygon({cx + 32, fy - 20, cx + 30, fy - 40, cx + 16, fy - 30}, Hex(0xFFD1DC));
            c.Ellipse(cx, fy, 38, 34, Lighter(fur, 0.15f), Darker(fur, 0.15f));
            c.Ellipse(cx, fy + 12, 16, 11, Hex(0xFFF1DC));
            Eyes(c, cx, fy - 4, 14, 5.5f, Hex(0x2A3A1A));
            c.Polygon({cx - 4, fy + 5, cx + 4, fy + 5, cx, fy + 10}, Hex(0xFF6F8A));
            // Three whiskers on each side: they start 4 pixels apart beside the nose and end 7
            // apart, so they spread outward.
            for (int s = -1; s <= 1; s += 2)
                for (int k = -1; k <= 1; ++k)
                    c.ThickLine(cx + s * 14, fy + 10 + k * 4, cx + s * 34, fy + 8 + k * 7, 1.6f,
                                Hex(0x6A3A10, 0.8f));
            Smile(c, cx, fy + 11, 6, Hex(0x6A3A10));
            break;
        }
        case 2: {  // frog
            Rgba skin = Hex(0x6EDB5A), dark = Hex(0x2E9E3A);
            c.Circle(cx - 20, fy - 28, 15, skin, dark);
            c.Circle(cx + 20, fy - 28, 15, skin, dark);
            c.Ellipse(cx, fy + 2, 42, 32, Lighter(skin, 0.1f), dark);
            // The white of the eyes goes on after the head, since the head covers part of the eye
            // bumps. The gap of 20 passed to Eyes matches the offset used here and must change
            // with it.
            c.Circle(cx - 20, fy - 28, 9, Hex(0xFFFFFF));
            c.Circle(cx + 20, fy - 28, 9, Hex(0xFFFFFF));
            Eyes(c, cx, fy - 27, 20, 5);
            Cheeks(c, cx, fy + 6, 26, 7);
            Smile(c, cx, fy + 4, 18, Hex(0x1E5A22));
            break;
        }
        case 3: {  // pig
            Rgba skin = Hex(0xFFB3C8), dark = Hex(0xE47A9A);
            c.Polygon({cx - 36, fy - 16, cx - 34, fy - 46, cx - 12, fy - 32}, dark);
            c.Polygon({cx + 36, fy - 16, cx + 34, fy - 46, cx + 12, fy - 32}, dark);
            c.Circle(cx, fy, 38, Lighter(skin, 0.1f), dark);
            c.Ellipse(cx, fy + 10, 15, 11, Hex(0xFF8FAE), Hex(0xE8668A));
            c.Ellipse(cx - 5, fy + 10, 3, 4.5f, Hex(0xB8406A));
            c.Ellipse(cx + 5, fy + 10, 3, 4.5f, Hex(0xB8406A));
            Eyes(c, cx, fy - 10, 15, 5);
            Cheeks(c, cx, fy + 6, 26, 6);
            break;
        }
        case 4: {  // owl
            Rgba fur = Hex(0x9A6ACF), dark = Hex(0x5E3A9A);
            c.Polygon({cx - 36, fy - 14, cx - 30, fy - 44, cx - 12, fy - 30}, dark);
            c.Polygon({cx + 36, fy - 14, cx + 30, fy - 44, cx + 12, fy - 30}, dark);
            c.Ellipse(cx, fy + 2, 38, 36, Lighter(fur, 0.1f), dark);
            c.Circle(cx - 15, fy - 6, 14, Hex(0xFFF6E0));
            c.Circle(cx + 15, fy - 6, 14, Hex(0xFFF6E0));
            c.Ring(cx - 15, fy - 6, 14, 2.5f, kGold);
            c.Ring(cx + 15, fy - 6, 14, 2.5f, kGold);
            // The gap of 15 puts the pupils in the middle of the pale discs above.
            Eyes(c, cx, fy - 6, 15, 7);
            c.Polygon({cx - 6, fy + 8, cx + 6, fy + 8, cx, fy + 18}, Hex(0xFFB347));
            c.Ellipse(cx, fy + 28, 16, 8, WithAlpha(Hex(0xFFFFFF), 0.25f));
            break;
        }
        case 5: {  // penguin
            c.Ellipse(cx, fy, 40, 38, Hex(0x2E3A5A), Hex(0x141B33));
            // Three overlapping white ellipses make the face: two tall ones leave a dark notch at
            // the forehead, and a wide one joins them below.
            c.Ellipse(cx - 13, fy + 2, 17, 24, Hex(0xFFFFFF));
            c.Ellipse(cx + 13, fy + 2, 17, 24, Hex(0xFFFFFF));
            c.Ellipse(cx, fy + 12, 24, 18, Hex(0xFFFFFF));
            Eyes(c, cx, fy - 6, 13, 5);
            c.Ellipse(cx, fy + 7, 9, 5, Hex(0xFFB347), Hex(0xF08A1C));
            Cheeks(c, cx, fy + 10, 22, 6);
            break;
        }
        case 6: {  // fox
            Rgba fur = Hex(0xFF7A3A), dark = Hex(0xD0481C);
            c.Polygon({cx - 40, fy - 6, cx - 34, fy - 50, cx - 8, fy - 30}, fur);
            c.Polygon({cx + 40, fy - 6, cx + 34, fy - 50, cx + 8, fy - 30}, fur);
            c.Polygon({cx - 32, fy - 16, cx - 31, fy - 40, cx - 16, fy - 30}, Hex(0x4A2414));
            c.Polygon({cx + 32, fy - 16, cx + 31, fy - 40, cx + 16, fy - 30}, Hex(0x4A2414));
            c.Ellipse(cx, fy, 40, 33, Lighter(fur, 0.1f), dark);
            // The white mask runs from the cheeks down to the chin, with its upper edge dipping
            // under the nose. It is painted before the eyes and nose so they stay on top.
            c.Polygon({cx - 38, fy + 4, cx, fy + 34, cx + 38, fy + 4, cx + 20, fy + 6, cx, fy + 12, cx - 20,
                       fy + 6},
                      Hex(0xFFF4E6));
            Eyes(c, cx, fy - 6, 15, 5);
            c.Ellipse(cx, fy + 14, 6, 4.5f, Hex(0x2A1A10));
            break;
        }
        default: {  // panda
            c.Circle(cx - 30, fy - 30, 13, Hex(0x2A2A36));
            c.Circle(cx + 30, fy - 30, 13, Hex(0x2A2A36));
            c.Circle(cx, fy, 38, Hex(0xFFFFFF), Hex(0xE2E6F0));
            // The opposite angles make the lower ends of the two patches lean outward.
            c.Ellipse(cx - 15, fy - 6, 10, 13, Hex(0x2A2A36), 30);
            c.Ellipse(cx + 15, fy - 6, 10, 13, Hex(0x2A2A36), -30);
            c.Circle(cx - 14, fy - 6, 4.5f, Hex(0xFFFFFF));
            c.Circle(cx + 14, fy - 6, 4.5f, Hex(0xFFFFFF));
            // The pupils are drawn by hand because Eyes paints a dark eyeball, which would vanish
            // in the dark patches. Both sit 1 pixel to the right of their white, so the panda
            // looks to one side.
            c.Circle(cx - 13, fy - 6, 2.6f, Hex(0x1B1B2F));
            c.Circle(cx + 15, fy - 6, 2.6f, Hex(0x1B1B2F));
            c.Ellipse(cx, fy + 10, 6, 4, Hex(0x2A2A36));
            Smile(c, cx, fy + 14, 7, Hex(0x2A2A36));
            Cheeks(c, cx, fy + 10, 24, 6);
            break;
        }
    }
    // Painted last, so the rim also runs over ears and chins that reach the edge of the coloured
    // disc.
    c.Ring(cx, cy, 56, 2, WithAlpha(Hex(0xFFFFFF), 0.7f));
    c.Save(out);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path assets = fs::path(DABBLY_SOURCE_ASSETS);
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Arguments are read in pairs of option and value. An unknown option is skipped with its
    // value, and a single argument left at the end is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--out")
            assets = argv[i + 1];
        else if (a == "--font")
            fontPath = argv[i + 1];
    }
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "gen_pictures: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    TTF_Font* big = TTF_OpenFont(fontPath.c_str(), 34);
    TTF_Font* badge = TTF_OpenFont(fontPath.c_str(), 30);
    if (!big || !badge) {
        std::fprintf(stderr, "gen_pictures: no font at %s: %s\n", fontPath.c_str(), TTF_GetError());
        return 1;
    }
    const fs::path root = assets / "Sprite" / "BingoXiaoChu";
    int written = 0;
    for (int i = 0; i < 8; ++i, ++written) HeadPicture(i, root / "HeadPic" / (std::to_string(i) + ".png"));
    for (int r = 1; r <= 16; ++r) {
        // Room numbers start at 1 and the table at 0. The number r goes on to the drawing
        // functions, where it sets the file name, the badge, the random seed and the choice of a
        // dusk sky.
        const Room& room = kRooms[r - 1];
        // Long names get a smaller face so they fit the plate.
        TTF_Font* nameFont = big;
        TTF_Font* small = nullptr;
        int tw = 0, th = 0;
        TTF_SizeUTF8(big, room.name, &tw, &th);
        // The title leaves 344 pixels between the badge and the right margin, and 330 keeps the
        // outlined name inside it. The size shrinks in proportion: a width of 400 gives 34 * 330 /
        // 400 = 28 in whole numbers. If that font does not open, the big one is used.
        if (tw > 330) {
            small = TTF_OpenFont(fontPath.c_str(), 34 * 330 / tw);
            if (small) nameFont = small;
        }
        Title(room, r, nameFont, badge, root / "Title" / (std::to_string(r) + ".png"));
        // Just the font made for this room is closed here; big serves the next rooms too.
        if (small) TTF_CloseFont(small);
        GameBackground(room, r, root / "GameBg" / (std::to_string(r) + ".png"));
        MapBackground(room, r, root / "PluzzBG" / (std::to_string(r) + ".png"));
        written += 3;
    }
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    TTF_CloseFont(big);
    TTF_CloseFont(badge);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    std::printf("gen_pictures: wrote %d pictures under %s\n", written, root.string().c_str());
    return 0;
}
