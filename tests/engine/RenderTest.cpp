#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/Json.h"
#include "engine/Template.h"
#include "engine/render/EventPump.h"
#include "engine/render/FontBook.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/ShapeRaster.h"
#include "engine/render/SoftBlend.h"
#include "engine/render/WindowRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/support/Harness.h"
#include "widgets/CameraTest.h"
#include "widgets/CanvasScaler.h"
#include "widgets/CanvasTool.h"

using namespace eng;
using Rgba = HeadlessRenderer::Rgba;

namespace {
// A small screen with one of each look; positions are canvas units (origin at the centre, y up).
constexpr const char* kScreen = R"({"name": "Canvas",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
  "image": {"gradient": {"from": "#2a5cff", "to": "#0a1a60"}},
  "children": [
    {"name": "Card", "rect": {"pos": [-400, 100], "size": [300, 200]},
     "image": {"shape": "rounded", "radius": 40, "color": "#ffffff", "outline": {"color": "#ffcc00", "width": 8}}},
    {"name": "Ball", "rect": {"pos": [0, 100], "size": [160, 160]}, "image": {"shape": "circle", "color": "#e53935"},
     "children": [{"name": "Number", "rect": {"size": [160, 160]},
                   "text": {"text": "12", "fontSize": 72, "outline": {"color": "#000000", "width": 3}}}]},
    {"name": "Bar", "rect": {"pos": [400, 100], "size": [300, 40]}, "image": {"color": "#333333"},
     "children": [{"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                   "image": {"shape": "rounded", "radius": 20, "color": "#3ccf4e", "fillMethod": "horizontal",
                             "fillAmount": 0.5}}]},
    {"name": "Meter", "rect": {"pos": [-400, -200], "size": [160, 160]},
     "image": {"shape": "circle", "color": "#00e5ff", "fillMethod": "radial360", "fillAmount": 0.25}},
    {"name": "Faded", "rect": {"pos": [0, -200], "size": [200, 100]}, "canvasGroup": {"alpha": 0.5},
     "image": {"color": "#ff0000"}},
    {"name": "Title", "rect": {"pos": [0, 300], "size": [800, 100]},
     "text": {"text": "BINGO Dabbly", "fontSize": 64, "color": "#ffd54f", "shadow": {}}},
    {"name": "Play", "rect": {"pos": [400, -200], "size": [260, 90]}, "button": {},
     "image": {"shape": "rounded", "radius": 45, "gradient": {"from": "#7ee86b", "to": "#2fa52a"}},
     "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                   "text": {"text": "PLAY", "fontSize": 44}}]},
    {"name": "Standing", "rect": {"pos": [-150, -200], "size": [200, 20], "rotation": 90},
     "image": {"color": "#ff00ff"}},
    {"name": "Tilted", "rect": {"pos": [180, -200], "size": [80, 80], "rotation": 45},
     "image": {"shape": "rounded", "radius": 12, "color": "#ffffff"}},
    {"name": "Clip", "rect": {"pos": [0, -330], "size": [100, 40]}, "mask": {},
     "children": [{"name": "Wide", "rect": {"size": [600, 40]}, "image": {"color": "#00ff00"}}]}
  ]})";

Node* Build(const char* json) {
    auto j = ParseJson(json);
    EXPECT_TRUE(j.has_value());
    return j ? Instantiate(*j, nullptr) : nullptr;
}

// Screen pixel of a canvas point.
Rgba At(const HeadlessRenderer& r, float x, float y) {
    return r.PixelAt(static_cast<int>(667 + x), static_cast<int>(375 - y));
}

bool Close(Rgba a, Rgba b, int tol = 6) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::string Show(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

int CountPixels(const HeadlessRenderer& r, float x0, float y0, float x1, float y1, bool (*pred)(Rgba)) {
    int n = 0;
    for (float y = y0; y <= y1; ++y)
        for (float x = x0; x <= x1; ++x) n += pred(At(r, x, y));
    return n;
}
}  // namespace

TEST(Render, HeadlessScreenShowsShapesFillsAndTexts) {
    test::Harness h;
    ASSERT_NE(Build(kScreen), nullptr);
    h.Frames(1);
    HeadlessRenderer r;
    ASSERT_TRUE(r.ok());
    r.Render(h.rt());

    struct Probe {
        const char* what;
        float x, y;
        Rgba want;
    } probes[] = {
        {"gradient top", -660, 372, {0x2a, 0x5c, 0xff}},
        {"gradient bottom", -660, -372, {0x0a, 0x1a, 0x60}},
        {"card inside", -400, 100, {255, 255, 255}},
        {"card outline", -546, 100, {0xff, 0xcc, 0x00}},
        {"ball", 55, 100, {0xe5, 0x39, 0x35}},
        {"bar filled half", 325, 100, {0x3c, 0xcf, 0x4e}},
        {"bar empty half", 475, 100, {0x33, 0x33, 0x33}},
        {"meter quarter", -360, -160, {0x00, 0xe5, 0xff}},
        {"standing bar, up", -150, -120, {255, 0, 255}},
        {"tilted square", 180, -200, {255, 255, 255}},
        {"mask inside", 40, -330, {0, 255, 0}},
    };
    for (auto& p : probes) EXPECT_TRUE(Close(At(r, p.x, p.y), p.want)) << p.what << " " << Show(At(r, p.x, p.y));

    // Places that must show the background: rounded-off corners, the empty meter, the clipped strip.
    Rgba cardCorner = At(r, -547, 197), ballCorner = At(r, 75, 175), meterOff = At(r, -440, -160),
         clipped = At(r, 100, -330), beside = At(r, -120, -200), tiltedCorner = At(r, 218, -162);
    for (Rgba c : {cardCorner, ballCorner, meterOff, clipped, beside, tiltedCorner})
        EXPECT_LT(c.r, 0x40) << Show(c);

    // Half opacity over the background, at the same height.
    Rgba bg = At(r, -630, -200), faded = At(r, 0, -200);
    EXPECT_TRUE(Close(faded, {static_cast<std::uint8_t>((255 + bg.r) / 2), static_cast<std::uint8_t>(bg.g / 2),
                              static_cast<std::uint8_t>(bg.b / 2)},
                      3))
        << Show(faded) << " over " << Show(bg);

    // Texts: yellow title glyphs, a white number with a dark outline on the ball, white label on the button.
    int yellow = CountPixels(r, -400, 260, 400, 340, [](Rgba c) { return c.r > 220 && c.g > 190 && c.b < 120; });
    int white = CountPixels(r, -60, 60, 60, 140, [](Rgba c) { return c.r > 240 && c.g > 240 && c.b > 240; });
    int dark = CountPixels(r, -60, 60, 60, 140, [](Rgba c) { return c.r < 40 && c.g < 40 && c.b < 40; });
    int label = CountPixels(r, 300, -230, 500, -170, [](Rgba c) { return c.r > 240 && c.g > 240 && c.b > 240; });
    EXPECT_GT(yellow, 1000);
    EXPECT_GT(white, 300);
    EXPECT_GT(dark, 100);
    EXPECT_GT(label, 300);

    std::string png = (std::filesystem::path(::testing::TempDir()) / "dabbly_render_test.png").string();
    ASSERT_TRUE(r.SavePng(png));
    SDL_Surface* back = IMG_Load(png.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 1334);
    EXPECT_EQ(back->h, 750);
    SDL_FreeSurface(back);
}

TEST(Render, HeldButtonShrinksAndFadingGroupsHideTheirSubtree) {
    test::Harness h;
    Node* root = Build(kScreen);
    h.Frames(1);
    HeadlessRenderer r;
    // Press and hold Play: its edge at x = 400 + 125 pulls in, the centre stays green.
    h.rt().input.Queue(Input::EventType::PointerDown, {667 + 400, 375 + 200});
    h.Frames(1);
    ASSERT_TRUE(root->Find("Play")->GetComponent<Button>()->IsPressed());
    r.Render(h.rt());
    EXPECT_GT(At(r, 400, -200).g, 150);
    EXPECT_LT(At(r, 526, -200).g, 0x60) << Show(At(r, 526, -200));
    h.rt().input.Queue(Input::EventType::PointerUp, {667 + 400, 375 + 200});
    h.Frames(1);
    r.Render(h.rt());
    EXPECT_GT(At(r, 520, -200).g, 150);

    root->Find("Ball")->SetActive(false);
    r.Render(h.rt());
    EXPECT_LT(At(r, 55, 100).r, 0x40);
    // Texts drawn from the cache across frames; changing one makes exactly one new texture.
    int before = r.renderer()->stats().textRasters;
    EXPECT_EQ(before, 0);
    root->Find("Play/Label")->GetComponent<Text>()->text = "GO";
    r.Render(h.rt());
    EXPECT_EQ(r.renderer()->stats().textRasters, 1);
}

// A button drawn as a white border with its face inset as a child (the cheap framed form) shows a press on its
// face, not only on the border. A switched-off one greys its own graphic only: a screen that dims a locked
// face does so itself, and a second grey would darken it twice.
TEST(Render, PressTintReachesAFramedButtonsWholeFace) {
    test::Harness h;
    Node* root = Build(R"({"name": "Canvas",
      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "image": {"color": "#000000"},
      "children": [
        {"name": "Ok", "rect": {"pos": [-200, 0], "size": [240, 100]}, "button": {},
         "image": {"shape": "rounded", "radius": 50, "color": "#ffffff"},
         "children": [{"name": "Face", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-8, -8]},
                       "image": {"shape": "rounded", "radius": 46, "color": "#40ff40"}}]},
        {"name": "Off", "rect": {"pos": [200, 0], "size": [240, 100]}, "button": {"interactable": false},
         "image": {"shape": "rounded", "radius": 50, "color": "#ffffff"},
         "children": [{"name": "Face", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-8, -8]},
                       "image": {"shape": "rounded", "radius": 46, "color": "#40ff40"}}]}]})");
    ASSERT_NE(root, nullptr);
    h.Frames(1);
    HeadlessRenderer r;
    r.Render(h.rt());
    const Rgba up = At(r, -200, 0);
    ASSERT_GT(up.g, 240) << Show(up);
    EXPECT_TRUE(Close(At(r, 200, 0), up)) << Show(At(r, 200, 0));
    EXPECT_LT(At(r, 200, 48).r, 170) << Show(At(r, 200, 48));

    h.rt().input.Queue(Input::EventType::PointerDown, {667 - 200, 375});
    h.Frames(1);
    ASSERT_TRUE(root->Find("Ok")->GetComponent<Button>()->IsPressed());
    r.Render(h.rt());
    // Darkened by the press tint (0.82) while held.
    const Rgba held = At(r, -200, 0);
    EXPECT_LT(held.g, 220) << Show(held);
    EXPECT_GT(held.g, 180) << Show(held);
    h.rt().input.Queue(Input::EventType::PointerUp, {667 - 200, 375});
    h.Frames(1);
    r.Render(h.rt());
    EXPECT_TRUE(Close(At(r, -200, 0), up)) << Show(At(r, -200, 0));
}

TEST(Render, ChangingColoursDrawTheSameAsSettledOnes) {
    test::Harness h;
    Node* root = Build(kScreen);
    h.Frames(1);
    HeadlessRenderer r;
    r.Render(h.rt());
    // Just changed: drawn tinted. Ten frames later: drawn from a raster in that colour. Same pixels.
    auto* card = root->Find("Card")->GetComponent<Image>();
    auto* title = root->Find("Title")->GetComponent<Text>();
    card->color = {0.2f, 0.8f, 0.4f, 1};
    card->shape.outlineColor = {1, 0, 1, 1};
    title->color = {0, 1, 1, 1};
    auto cyan = [](Rgba c) { return c.r < 30 && c.g > 230 && c.b > 230; };
    for (int pass = 0; pass < 2; ++pass) {
        r.Render(h.rt());
        EXPECT_TRUE(Close(At(r, -400, 100), {51, 204, 102}, 2)) << pass << " " << Show(At(r, -400, 100));
        EXPECT_TRUE(Close(At(r, -546, 100), {255, 0, 255}, 2)) << pass << " " << Show(At(r, -546, 100));
        EXPECT_GT(CountPixels(r, -400, 260, 400, 340, cyan), 1000) << pass;
        h.Frames(12);
    }
}

TEST(Render, WindowRendererRunsOnTheDummyVideoDriver) {
    setenv("SDL_VIDEODRIVER", "dummy", /*overwrite=*/0);  // never a real display from a test
    test::Harness h;
    Build(kScreen);
    h.Frames(1);
    WindowRenderer w;
    ASSERT_TRUE(w.ok());
    w.Render(h.rt());
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(w.sdl(), &lw, &lh);
    EXPECT_EQ(lw, 1334);
    EXPECT_EQ(lh, 750);
    EventPump pump(w.sdl());
    EXPECT_FALSE(pump.Pump(h.rt().input));
}

TEST(Render, PicturesStretchTintKeepAspectAndFill) {
    test::Harness h;
    // A 40 x 20 picture: left half red, right half blue.
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, 20, 20}, right{20, 0, 20, 20};
    SDL_FillRect(pic, &left, SDL_MapRGBA(pic->format, 255, 0, 0, 255));
    SDL_FillRect(pic, &right, SDL_MapRGBA(pic->format, 0, 0, 255, 255));
    SpritePtr sprite = Sprite::FromSurface(pic, "test/halves");
    Node* root = Build(R"({"name": "Canvas", "children": [
        {"name": "Stretched", "rect": {"pos": [-300, 0], "size": [400, 100]}, "image": {}},
        {"name": "Tinted", "rect": {"pos": [0, 200], "size": [200, 100]}, "image": {"color": "#808080"}},
        {"name": "Aspect", "rect": {"pos": [300, 0], "size": [200, 200]}, "image": {"preserveAspect": true}},
        {"name": "Half", "rect": {"pos": [0, -200], "size": [200, 100]},
         "image": {"fillMethod": "horizontal", "fillAmount": 0.5}}]})");
    for (const char* n : {"Stretched", "Tinted", "Aspect", "Half"}) root->Find(n)->GetComponent<Image>()->sprite = sprite;
    h.Frames(1);
    HeadlessRenderer r;
    r.Render(h.rt());
    Rgba red{255, 0, 0}, blue{0, 0, 255};
    EXPECT_TRUE(Close(At(r, -450, 0), red)) << Show(At(r, -450, 0));
    EXPECT_TRUE(Close(At(r, -150, 0), blue)) << Show(At(r, -150, 0));
    EXPECT_TRUE(Close(At(r, -50, 200), {128, 0, 0}, 3)) << Show(At(r, -50, 200));
    // 200 x 200 box, 2:1 picture: 200 x 100 in the middle, nothing above it.
    EXPECT_TRUE(Close(At(r, 250, 30), red));
    EXPECT_FALSE(Close(At(r, 250, 70), red)) << Show(At(r, 250, 70));
    // Half fill from the left shows the red half only.
    EXPECT_TRUE(Close(At(r, -50, -200), red));
    EXPECT_FALSE(Close(At(r, 50, -200), blue)) << Show(At(r, 50, -200));
}

// A picture drawn at its own size is copied pixel for pixel wherever it stands: on a screen one pixel taller
// or wider than the canvas, the canvas sits half a pixel off the grid and every edge falls on a half pixel,
// give or take float noise. Its edges are snapped together, so it never comes out a pixel larger and resampled.
TEST(Render, PictureAtItsOwnSizeIsCopiedOnHalfPixelEdges) {
    test::Harness h;
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(pic, nullptr, SDL_MapRGBA(pic->format, 255, 0, 0, 255));
    SpritePtr sprite = Sprite::FromSurface(pic, "test/even");
    // The game's canvas: it fits itself and the camera to the screen.
    Node* canvas = h.rt().CreateRoot("Canvas");
    canvas->rect.sizeDelta = {kCanvasWidth, kCanvasHeight};
    canvas->AddComponent<CanvasTool>();
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<CameraTest>();
    auto tmpl = ParseJson(R"({"name": "Pic", "rect": {"pos": [0, 0], "size": [40, 20]}, "image": {}})");
    ASSERT_TRUE(tmpl);
    Node* node = Instantiate(*tmpl, canvas);
    node->GetComponent<Image>()->sprite = sprite;
    const struct {
        int w, h;
    } screens[] = {{1334, 751}, {1335, 750}};
    for (auto screen : screens) {
        SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h));
        h.rt().input.screenWidth = screen.w;
        h.rt().input.screenHeight = screen.h;
        HeadlessRenderer r({}, screen.w, screen.h);
        int offSize = 0, resampled = 0;
        for (int i = 0; i < 64; ++i) {
            const Vec2 at{-300.f + 9.f * i, -150.f + 5.f * i};
            node->rect.anchoredPosition = at;
            h.Frames(1);
            r.Render(h.rt());
            resampled += r.renderer()->stats().scaledPixels > 0;
            // The red run across the picture's middle row and down its middle column.
            const int cx = static_cast<int>(screen.w / 2.f + at.x), cy = static_cast<int>(screen.h / 2.f - at.y);
            int across = 0, down = 0;
            auto red = [](Rgba c) { return c.r > 250 && c.g < 5 && c.b < 5; };
            for (int d = -30; d <= 30; ++d) across += red(r.PixelAt(cx + d, cy)), down += red(r.PixelAt(cx, cy + d));
            offSize += across != 40 || down != 20;
        }
        EXPECT_EQ(offSize, 0) << "of 64 places";
        EXPECT_EQ(resampled, 0) << "of 64 places";
    }
}

TEST(Render, MissingFontLogsOnceAndDrawsNoText) {
    test::Harness h;
    Build(kScreen);
    h.Frames(1);
    Renderer::Options o;
    o.fontPath = "/nonexistent/dabbly-font.ttf";
    HeadlessRenderer r(o);
    r.Render(h.rt());
    r.Render(h.rt());
    int lines = 0;
    for (auto& l : h.rt().logLines) lines += l.find("dabbly-font.ttf") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // The shapes still draw; the title's rectangle shows only the background.
    EXPECT_TRUE(Close(At(r, -400, 100), {255, 255, 255}));
    int yellow = CountPixels(r, -400, 260, 400, 340, [](Rgba c) { return c.r > 220 && c.g > 190 && c.b < 120; });
    EXPECT_EQ(yellow, 0);
}

TEST(Render, ShapeRasterIsAntialiasedAndKnowsOpacity) {
    ShapeRasterKey k;
    k.width = 40, k.height = 20, k.gradient = GradientDir::Vertical;
    k.from = PackRgba({1, 0, 0, 1}), k.to = PackRgba({0, 0, 1, 1});
    std::unique_ptr<soft::Pixels> s = RasterShape(k);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->opaque);
    auto px = [&](int x, int y) {
        const std::uint32_t v = s->Row(y)[x];
        return Rgba{static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v),
                    static_cast<Uint8>(v >> 24)};
    };
    EXPECT_GT(px(5, 0).r, 240);
    EXPECT_GT(px(5, 19).b, 240);

    k = {};
    k.kind = ShapeKind::Ellipse, k.width = k.height = 21;
    s = RasterShape(k);
    EXPECT_FALSE(s->opaque);
    EXPECT_EQ(px(10, 10).a, 255);
    EXPECT_EQ(px(0, 0).a, 0);
    std::uint8_t edge = px(2, 3).a;  // a rim pixel is partly covered
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);

    k.ring = 3;
    s = RasterShape(k);
    EXPECT_EQ(px(10, 10).a, 0);  // a ring is hollow
    EXPECT_GT(px(10, 1).a, 200);
}

TEST(Render, EventPumpTurnsSdlEventsIntoInput) {
    Input in;
    EventPump pump;
    auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = 0;
        e.button.x = x, e.button.y = y;
        return e;
    };
    auto key = [](Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        return e;
    };
    SDL_Event touchEcho = mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    touchEcho.button.which = SDL_TOUCH_MOUSEID;
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.5f, finger.tfinger.y = 0.25f;
    SDL_Event second = finger;
    second.tfinger.fingerId = 4;  // a second finger is not the pointer
    SDL_Event fingerUp = finger;
    fingerUp.type = SDL_FINGERUP;
    SDL_Event quit{};
    quit.type = SDL_QUIT;

    for (const SDL_Event& e : {mouse(SDL_MOUSEBUTTONDOWN, 100, 200), mouse(SDL_MOUSEBUTTONUP, 110, 210), touchEcho,
                               key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_AC_BACK), key(SDL_KEYDOWN, SDLK_a),
                               finger, second, fingerUp})
        pump.Handle(e, in);
    EXPECT_FALSE(pump.quitRequested());
    pump.Handle(quit, in);
    EXPECT_TRUE(pump.quitRequested());

    using T = Input::EventType;
    std::vector<std::pair<T, Vec2>> want = {{T::PointerDown, {100, 200}}, {T::PointerUp, {110, 210}},
                                            {T::BackKeyDown, {}},          {T::BackKeyUp, {}},
                                            {T::PointerDown, {667, 187.5f}}, {T::PointerUp, {667, 187.5f}}};
    ASSERT_EQ(in.queued.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(in.queued[i].type, want[i].first) << i;
        EXPECT_EQ(in.queued[i].pos, want[i].second) << i;
    }
}

// A screen file's numbers are held to what the renderer can give: position, size or scale 5000 used to
// overflow the pixel snapping, a 4000-unit font cost gigabytes, and a quad far larger than the screen made
// the software renderer build a surface of its full size.
TEST(Render, OutsizedTemplateNumbersAreHeldAndHugePicturesDrawTheirVisiblePart) {
    test::Harness h;
    Node* held = Build(R"({"name": "Huge", "rect": {"pos": [5e6, -5e6], "size": [5e9, 1], "scale": [5000, -5000]},
                           "text": {"text": "x", "fontSize": 4000}})");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->rect.anchoredPosition.x, kMaxLayoutUnits);
    EXPECT_EQ(held->rect.anchoredPosition.y, -kMaxLayoutUnits);
    EXPECT_EQ(held->rect.sizeDelta.x, kMaxLayoutUnits);
    EXPECT_EQ(held->rect.scale.y, -kMaxLayoutScale);
    EXPECT_EQ(held->GetComponent<Text>()->fontSize, Text::kMaxFontSize);
    EXPECT_TRUE(h.Logged("held to"));
    Destroy(held);

    // A picture of four quarters (red, blue over green, yellow) blown up past the screen; the screen shows
    // the four colours meeting at its centre, mirrored as the scale's signs say.
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    auto put = [&](int x, int y, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Rect quarter{x * 100, y * 100, 100, 100};
        SDL_FillRect(pic, &quarter, SDL_MapRGBA(pic->format, r, g, b, 255));
    };
    put(0, 0, 255, 0, 0), put(1, 0, 0, 0, 255), put(0, 1, 0, 255, 0), put(1, 1, 255, 255, 0);
    SpritePtr sprite = Sprite::FromSurface(pic, "test/quadrants");
    const Rgba red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, yellow{255, 255, 0};
    struct Case {
        float sx, sy;
        Rgba topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {{10, 10, red, blue, green, yellow},
                 {100, 100, red, blue, green, yellow},
                 {-100, 100, blue, red, yellow, green},
                 {100, -100, green, yellow, red, blue},
                 {-100, -100, yellow, green, blue, red}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sx) + " x " + std::to_string(c.sy));
        Node* root = Build(R"({"name": "Canvas", "children": [
            {"name": "Blown", "rect": {"size": [100, 100]}, "image": {}}]})");
        Node* blown = root->Find("Blown");
        blown->rect.scale = {c.sx, c.sy};
        blown->GetComponent<Image>()->sprite = sprite;
        h.Frames(1);
        HeadlessRenderer r;
        r.Render(h.rt());
        EXPECT_TRUE(Close(At(r, -300, 200), c.topLeft)) << Show(At(r, -300, 200));
        EXPECT_TRUE(Close(At(r, 300, 200), c.topRight)) << Show(At(r, 300, 200));
        EXPECT_TRUE(Close(At(r, -300, -200), c.bottomLeft)) << Show(At(r, -300, -200));
        EXPECT_TRUE(Close(At(r, 300, -200), c.bottomRight)) << Show(At(r, 300, -200));
        Destroy(root);
        h.Frames(1);
    }
}

TEST(Render, ComponentsCarryTheirDrawKindThroughCopies) {
    struct Case {
        std::shared_ptr<Component> c;
        DrawKind kind;
    };
    const Case cases[] = {{std::make_shared<Image>(), DrawKind::Graphic},
                          {std::make_shared<Text>(), DrawKind::Graphic},
                          {std::make_shared<CanvasGroup>(), DrawKind::CanvasGroup},
                          {std::make_shared<Button>(), DrawKind::Selectable},
                          {std::make_shared<RectMask>(), DrawKind::RectMask},
                          {std::make_shared<Component>(), DrawKind::None}};
    for (const Case& k : cases) {
        EXPECT_EQ(k.c->drawKind(), k.kind);
        if (auto copy = k.c->Clone()) {
            EXPECT_EQ(copy->drawKind(), k.kind);
        }
    }
}

// The memory-surface renderer draws unscaled and scaled copies and fills with its own pixel loops; SDL's
// renderer is the reference it must match, over frames that bake, tint, fade, press and pulse.
TEST(Render, OwnPixelLoopsMatchSdlsRenderer) {
    test::Harness h;
    Node* screen = Build(kScreen);
    ASSERT_NE(screen, nullptr);
    screen->Find("Play")->rect.scale = {1.07f, 1.07f};  // a pulsing button, mid-pulse
    screen->Find("Title")->rect.scale = {0.8f, 0.8f};
    HeadlessRenderer own, sdl;
    sdl.renderer()->SetSoftwareTarget(nullptr);
    for (int frame = 0; frame < 6; ++frame) {  // colours settle (bake) after a few frames
        h.Frames(1);
        own.Render(h.rt());
        sdl.Render(h.rt());
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_GT(own.renderer()->stats().directDraws, 10);
        EXPECT_EQ(sdl.renderer()->stats().directDraws, 0);
        EXPECT_TRUE(own.renderer()->stats().clearSkipped);  // the gradient background covers the canvas
        int differ = 0, worst = 0;
        for (int y = 0; y < 750; ++y)
            for (int x = 0; x < 1334; ++x) {
                Rgba a = own.PixelAt(x, y), b = sdl.PixelAt(x, y);
                int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                worst = std::max(worst, d);
                differ += d > 3;
            }
        EXPECT_LT(differ, 1334 * 750 / 500) << "pixels off by more than 3; worst " << worst;
    }
}

// Pixels that a later draw paints over opaquely are left out; the frame must come out the same to the
// byte as one that draws everything, with a lid laid over copies, fills, SDL's rotated and radial draws,
// a faded group and a mask.
TEST(Render, LeavingOutCoveredPixelsDrawsTheSameFrame) {
    test::Harness h;
    Node* screen = Build(kScreen);
    ASSERT_NE(screen, nullptr);
    Node* lid = Build(R"({"name": "Lid", "rect": {"pos": [-100, -190], "size": [520, 150]},
                          "image": {"shape": "rounded", "radius": 30, "color": "#ffffff"}})");
    ASSERT_NE(lid, nullptr);
    screen->Find("Play")->rect.scale = {1.07f, 1.07f};
    Renderer::Options all, skip;
    all.skipCovered = false;
    all.redrawChangedOnly = skip.redrawChangedOnly = false;  // every frame whole, to compare the skipping
    HeadlessRenderer skipping(skip), drawingAll(all);
    for (int frame = 0; frame < 6; ++frame) {
        h.Frames(1);
        lid->rect.anchoredPosition.x += 40;  // slides over the row of shapes
        skipping.Render(h.rt());
        drawingAll.Render(h.rt());
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_GT(skipping.renderer()->stats().hiddenPixels, 100000);
        EXPECT_EQ(drawingAll.renderer()->stats().hiddenPixels, 0);
        SDL_Surface* a = skipping.surface();
        SDL_Surface* b = drawingAll.surface();
        int differ = 0;
        for (int y = 0; y < a->h; ++y)
            differ += std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                                  static_cast<const char*>(b->pixels) + y * b->pitch, a->w * 4) != 0;
        EXPECT_EQ(differ, 0) << "rows that differ";
    }
}

// A frame redraws only where its draws differ from the last frame's; over frames in which things move,
// turn, fade, change text, appear, vanish and change order, every frame must come out the same to the byte
// as one drawn whole.
TEST(Render, RedrawingOnlyWhatChangedDrawsTheSameFrames) {
    test::Harness h;
    Node* screen = Build(kScreen);
    ASSERT_NE(screen, nullptr);
    Node* lid = Build(R"({"name": "Lid", "rect": {"pos": [-500, -190], "size": [260, 150]},
                          "image": {"shape": "rounded", "radius": 30, "color": "#ffffff"}})");
    ASSERT_NE(lid, nullptr);
    Renderer::Options whole;
    whole.redrawChangedOnly = false;
    HeadlessRenderer changedOnly, everything(whole);
    long least = 1334L * 750;
    for (int frame = 0; frame < 24; ++frame) {
        h.Frames(1);
        if (frame % 3 == 0) lid->rect.anchoredPosition.x += 60;
        screen->Find("Tilted")->rect.rotation += 7;  // drawn by SDL
        auto* meter = screen->Find("Meter")->GetComponent<Image>();
        if (frame % 4 == 1) meter->SetFillAmount(0.1f + 0.03f * frame);
        if (frame % 5 == 2) screen->Find("Title")->GetComponent<Text>()->text = "Round " + std::to_string(frame);
        if (frame == 8) screen->Find("Ball")->SetActive(false);
        if (frame == 12) screen->Find("Ball")->SetActive(true);
        if (frame == 15) screen->Find("Card")->SetAsLastSibling();
        if (frame == 18) screen->Find("Faded")->GetComponent<Image>()->color = {0.2f, 1, 0.4f, 0.7f};
        if (frame == 20) screen->Find("Play")->rect.scale = {1.05f, 1.05f};
        changedOnly.Render(h.rt());
        everything.Render(h.rt());
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (frame > 0) least = std::min(least, changedOnly.renderer()->stats().redrawnPixels);
        SDL_Surface* a = changedOnly.surface();
        SDL_Surface* b = everything.surface();
        int differ = 0;
        for (int y = 0; y < a->h; ++y)
            differ += std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                                  static_cast<const char*>(b->pixels) + y * b->pitch, a->w * 4) != 0;
        ASSERT_EQ(differ, 0) << "rows that differ";
    }
    EXPECT_LT(least, 1334L * 750 / 10);  // most frames change a small part of the screen
}

// A picture drawn at one scaled size frame after frame is resampled once and copied after; the copies
// must put down exactly what resampling every frame does: tinted, faded, over other draws, partly off
// screen, and through a mask.
TEST(Render, KeptScaledCopiesDrawLikeResamplingEachFrame) {
    test::Harness h;
    Node* screen = Build(kScreen);
    ASSERT_NE(screen, nullptr);
    screen->Find("Play")->rect.scale = {1.13f, 1.13f};
    screen->Find("Title")->rect.scale = {0.77f, 0.77f};
    screen->Find("Card")->rect.scale = {1.21f, 0.9f};
    screen->Find("Ball")->rect.scale = {0.6f, 0.6f};
    screen->Find("Clip/Wide")->rect.scale = {1.4f, 1.4f};
    screen->Find("Faded")->rect.scale = {2.f, 2.f};
    Renderer::Options resampling;
    resampling.keepScaledCopies = false;
    HeadlessRenderer keeping, each(resampling);
    for (int frame = 0; frame < 6; ++frame) {
        h.Frames(1);
        if (frame == 3) screen->Find("Card")->rect.anchoredPosition = {-1200, 100};  // half off the screen
        if (frame == 4) screen->Find("Ball")->GetComponent<Image>()->color = {1, 1, 1, 0.5f};
        keeping.Render(h.rt());
        each.Render(h.rt());
        SCOPED_TRACE("frame " + std::to_string(frame));
        SDL_Surface* a = keeping.surface();
        SDL_Surface* b = each.surface();
        int differ = 0;
        for (int y = 0; y < a->h; ++y)
            differ += std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                                  static_cast<const char*>(b->pixels) + y * b->pitch, a->w * 4) != 0;
        ASSERT_EQ(differ, 0) << "rows that differ";
        if (frame > 1) {
            EXPECT_GT(keeping.renderer()->stats().copyPixels + keeping.renderer()->stats().blendPixels,
                      each.renderer()->stats().copyPixels + each.renderer()->stats().blendPixels);
        }
    }
}

// A rectangle's straight gradient is rasterised one pixel across and stretched; every frame must come out
// the same to the byte as one that rasterises it whole: vertical and horizontal, see-through, scaled to
// odd sizes, mirrored, at the screen's edges, cut by a fill, through a mask, moving.
TEST(Render, ThinGradientsDrawLikeWholeOnes) {
    test::Harness h;
    Node* screen = Build(kScreen);  // its background is a vertical gradient across the whole screen
    ASSERT_NE(screen, nullptr);
    Node* more = Build(R"({"name": "More", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
      "children": [
        {"name": "Across", "rect": {"pos": [-300, 250], "size": [333.3, 57.7]},
         "image": {"gradient": {"from": "#ff6b6b", "to": "#4dabf7", "dir": "horizontal"}}},
        {"name": "Glass", "rect": {"pos": [200, 250], "size": [151, 219]},
         "image": {"gradient": {"from": "#ffffff80", "to": "#00000010"}}},
        {"name": "Edge", "rect": {"pos": [-600, -300], "size": [300, 180]},
         "image": {"gradient": {"from": "#ffd43b", "to": "#f76707", "dir": "horizontal"}}},
        {"name": "Half", "rect": {"pos": [500, -300], "size": [120, 90]},
         "image": {"gradient": {"from": "#63e6be", "to": "#0b7285"}, "fillMethod": "vertical", "fillAmount": 0.37}},
        {"name": "Progress", "rect": {"pos": [500, -150], "size": [220, 30]},
         "image": {"gradient": {"from": "#8ce99a", "to": "#2b8a3e"}, "fillMethod": "horizontal", "fillAmount": 0.37}},
        {"name": "Mirrored", "rect": {"pos": [-150, 150], "size": [130, 77], "scale": [-1, 1]},
         "image": {"gradient": {"from": "#ffa8a8", "to": "#c92a2a"}}},
        {"name": "Window", "rect": {"pos": [0, 0], "size": [90, 70]}, "mask": {},
         "children": [{"name": "Inside", "rect": {"size": [300, 300]},
                       "image": {"gradient": {"from": "#e599f7", "to": "#5f3dc4"}}}]}]})");
    ASSERT_NE(more, nullptr);
    Renderer::Options whole;
    whole.thinGradients = false;
    HeadlessRenderer thin, full(whole);
    for (int frame = 0; frame < 5; ++frame) {
        h.Frames(1);
        more->Find("Across")->rect.anchoredPosition.x += 37.3f;
        more->Find("Edge")->rect.scale = {1 + 0.11f * frame, 1 + 0.05f * frame};  // past the left edge
        thin.Render(h.rt());
        full.Render(h.rt());
        SCOPED_TRACE("frame " + std::to_string(frame));
        SDL_Surface* a = thin.surface();
        SDL_Surface* b = full.surface();
        int differ = 0;
        for (int y = 0; y < a->h; ++y)
            differ += std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                                  static_cast<const char*>(b->pixels) + y * b->pitch, a->w * 4) != 0;
        ASSERT_EQ(differ, 0) << "rows that differ";
    }
}

// Texts of every size are rendered from one font per outline width, set to each size in turn; a text must
// come out the same to the byte as from a font opened for its size alone, whatever sizes came before it.
TEST(Render, TextsComeOutTheSameWhateverSizeCameBefore) {
    struct Case {
        const char* text;
        int px, outline, wrap;
    } cases[] = {{"2,000", 36, 0, 0},       {"UNLOCK AT LEVEL", 24, 3, 0}, {"2,000", 52, 0, 0},
                 {"Lv.1", 36, 3, 0},        {"two\nlines", 24, 0, 0},      {"wraps at a narrow width", 30, 2, 120},
                 {"2,000", 36, 0, 0},       {"UNLOCK AT LEVEL", 64, 3, 0}, {"Lv.1", 36, 3, 0}};
    FontBook shared;
    ASSERT_TRUE(shared.available());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.px));
        FontBook alone;
        SDL_Surface* a = shared.Render(c.text, c.px, c.outline, c.wrap, HAlign::Center, {1, 0.8f, 0.2f, 1});
        SDL_Surface* b = alone.Render(c.text, c.px, c.outline, c.wrap, HAlign::Center, {1, 0.8f, 0.2f, 1});
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(a->w, b->w);
        ASSERT_EQ(a->h, b->h);
        int differ = 0;
        for (int y = 0; y < a->h; ++y)
            differ += std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                                  static_cast<const char*>(b->pixels) + y * b->pitch, a->w * 4) != 0;
        EXPECT_EQ(differ, 0) << "rows that differ";
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
}
