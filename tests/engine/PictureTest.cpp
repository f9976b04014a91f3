/*
 * Checks that a picture is judged by the size its header declares before it is decoded, and that
 * decoding waits until the picture is drawn. Helpers build a real PNG in memory and then forge
 * headers that claim other sizes; these go straight to the decoder or through an assets folder.
 * The last test replaces the decoders with recording functions, so the order and number of decodes
 * can be read after rendering.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Picture.h"
#include "engine/Template.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/SoftBlend.h"
#include "engine/ui/Image.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace {
// A real PNG of w x h, as bytes.
std::string RealPng(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    // 64 KiB is ample for the few pixels drawn here; the text is cut to the written length
    // afterwards.
    std::string out(1 << 16, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    // The 0 leaves the stream open, because its position is needed next to learn how many bytes
    // were written.
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}
std::string Be32(std::uint32_t v) {
    // PNG stores numbers high byte first: 4097 becomes 00 00 10 01.
    return {char(v >> 24), char(v >> 16 & 255), char(v >> 8 & 255), char(v & 255)};
}
// A small real PNG whose header is rewritten to declare w x h (what a hostile or broken file does).
std::string PngDeclaring(std::uint32_t w, std::uint32_t h) {
    std::string png = RealPng(4, 4);
    // Width and height start at byte 16, after the 8-byte signature, the chunk length and the
    // chunk type. The chunk's checksum and the 4 x 4 image data stay as they were, so such a file
    // passes a size check but cannot be decoded.
    png.replace(16, 8, Be32(w) + Be32(h));
    return png;
}
std::string JpegDeclaring(int w, int h) {
    std::string j = "\xFF\xD8\xFF\xE0";
    j += std::string("\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 16 - 2 + 2);
    // The frame header gives height before width: 10 x 5000 is written as 13 88 00 0A. No picture
    // data follows, so a refusal that names the size can come from the header alone.
    j += std::string("\xFF\xC0\x00\x11\x08", 5) + char(h >> 8) + char(h & 255) + char(w >> 8) + char(w & 255);
    j += std::string(12, '\0');
    return j;
}
}  // namespace

// A picture's declared size is read before anything decodes it; one over 4096 on a side is refused. A
// 92 KB PNG declaring 30000 x 30000 used to cost 2.66 GB and 2.8 s.
TEST(Picture, DeclaredSizeIsCheckedBeforeDecoding) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* refusal;  // empty: decodes
    } cases[] = {
        {"small PNG", RealPng(8, 6), ""},
        {"PNG at the limit, broken after its header", PngDeclaring(4096, 4096), "could not be decoded"},
        {"PNG declaring 30000 x 30000", PngDeclaring(30000, 30000), "PNG of 30000 x 30000 pixels is larger than 4096 x 4096"},
        {"PNG one pixel too wide", PngDeclaring(4097, 1), "larger than"},
        {"JPEG declaring 10 x 5000", JpegDeclaring(10, 5000), "JPG of 10 x 5000 pixels is larger than"},
        {"a bitmap", std::string("BM") + std::string(60, '\0'), "not a PNG or JPEG"},
        {"nothing", "", "no data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        eng::SpritePtr s = eng::DecodePicture(c.bytes, "pic", &why);
        if (*c.refusal) {
            EXPECT_EQ(s, nullptr);
            // The refusal is matched as part of the reason, so a case can give just the words that
            // set it apart.
            EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
        } else {
            ASSERT_NE(s, nullptr) << why;
            // A single case decodes, the 8 x 6 one, so its size is written out here.
            EXPECT_EQ(s->width, 8);
            EXPECT_EQ(s->height, 6);
        }
    }
}

TEST(Picture, PackagedPictureOverTheCapIsLoggedAndLeftOut) {
    test::TempDir assets;
    assets.Write("Sprite/huge.png", PngDeclaring(30000, 30000));
    assets.Write("Sprite/fine.png", RealPng(8, 6));
    test::Harness::Options o;
    o.assetsRoot = assets.path.string();
    test::Harness h(o);
    EXPECT_EQ(h.rt().resources().LoadSprite("Sprite/huge"), nullptr);
    EXPECT_TRUE(h.Logged("resources: picture Sprite/huge refused: PNG of 30000 x 30000 pixels"));
    // A refused picture does not keep its neighbour in the same folder from loading.
    EXPECT_NE(h.rt().resources().LoadSprite("Sprite/fine"), nullptr);
}

// A screen builds every picture it may show (a carousel's far pages, a panel out of its mask); only those
// drawn are decoded, and a picture that fails to decode is logged once and draws nothing.
TEST(Picture, OnlyPicturesThatAreDrawnAreDecoded) {
    test::Harness h;
    // NextPage lies far to the side. Hidden is 160 from its 100-wide window, leaving a gap of 60,
    // yet it is nearer the middle than Broken, which is drawn; so it is the mask that hides it.
    auto j = eng::ParseJson(R"({"name": "Canvas", "children": [
        {"name": "Shown", "rect": {"pos": [0, 0], "size": [100, 100]}, "image": {}},
        {"name": "NextPage", "rect": {"pos": [1400, 0], "size": [100, 100]}, "image": {}},
        {"name": "Window", "rect": {"pos": [-400, 0], "size": [100, 100]}, "mask": {},
         "children": [{"name": "Hidden", "rect": {"pos": [160, 0], "size": [100, 100]}, "image": {}}]},
        {"name": "Broken", "rect": {"pos": [300, 0], "size": [100, 100]}, "image": {}}]})");
    ASSERT_TRUE(j.has_value());
    eng::Node* root = eng::Instantiate(*j, nullptr);
    std::vector<std::string> decoded;
    auto picture = [&](const char* name, bool ok) {
        // A deferred sprite is given its size and name at once, and the function runs when the
        // pixels are first needed.
        return eng::Sprite::Deferred(4, 4, name, [&decoded, name, ok](std::string* why) {
            // The name is noted before the outcome is known, so a failed attempt counts as well.
            decoded.push_back(name);
            if (!ok) *why = "damaged image data";
            const std::vector<std::uint32_t> grey(16, 0xFF808080u);
            return ok ? std::make_unique<eng::soft::Pixels>(grey.data(), 4, 4, 16) : nullptr;
        });
    };
    root->Find("Shown")->GetComponent<eng::Image>()->sprite = picture("shown", true);
    root->Find("NextPage")->GetComponent<eng::Image>()->sprite = picture("next page", true);
    root->Find("Window/Hidden")->GetComponent<eng::Image>()->sprite = picture("hidden", true);
    root->Find("Broken")->GetComponent<eng::Image>()->sprite = picture("broken", false);
    h.Frames(1);
    eng::HeadlessRenderer r;
    r.Render(h.rt());
    // The second render would add names to the list if pixels were not kept or a failed picture
    // were tried again.
    r.Render(h.rt());
    EXPECT_EQ(decoded, (std::vector<std::string>{"shown", "broken"}));
    EXPECT_TRUE(h.Logged("resources: picture broken could not be decoded: damaged image data"));
    int lines = 0;
    // Each comparison adds 0 or 1, which counts the matching lines; two renders must still leave a
    // single one.
    for (auto& line : h.rt().logLines) lines += line.find("picture broken") != std::string::npos;
    EXPECT_EQ(lines, 1);
}
