#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/Picture.h"
#include "engine/render/PngReader.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SoftBlend.h"
#include "tests/support/TempDir.h"

namespace {
void Put32(std::string& s, std::uint32_t v) {
    for (int k = 24; k >= 0; k -= 8) s += static_cast<char>(v >> k & 255);
}
void Chunk(std::string& png, const char* type, const std::string& data) {
    Put32(png, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    Put32(png, libdeflate_crc32(0, body.data(), body.size()));
}
int Paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// A PNG of `channels` bytes per pixel (colour type `type`), rows filtered in turn with each of the five
// filters, written the plain textbook way so the fast reader is checked against libpng on every filter.
struct Built {
    std::string png;
    std::vector<std::uint8_t> pixels;  // unfiltered
};
Built BuildPng(int type, int channels, int w, int h, std::uint32_t seed, int paletteSize = 0, int transparent = 0) {
    std::mt19937 rng(seed);
    Built b;
    b.pixels.resize(static_cast<std::size_t>(w) * h * channels);
    // Left half smooth with noise, so the predictors have something to predict; right half from four
    // values, so the Paeth predictor meets many ties (where a wrong choice would show).
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < channels; ++k)
                b.pixels[(static_cast<std::size_t>(y) * w + x) * channels + k] =
                    type == 3      ? static_cast<std::uint8_t>(rng() % paletteSize)
                    : x < w / 2 ? static_cast<std::uint8_t>(x * 3 + y * 5 + k * 40 + rng() % 7)
                                   : static_cast<std::uint8_t>(rng() % 4 * 60);
    const std::size_t row = static_cast<std::size_t>(w) * channels;
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < h; ++y) {
        const int filter = y % 5;
        raw.push_back(static_cast<std::uint8_t>(filter));
        const std::uint8_t* cur = &b.pixels[row * y];
        for (std::size_t i = 0; i < row; ++i) {
            int a = i >= static_cast<std::size_t>(channels) ? cur[i - channels] : 0;
            int up = y > 0 ? cur[i - row] : 0;
            int c = y > 0 && i >= static_cast<std::size_t>(channels) ? cur[i - row - channels] : 0;
            int predicted = filter == 0 ? 0 : filter == 1 ? a : filter == 2 ? up : filter == 3 ? (a + up) / 2 : Paeth(a, up, c);
            raw.push_back(static_cast<std::uint8_t>(cur[i] - predicted));
        }
    }
    libdeflate_compressor* z = libdeflate_alloc_compressor(6);
    std::string packed(libdeflate_zlib_compress_bound(z, raw.size()), '\0');
    packed.resize(libdeflate_zlib_compress(z, raw.data(), raw.size(), packed.data(), packed.size()));
    libdeflate_free_compressor(z);

    b.png = "\x89PNG\r\n\x1a\n";
    std::string header;
    Put32(header, w);
    Put32(header, h);
    header += std::string{8, static_cast<char>(type), 0, 0, 0};
    Chunk(b.png, "IHDR", header);
    if (type == 3) {
        std::string plte, trns;
        for (int i = 0; i < paletteSize; ++i) plte += std::string{char(i * 7), char(255 - i), char(i * 13)};
        Chunk(b.png, "PLTE", plte);
        for (int i = 0; i < transparent; ++i) trns += static_cast<char>(i * 40);
        if (transparent) Chunk(b.png, "tRNS", trns);
    }
    Chunk(b.png, "tEXt", std::string("Comment\0ignored", 15));  // an ancillary chunk is skipped
    // Two image data chunks: the reader must join them.
    Chunk(b.png, "IDAT", packed.substr(0, packed.size() / 2));
    Chunk(b.png, "IDAT", packed.substr(packed.size() / 2));
    Chunk(b.png, "IEND", "");
    return b;
}

// The PNG with one byte of its header's data changed (and the header's checksum made right again).
std::string WithHeaderByte(std::string png, int at, char value) {
    png[16 + at] = value;
    std::string checked = png.substr(12, 17);
    std::string crc;
    Put32(crc, libdeflate_crc32(0, checked.data(), checked.size()));
    return png.replace(29, 4, crc);
}

SDL_Surface* AsArgb(SDL_Surface* s) { return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0); }
std::uint32_t At(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x];
}
// The reader's pixels as their own kind of surface (32-bit RGB when opaque), as a sprite shows them to SDL.
SDL_Surface* AsSurface(const eng::soft::Pixels& p) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(p.data()), p.width, p.height, 32, p.width * 4,
                                              p.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
}
}  // namespace

// The short-way reader gives libpng's pixels for every colour type and filter it takes.
TEST(PngReader, MatchesTheGeneralDecoderOnEveryKindAndFilter) {
    struct Case {
        const char* name;
        int type, channels, paletteSize, transparent;
        bool alpha;
    } cases[] = {
        {"grey", 0, 1, 0, 0, false},          {"grey and alpha", 4, 2, 0, 0, true}, {"RGB", 2, 3, 0, 0, false},
        {"RGBA", 6, 4, 0, 0, true},           {"palette", 3, 1, 40, 0, false},
        {"palette with transparency", 3, 1, 40, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Built b = BuildPng(c.type, c.channels, 37, 23, 11, c.paletteSize, c.transparent);
        std::string why;
        std::unique_ptr<eng::soft::Pixels> pixels = eng::DecodeCommonPng(b.png, &why);
        ASSERT_NE(pixels, nullptr) << why;
        EXPECT_EQ(!pixels->opaque, c.alpha);
        SDL_Surface* ours = AsSurface(*pixels);
        SDL_Surface* theirs = IMG_LoadTyped_RW(SDL_RWFromConstMem(b.png.data(), static_cast<int>(b.png.size())), 1, "PNG");
        ASSERT_NE(theirs, nullptr) << IMG_GetError();
        SDL_Surface *a = AsArgb(ours), *t = AsArgb(theirs);
        int differ = 0;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x) differ += At(a, x, y) != At(t, x, y);
        EXPECT_EQ(differ, 0);
        for (SDL_Surface* s : {ours, theirs, a, t}) SDL_FreeSurface(s);
    }
}

// Broken data is refused with a reason and never read past; kinds the short way does not take are
// "unsupported", and DecodePicture hands those to the general decoder.
TEST(PngReader, RefusesDamageAndLeavesOtherKindsToTheGeneralDecoder) {
    const std::string good = BuildPng(2, 3, 16, 8, 3).png;
    auto damaged = [&](std::size_t at, char to) {
        std::string s = good;
        s[at] = to;
        return s;
    };
    // Pixels that use four palette entries, with a palette of two.
    std::string badIndex = BuildPng(3, 1, 8, 4, 1, 4).png;
    {
        const std::size_t at = badIndex.find("PLTE") - 4;
        std::string two;
        Chunk(two, "PLTE", std::string("\0\0\0\xff\xff\xff", 6));
        badIndex.replace(at, 12 + 4 * 3, two);
    }
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"checksum", damaged(20, 0x7f), "checksum"},
        {"cut short", good.substr(0, good.size() - 30), "truncated"},
        {"not a PNG", damaged(1, 'X'), "not a PNG"},
        {"image data of the wrong size", WithHeaderByte(good, 7, 9), "damaged image data"},  // 16 x 9 declared, 16 x 8 sent
        {"palette index past the palette", badIndex, "palette index"},
        {"16 bits per channel", WithHeaderByte(good, 8, 16), "unsupported"},
        {"interlaced", WithHeaderByte(good, 12, 1), "unsupported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_TRUE(eng::DecodeCommonPng(c.bytes, &why) == nullptr);
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
    // A real 16-bit grey picture (two bytes a pixel, as the builder writes two channels) still decodes.
    std::string deep = WithHeaderByte(BuildPng(0, 2, 9, 5, 2).png, 8, 16);
    std::string why;
    eng::SpritePtr sprite = eng::DecodePicture(deep, "deep", &why);
    ASSERT_NE(sprite, nullptr) << why;
    EXPECT_EQ(sprite->width, 9);
    EXPECT_NE(sprite->surface(), nullptr);
}

// Pixels as ARGB, whatever the surface's format (an opaque picture reads back without alpha).
std::vector<std::uint32_t> Argb(SDL_Surface* s) {
    std::vector<std::uint32_t> out;
    if (!s) return out;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    for (int y = 0; y < c->h; ++y)
        for (int x = 0; x < c->w; ++x) out.push_back(At(c, x, y));
    SDL_FreeSurface(c);
    return out;
}

// What the screenshot writer writes reads back to the same pixels, through libpng and through our reader:
// pictures with and without transparency, all literals, long runs to the left and above, lines too long
// for a match to reach the line above, and enough data for several image chunks.
TEST(PngReader, ReadsBackWhatTheWriterWrites) {
    struct Case {
        const char* name;
        int w, h;
        std::function<std::uint32_t(int x, int y)> pixel;
    };
    std::mt19937 rng(7);
    auto noise = [&rng](std::uint32_t alpha) { return [&rng, alpha](int, int) { return (rng() & 0xFFFFFFu) | alpha; }; };
    const Case cases[] = {
        {"transparent noise", 50, 30, [&rng](int x, int) { return rng() | (x % 3 ? 0xFF000000u : 0); }},
        {"opaque noise in several chunks", 300, 300, noise(0xFF000000u)},
        {"flat", 700, 40, [](int, int) { return 0xFF2050A0u; }},
        {"vertical gradient", 640, 64, [](int, int y) { return 0xFF000000u | (y * 3u) << 16 | (200u - y) << 8 | 7u; }},
        {"horizontal gradient", 640, 8, [](int x, int) { return 0xFF000000u | (x & 255u) << 8; }},
        {"two-pixel stripes", 301, 9, [](int x, int y) { return (x / 2 + y) % 2 ? 0xFFFFFFFFu : 0xFF102030u; }},
        {"opaque line beyond the window", 11000, 3, [](int x, int y) { return 0xFF000000u | ((x / 40 + y) % 5) * 0x303030u; }},
        {"translucent line beyond the window", 8200, 3, [](int x, int) { return 0x80000000u | (x / 100) * 0x10203u; }},
        {"one pixel", 1, 1, [](int, int) { return 0x7F123456u; }},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        std::vector<std::uint32_t> argb(static_cast<std::size_t>(c.w) * c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) argb[static_cast<std::size_t>(y) * c.w + x] = c.pixel(x, y);
        const std::string file = (dir.path / "shot.png").string();
        std::string why;
        ASSERT_TRUE(eng::WritePng(file, argb.data(), c.w, c.h, c.w * 4, &why)) << c.name << ": " << why;
        SDL_Surface* general = IMG_Load(file.c_str());
        ASSERT_NE(general, nullptr) << c.name << ": " << IMG_GetError();
        EXPECT_TRUE(Argb(general) == argb) << c.name << " through libpng";
        SDL_FreeSurface(general);
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        std::string bytes(static_cast<std::size_t>(SDL_RWsize(rw)), '\0');
        SDL_RWread(rw, bytes.data(), 1, bytes.size());
        SDL_RWclose(rw);
        std::unique_ptr<eng::soft::Pixels> ours = eng::DecodeCommonPng(bytes, &why);
        ASSERT_NE(ours, nullptr) << c.name << ": " << why;
        std::vector<std::uint32_t> back;
        for (int y = 0; y < ours->height; ++y) back.insert(back.end(), ours->Row(y), ours->Row(y) + ours->width);
        EXPECT_TRUE(back == argb) << c.name << " through our reader";
    }
}
